#include "app/app_reset.h"

#include "app/app.h"
#include "frontend/frontend_globals.h"
#include "puzzle/puzzle_globals.h"
#include "shell/shell_globals.h"
#include "village/village_globals.h"

void ResetAllGlobals() {
    ResetShellGlobals();  // the framework's and the shell's
    ResetPuzzleGlobals();
    ResetVillageGlobals();
    ResetFrontendGlobals();
    BindHooks();
}
