// Pictures of the trophies in the running game, headless:
// build/artefacts/trophy_popup.png, the second stone's pop-up rising over the
// desert village after its dialog, and build/artefacts/trophy_room.png, the
// room with three trophies won and the clover hovered, its enlarged copy in
// the window and its description below.
#include <gtest/gtest.h>

#include <string>

#include "app/app_reset.h"
#include "driver/fake_clock.h"
#include "driver/level_start.h"
#include "driver/village_start.h"
#include "framework/core/main_loop.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/trophies/trophy.h"
#include "frontend/trophies/trophy_popup.h"
#include "frontend/trophies/trophy_room.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "support/frame_steps.h"
#include "support/test_env.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"
#include "village/story/story_hooks.h"
#include "village/village_hooks.h"

namespace {

TEST(trophy_picture, ThePopUpRisingAndTheRoomWithAHoveredTrophy) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempHome home;
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    TFakeClockScope clock;
    ASSERT_GE(OpenGameScreens(), 0);

    TVillageStart start;
    start.stage = 10;
    start.everyBuilding = true;
    start.dayPhase = TVillageMode::DAY;
    OpenVillageStage(start);
    LoopFrames(120, false);
    // The stage's own story is set aside: the picture shows the pop-up alone.
    TDialogVillage::Clear();
    TTrophyWidget::Clear();
    LoopFrames(2, false);
    // Through the slots the story dialog uses.
    ASSERT_TRUE(gStoryHooks.ShowTrophyWidget && gStoryHooks.ReleaseTrophyWidget);
    const auto popup = std::dynamic_pointer_cast<TTrophyWidget>(gStoryHooks.ShowTrophyWidget("TROPHY_STONE_02_2"));
    ASSERT_TRUE(popup);
    const TTrophyImagePtr stone = popup->Trophy;
    EXPECT_TRUE(gVillageHooks.TrophyImageShowing());
    for (int i = 0; i < 400 && stone->state != TTrophyImage::SHOWN; ++i) LoopFrames(1, false);
    ASSERT_EQ(stone->state, TTrophyImage::SHOWN);
    gStoryHooks.ReleaseTrophyWidget(popup);
    for (int i = 0; i < 300 && !(stone->state == TTrophyImage::RISE && stone->scale >= 1.13f); ++i) LoopFrames(1, false);
    ASSERT_EQ(stone->state, TTrophyImage::RISE);
    EXPECT_TRUE(SaveLoopFrame("trophy_popup.png"));
    for (int i = 0; i < 600 && gTrophyImageShowing; ++i) LoopFrames(1, false);
    LoopFrames(60, false);
    EXPECT_EQ(gVillage->State.Data.Portal_state, 2);

    TTrophy::LoadClear();
    for (const char* name : {"key", "clover", "stone_01", "stone_02"}) TTrophy::Enable(name);
    gTrophyRoom->SetHided(0);
    LoopFrames(100, false);
    const TTrophyPtr clover = TTrophy::Get("clover");
    InjectMouseMove(clover->x, clover->y);
    LoopFrames(60);  // the room finds the hovered trophy as it draws
    EXPECT_EQ(gHoveredTrophy, clover);
    EXPECT_TRUE(SaveLoopFrame("trophy_room.png"));
    gTrophyRoom->DePress(gTrophyRoom->Back_ID);
    LoopFrames(120, false);
    EXPECT_EQ(gTrophyRoom->Visible, 0);
    EXPECT_EQ(gVillage->Visible, 1);
    ResetAllGlobals();
    ChangeDir(previous);
}

}  // namespace
