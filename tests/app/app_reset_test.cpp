// The one reset of the whole game: every folder's globals back to their
// start values, bottom-up; safe before the first start-up and twice in a
// row, and the game starts and plays again after it in the same process.
#include <gtest/gtest.h>

#include <string>

#include "app/app_reset.h"
#include "driver/level_start.h"
#include "driver/scripted_driver.h"
#include "framework/core/main_loop.h"
#include "framework/text/bmfont.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/main_menu/main_menu.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/level/level.h"
#include "puzzle/world/player.h"
#include "puzzle/world/world.h"
#include "shell/visuals/cloud.h"
#include "shell/visuals/electro.h"
#include "support/test_env.h"
#include "village/screen/village_screen.h"

namespace {

int BusyHook() { return 1; }

// One global of each folder moved off its start value.
void Dirty() {
    gFrameHook = BusyHook;
    gTime = 123456;
    gWidgetOffsetX = 12;
    gCurrentBMFont = std::make_shared<TBMFont>();
    gCloudStartX = 5;
    TElectro::Create(0, 0, 100, 100, 4);
    gMinGroupSize = 9;
    gGame = std::make_shared<TGame>();
    gPlayer = std::make_shared<TPlayer>();
    gVillageType = 2;
    gMainMenu = std::make_shared<TMainMenu>();
    CollideRect(0, 0, 10, 10, 0, 1u << 5, std::make_shared<int>(1));
}

void ExpectClean() {
    EXPECT_EQ(gFrameHook(), DefaultFrameHook());
    EXPECT_EQ(gTime, 0);
    EXPECT_EQ(gWidgetOffsetX, 0);
    EXPECT_FALSE(gCurrentBMFont);
    EXPECT_EQ(gCloudStartX, -200.0f);
    EXPECT_TRUE(gElectroList.IsEmpty());
    EXPECT_EQ(gMinGroupSize, 3);
    EXPECT_FALSE(gGame);
    EXPECT_FALSE(gPlayer);
    EXPECT_EQ(gVillageType, 0);
    EXPECT_FALSE(gMainMenu);
    EXPECT_TRUE(CollideRect(0, 0, 10, 10, 1u << 5, 0).empty());
}

TEST(AppReset, PutsEveryFolderBack) {
    Dirty();
    ResetAllGlobals();
    ExpectClean();
}

// A reset before anything started, twice, then the game started, played,
// reset twice and started again: the second start plays the level afresh.
TEST(AppReset, IsSafeBeforeTheFirstStartUpAndTwiceInARow) {
    ResetAllGlobals();
    ResetAllGlobals();
    ExpectClean();
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempHome home;
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        TScriptedDriver driver;
        ASSERT_GE(OpenGameScreens(), 1) << "the display did not open";
        StartLevelScreen(1, true);
        driver.Run(200);
        ASSERT_TRUE(gGame && gWorld && gWorld->Physics);
        EXPECT_EQ(gGame->Level, 1);
        EXPECT_FALSE(gBlockList.IsEmpty());
        ResetAllGlobals();
        ResetAllGlobals();
        EXPECT_FALSE(gGame);
        EXPECT_TRUE(gBlockList.IsEmpty());
        EXPECT_EQ(gTime, 0);
    }
    ChangeDir(previous);
}

}  // namespace
