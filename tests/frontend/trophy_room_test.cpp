// The trophy room over the village: TROPHY opens it with the village out of
// sight and input, Back gives the village back as it was; the hover's
// enlarged copy, sparkle and text; the village's day and effects run on
// at their own pace; the window shows the village's own landscape.
#include <gtest/gtest.h>

#include <string>

#include "../village/village_fixture.h"
#include "framework/core/mouse.h"
#include "framework/resources/res_manager.h"
#include "frontend/trophies/trophy.h"
#include "frontend/trophies/trophy_room.h"
#include "shell/dialogs/widget_updater.h"
#include "shell/visuals/cloud.h"
#include "shell/visuals/visuals.h"
#include "support/frontend_screens.h"
#include "village/buildings/build_dialog.h"
#include "village/tutorial.h"

namespace {

// Tests the trophy room over a running village of stage 13. SetUp swaps the global mouse and
// tutorial for fresh ones, and publishes one hidden room through gTrophyRoom and the widget
// manager; TearDown puts the globals back before the base fixture goes. Open enters the room by
// the panel's own button handler, so the village's side of the hand-over runs too. After that the
// tests move only through Step, which advances gTime, and read the state that room, panel and
// village are left in.
class trophy_room : public VillageScreenTest {
protected:
    void SetUp() override {
        VillageScreenTest::SetUp();
        savedMouse = gMouse;
        gMouse = std::make_shared<TMouse>();
        savedTutorial = gTutorial;
        gTutorial = std::make_shared<TTutorial>();
        LoadResourcesStartingWith({"trophy_", "image_gui_trophy", "image_gui_button_back", "image_sky"});
        room = std::make_shared<TTrophyRoom>();
        gTrophyRoom = room;
        gWidgetManager->AddWidget(room);
        room->Resize(0, 0, 800, 600);
        room->SetHided(1);
        // The lambda reads gTrophyRoom at each call instead of capturing the room, so once
        // TearDown clears the global the binding yields null and keeps no room alive.
        BindScreen(kScreenTrophyRoom, [] { return TWidgetPtr(gTrophyRoom); });
        Show(13);
        // Requests queued by the stage's entry are dropped, so the story starts with an empty
        // list.
        gDialogVillageRequests.clear();
        panel = gVillage->Panel;
    }
    void TearDown() override {
        gTrophyRoom = nullptr;
        gTutorial = savedTutorial;
        gMouse = savedMouse;
        ResetTrophyGlobals();
        VillageScreenTest::TearDown();
    }
    // Frames of 18 ms: every listed widget, then the room's step and drawing
    // as the widget manager runs them (the drawing stores the trophies'
    // shapes for the next frame's hover).
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            gTime += 18;
            gWidgetManager->Update(1.0f);
            // The update above may itself hide the room; that frame is then not drawn.
            if (!room->Visible) continue;
            room->DrawStep();
            room->Draw();
        }
    }
    void Open() {
        panel->StartShow();
        // The button is pressed only once the village accepts input; 300 frames (5400 ms) bound
        // the wait.
        for (int i = 0; i < 300 && !gVillage->State.UserInputEnable; ++i) Step();
        ASSERT_EQ(gVillage->State.UserInputEnable, 1);
        panel->DePress(panel->Button_TROPHY_ID);
        ASSERT_EQ(room->Visible, 1);
    }
    void MouseAt(int x, int y) {
        gMouse->x = static_cast<float>(x);
        gMouse->y = static_cast<float>(y);
    }
    static int Clouds() {
        int n = 0;
        for (const TVisualsPtr& v : gVisualsList) n += std::dynamic_pointer_cast<TCloud>(v) != nullptr;
        return n;
    }
    TTrophyRoomPtr room;
    TPanelPtr panel;
    std::shared_ptr<TMouse> savedMouse;
    std::shared_ptr<TTutorial> savedTutorial;
};

