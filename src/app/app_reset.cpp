#include "app/app_reset.h"

#include "frontend/frontend_globals.h"
#include "shell/shell_globals.h"
#include "village/village_globals.h"

void ResetAllGlobals() {
    ResetShellGlobals();  // the framework's, the shell's and the puzzle's
    ResetVillageGlobals();
    ResetFrontendGlobals();
}
