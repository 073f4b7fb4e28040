#include "puzzle/hud/game_menu.h"

#include "framework/text/log.h"

int ShowGameMenu(const std::shared_ptr<TWidget>&) {
    LogWrite("the in-game menu would open here (not built yet)", LOG_WARNING, "puzzle");
    return 0;
}
