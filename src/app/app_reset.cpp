/*
 * Runs each folder's own reset in turn and binds the hooks last, so that no reset runs after the
 * shell's and puzzle's slots are filled.
 */
#include "app/app_reset.h"

#include "app/app.h"
#include "app/close_question.h"
#include "framework/core/framework_globals.h"
#include "frontend/frontend_globals.h"
#include "platform/platform_globals.h"
#include "puzzle/puzzle_globals.h"
#include "shell/shell_globals.h"
#include "village/village_globals.h"

void ResetAllGlobals() {
    ResetPlatformGlobals();
    ResetFrameworkGlobals();
    ResetShellGlobals();
    ResetPuzzleGlobals();
    ResetVillageGlobals();
    ResetFrontendGlobals();
    ResetCloseQuestionGlobals();
    BindHooks();
}