TEST_F(trophy_room, TrophyOpensItAndBackGivesTheVillageBackAsItWas) {
    // Set before Open, because opening the room is what must send this pointer away.
    gTutorial->id = 5;
    Open();
    EXPECT_EQ(gVillage->Visible, 0) << "out of sight";
    EXPECT_EQ(gVillage->Enable, 1) << "but still running";
    EXPECT_EQ(gVillage->State.UserInputEnable, 0);
    EXPECT_EQ(panel->Visible, 0);
    EXPECT_EQ(gVillage->State.UpgradeDialog->Visible, 0);
    EXPECT_EQ(gTutorial->state, 2) << "pointer 5 is sent away";
    ASSERT_LT(room->Frame->_x, 0);
    // Back rides on the frame both ways.
    int moving = 0;
    for (int i = 0; i < 120; ++i) {
        const float before = room->Frame->_x;
        Step();
        moving += room->Frame->_x != before;
        // The cast drops the fraction toward zero: a frame at -300.6 puts Back at -300 + 12 =
        // -288.
        ASSERT_EQ(room->Back->_x, static_cast<int>(room->Frame->_x) + 12) << i;
        ASSERT_EQ(room->Back->_y, static_cast<int>(room->Frame->_y) + 510) << i;
    }
    // Counts the frames in which the position changed; a jump into place would count only 1.
    EXPECT_GT(moving, 5);
    EXPECT_EQ(room->Frame->_x, 0);
    EXPECT_EQ(gVillage->State.UserInputEnable, 0) << "the room keeps the village's input off";
    room->DePress(room->Back_ID);
    moving = 0;
    for (int i = 0; i < 200 && room->Visible; ++i) {
        const float before = room->Frame->_x;
        Step();
        moving += room->Frame->_x != before;
        // The step that ends the slide hides the room, so the offset is checked only while it is
        // still visible.
        if (room->Visible) { ASSERT_EQ(room->Back->_x, static_cast<int>(room->Frame->_x) + 12) << i; }
    }
    EXPECT_GT(moving, 5);
    ASSERT_EQ(room->Visible, 0);
    EXPECT_EQ(room->Back->Visible, 0);
    EXPECT_EQ(gVillage->Visible, 1);
    EXPECT_EQ(gVillage->State.UserInputEnable, 1);
    EXPECT_EQ(panel->Visible, 1);
    EXPECT_EQ(panel->Button_PLAY->Visible, 1);
}

TEST_F(trophy_room, NoTrophyWonShowsNoTextAndNoEnlargedCopy) {
    TTrophy::LoadClear();
    Open();
    Step(100);
    // The key still exists with its picture, so a missing hover can only come from its not being
    // won.
    const TTrophyPtr key = TTrophy::Get("key");
    ASSERT_TRUE(key && key->Image);
    MouseAt(key->x, key->y);
    Step(60);
    EXPECT_EQ(gHoveredTrophy, nullptr);
    EXPECT_EQ(room->Hovered, nullptr);
    EXPECT_EQ(room->hover_alpha, 0);
    // Accepts an empty text as well as one made only of spaces.
    EXPECT_EQ(room->HelpText->text.find_first_not_of(' '), std::string::npos) << room->HelpText->text;
}

