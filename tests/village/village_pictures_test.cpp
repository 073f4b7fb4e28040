// Pictures of the village in the real game, headless: the desert by day with
// its panel and counters, the snow village at night under falling snow with
// its stars, and PLAY's zoom half-way to the puzzle.
#include <gtest/gtest.h>

#include <string>

#include "driver/fake_clock.h"
#include "driver/level_start.h"
#include "driver/village_start.h"
#include "framework/core/main_loop.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "puzzle/world/player.h"
#include "support/frame_steps.h"
#include "support/test_env.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"

namespace {

TEST(village_pictures, DesertDaySnowNightAndTheZoom) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempHome home;
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    TFakeClockScope clock;
    ASSERT_GE(OpenGameScreens(), 0);
    gPlayer->scores = 12345;
    gPlayer->money = 250;

    TVillageStart desert;
    desert.stage = 13;  // a free visit: no story line, the panel slides in
    desert.everyBuilding = true;
    desert.villagers = 12;
    desert.dayPhase = TVillageMode::DAY;
    OpenVillageStage(desert);
    LoopFrames(150);
    EXPECT_EQ(gVillage->Closing_scale, 1.0f) << "the zoom-out is over";
    EXPECT_EQ(gVillage->State.UserInputEnable, 1) << "the panel has arrived";
    EXPECT_TRUE(SaveLoopFrame("village_desert_day.png"));

    gBuiltThisVisit = 1;
    gVillage->Panel->DePress(gVillage->Panel->Button_PLAY_ID);
    for (int i = 0; i < 600 && gVillage->Closing_scale < 1.5f; ++i) LoopFrames(1);
    EXPECT_GE(gVillage->Closing_scale, 1.5f);
    EXPECT_TRUE(SaveLoopFrame("village_zoom.png"));
    for (int i = 0; i < 600 && gVillage->Visible; ++i) LoopFrames(1);
    EXPECT_EQ(gVillage->Visible, 0) << "PLAY led into the puzzle";

    TVillageStart snow;
    snow.stage = 24;
    snow.type = VILLAGE_SNOW;
    snow.everyBuilding = true;
    snow.villagers = 20;
    snow.dayPhase = TVillageMode::NIGHT;
    snow.shower = true;
    OpenVillageStage(snow);
    LoopFrames(300);
    EXPECT_TRUE(gVillage->RainEffect) << "it snows";
    EXPECT_NEAR(gVillage->StarsAlpha(), 1.0f, 1e-5);
    EXPECT_TRUE(SaveLoopFrame("village_snow_night.png"));
    ChangeDir(previous);
}

}  // namespace
