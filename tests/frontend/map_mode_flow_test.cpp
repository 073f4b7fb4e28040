// The whole game started on a player with saved progress: START leads to
// the island map, and the player's island leads on to that village.
#include <gtest/gtest.h>

#include <string>

#include "app/app_reset.h"
#include "driver/level_start.h"
#include "driver/scripted_driver.h"
#include "framework/core/mouse.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/map/map_mode.h"
#include "platform/files.h"
#include "support/test_env.h"
#include "village/screen/village_screen.h"

namespace {

// A failed ASSERT here ends only this helper, not the test that called it; the failure is still
// recorded.
void CopyFile(const std::string& from, const std::string& to) {
    TStreamPtr in = ReadStream(from);
    ASSERT_TRUE(in) << from;
    const std::vector<uint8_t> bytes = ReadAllBytes(*in);
    CloseStream(in);
    TStreamPtr out = WriteStream(to);
    ASSERT_TRUE(out) << to;
    WriteBytes(*out, bytes.data(), bytes.size());
    CloseStream(out);
}

TEST(MapModeFlow, StartLeadsThroughTheMapAndTheIslandToTheSavedVillage) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempHome home;
    CreateDir(home.File("data"));
    // Both files must be in place before OpenGameScreens, so that the game finds a player at
    // start-up instead of asking for a name.
    CopyFile(FixturePath("saves/golden.dat"), home.File("anna.dat"));  // Anna, level 21, the desert
    CopyFile(FixturePath("saves/user.dat"), home.File("data/user.dat"));
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    TScriptedDriver driver;
    ASSERT_GE(OpenGameScreens(), 1) << "the display did not open";
    driver.Run(60);
    ASSERT_TRUE(gMainMenu->Visible);
    // Stands in for a click on START: the ID is set first because the menu's next screen is chosen
    // from it once the hiding has finished, within the 120 frames.
    gMainMenu->PressedID = TMainMenu::Button_START_ID;
    gMainMenu->StartHiding();
    driver.Run(120);
    EXPECT_FALSE(gMainMenu->Visible);
    ASSERT_TRUE(gMapMode->Visible);
    ASSERT_EQ(gVillageType, 1);
    gMouse->Position(200, 300);
    // Picking trails the pointer: one frame draws at the new position, the next sets gHoverIsland.
    driver.Run(2);
    ASSERT_EQ(gHoverIsland, gMapMode->Island1);
    gHoverIsland->Press();
    driver.Run(120);
    EXPECT_FALSE(gMapMode->Visible);
    EXPECT_TRUE(gVillage->Visible);
    EXPECT_EQ(gVillageType, 1);
    // The globals go while the driver and the temporary home, destroyed at the end of the scope,
    // still exist.
    ResetAllGlobals();
    ChangeDir(previous);
}

}  // namespace