TEST_F(trophy_room, StraightFromOneTrophyToAnotherThenAwayFadesInAbout20Frames) {
    // Only the clover is enabled here; the key is hovered below as well, so it must already count
    // as won.
    TTrophy::Enable("clover");
    TTrophy::Get("key")->Info = "A key";
    TTrophy::Get("clover")->Info = "A clover";
    Open();
    Step(100);
    const TTrophyPtr key = TTrophy::Get("key"), clover = TTrophy::Get("clover");
    MouseAt(key->x, key->y);
    // One frame is enough, since the 100 before it have already stored the trophies' shapes.
    Step();
    ASSERT_EQ(gHoveredTrophy, key);
    EXPECT_EQ(room->Hovered, key);
    EXPECT_EQ(room->Effect->state, 2) << "the sparkle comes in";
    EXPECT_FLOAT_EQ(room->hover_alpha, 0.05f) << "the enlarged copy fades in";
    // At 0.05 a frame full alpha takes 20 frames, so 30 more leave the copy at 1.0 before the
    // switch.
    Step(30);
    EXPECT_EQ(room->HelpText->text, "A key");
    MouseAt(clover->x + 10, clover->y + 10);
    Step();
    ASSERT_EQ(gHoveredTrophy, clover);
    EXPECT_EQ(room->Hovered, clover);
    EXPECT_EQ(room->hover_alpha, 1.0f) << "switched at full alpha";
    EXPECT_EQ(room->Effect->state, 0) << "no sparkle fade";
    MouseAt(700, 60);
    Step();
    EXPECT_EQ(gHoveredTrophy, nullptr);
    EXPECT_EQ(room->Hovered, clover) << "kept while it fades";
    EXPECT_EQ(room->Effect->state, 1);
    EXPECT_EQ(room->HelpText->state, 3) << "the text fades out";
    // Starts at 1 because the step that left the clover already faded once. From 1.0 at 0.05 a
    // frame the fade takes 20 frames; the bounds of 19 and 21 leave room for float rounding.
    int frames = 1;
    while (room->hover_alpha > 0 && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 21);
}

// The room runs the village's day while the village is not drawn: a night
// that begins in the room is night in the village afterwards.
TEST_F(trophy_room, ANightThatBeginsInTheRoomGoesOnInTheVillage) {
    Open();
    Step(5);
    gVillage->State.Data.DayTime = TVillageMode::EVENING2;
    gVillage->TimeStop = 0;
    gVillage->SetDayColor();
    // Leaves 40 ms to a twelfth of DayLength. The five frames below add 90 ms and cross that mark
    // on the third, at 54 ms.
    gVillage->StartTime = gTime - (gVillage->DayLength / 12 - 40);
    Step(5);
    EXPECT_EQ(gVillage->State.Data.DayTime, TVillageMode::NIGHT);
    room->DePress(room->Back_ID);
    for (int i = 0; i < 200 && room->Visible; ++i) Step();
    ASSERT_EQ(gVillage->Visible, 1);
    // One more advance, now with the village shown, must not change the phase again.
    gVillage->AdvanceDay();
    EXPECT_EQ(gVillage->State.Data.DayTime, TVillageMode::NIGHT);
}

// The village runs its frame while the room is open: the fade, the clouds
// and the other effects move at their own pace, not twice as fast.
TEST_F(trophy_room, TheEffectsRunOnceAFrameAndEachOpeningBringsClouds) {
    const int before = Clouds();
    Open();
    // Taken as a difference, so clouds listed before the opening do not count.
    const int made = Clouds() - before;
    EXPECT_GE(made, 11);
    EXPECT_LE(made, 15);
    // Open ends with the button press and no frame after it, so the fade is still at its start.
    ASSERT_FLOAT_EQ(gFade->alpha, 1.0f);
    Step(10);
    // Ten frames at 0.03 each take 1.0 to 0.7; a fade run twice a frame would be at 0.4.
    EXPECT_NEAR(gFade->alpha, 0.7f, 0.001f);
}

TEST_F(trophy_room, TheWindowShowsTheVillagesOwnLandscape) {
    struct {
        int type;
        const char* back;
    } const cases[] = {{VILLAGE_SNOW, "IMAGE_GUI_TROPHY_BACK_02"}, {VILLAGE_DESERT, "IMAGE_GUI_TROPHY_BACK_01"}};
    for (const auto& c : cases) {
        // The village is hidden before it is shown with another landscape, and the room is shown
        // afresh in each round, so a picture kept from the first round would fail the second.
        gVillage->SetHided(1);
        Show(c.type == VILLAGE_SNOW ? 20 : 13, c.type);
        room->SetHided(0);
        EXPECT_EQ(room->TrophyBack, gResManager->GetImage(c.back)) << c.back;
        // The comparison above would also hold for two null images; this makes sure a picture was
        // really found.
        ASSERT_TRUE(room->TrophyBack);
        room->SetHided(1);
    }
}

}  // namespace
