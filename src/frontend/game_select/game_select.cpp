#include "frontend/game_select/game_select.h"

#include "framework/text/log.h"
#include "frontend/main_menu/main_menu.h"
#include "puzzle/game/game.h"

int ShowGameSelect(int fromMenu) {
    LogWrite("the game-mode choice would open here (not built yet): Normal", LOG_WARNING, "frontend");
    if (gGame) gGame->GameMode = 0;
    if (fromMenu && gMainMenu) {
        gMainMenu->PressedID = TMainMenu::Button_START_ID;
        gMainMenu->StartHiding();
    }
    return 0;
}
