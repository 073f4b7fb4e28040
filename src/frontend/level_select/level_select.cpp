#include "frontend/level_select/level_select.h"

#include "framework/text/log.h"
#include "frontend/main_menu/main_menu.h"

int ShowLevelSelect(int) {
    LogWrite("level select would open here (not built yet)", LOG_WARNING, "frontend");
    if (gMainMenu) gMainMenu->SetHided(0);
    return 0;
}
