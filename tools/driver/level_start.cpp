#include "driver/level_start.h"

#include "app/app.h"
#include "app/app_reset.h"
#include "framework/core/main_loop.h"
#include "framework/widgets/screen_director.h"
#include "frontend/main_menu/main_menu.h"
#include "platform/graphics.h"
#include "puzzle/game/game.h"
#include "puzzle/level/level.h"
#include "shell/app/startup.h"

namespace {
bool gLevelStarted = false;  // a level has been started since the screens opened
}  // namespace

int OpenGameScreens() {
    // Every run starts from the game's start values, whatever an earlier
    // run in this process left (its display too).
    ResetAllGlobals();
    gBrandingFile.clear();  // no splash logos: a tool has no use for them
    char name[] = "lumo";
    char* argv[] = {name, nullptr};
    StartUpGame(1, argv);
    if (!GraphicsOpen()) return -1;
    gStartLevel = 1;
    SetUpScreens();
    gLevelStarted = false;
    StartMainLoop();
    return gLevelCount - 1;
}

bool StartLevelScreen(int n, bool levelSelect) {
    if (gLevelStarted) gGame->Clear();
    gLevelStarted = true;
    gGame->CustomLevel = levelSelect ? 1 : 0;
    TLevel::SetLevel(n);
    // The way level select takes: the menu leaves, then the game is set up.
    RequestScreen(kScreenNone, kScreenMainMenu);
    RequestScreen(kScreenGame, kScreenNone);
    return gGame->Start() == 0;
}
