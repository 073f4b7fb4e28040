#include "frontend/players/name_box.h"

#include <memory>

#include "framework/text/log.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/profile.h"
#include "puzzle/world/player.h"

int ShowInputBox2(int) {
    if (!gPlayer) return 0;
    LogWrite("the name box would open here (not built yet): the player is \"Player\"", LOG_WARNING, "frontend");
    auto profile = std::make_shared<TProfile>();
    profile->name = "Player";
    gPlayer->Profile = profile;
    if (gMainMenu) gMainMenu->GiveInputBack();
    return 0;
}
