// Tutorial pointers: the hint and the blinking control of each pointer, the
// mirrored arrow, the fade-out, and the arrow keeping still until it stands.
#include <gtest/gtest.h>

#include "framework/core/main_loop.h"
#include "framework/effects/anim_image.h"
#include "framework/widgets/widget_manager.h"
#include "shell/text/language.h"
#include "support/test_env.h"
#include "support/village_scene.h"
#include "village/buildings/build_dialog.h"
#include "village/tutorial.h"

namespace {

// Drives gTutorial over an empty widget manager and follows its pointers from creation to removal.
// Create names a pointer, Update starts it once the control it needs is there, and StartHiding2
// begins its way out; state reads 0 while it waits, 1 while it shows and 2 while it hides. No main
// loop runs here, so the tests advance the clock and the updates themselves through Frame.
class tutorial : public ::testing::Test {
protected:
    TVillageDataScope scope_{LUMO_GAME_DIR, {"Init", "Village"}};
    // Taken while the fixture is constructed, before SetUp replaces the global, so that TearDown
    // can hand the earlier manager back.
    std::shared_ptr<TWidgetManager> savedManager_ = gWidgetManager;

    void SetUp() override {
        ResetVisualsGlobals();
        gWidgetManager = std::make_shared<TWidgetManager>();
        gTutorial = std::make_shared<TTutorial>();
        for (int id : {18, 21, 22, 26}) gStringText.Set(id, "hint " + std::to_string(id));
        gTime = 5000;
    }
    void TearDown() override {
        gWidgetManager = savedManager_;
        ResetVisualsGlobals();
    }
    static bool Managed(const TWidgetPtr& w) { return w && gWidgetManager->WidgetsList.Contains(w); }
    // One unit of time: 18 ms on the clock and a dt of 1 for the visuals, the arrow and the
    // tutorial, in that order. The arrow is updated only while the manager lists it.
    static void Frame() {
        gTime += 18;
        TVisuals::UpdateVisuals(1.0f);
        if (gTutorial->Arrow && Managed(gTutorial->Arrow)) gTutorial->Arrow->Update(1.0f);
        gTutorial->Update(1.0f);
    }
};

TEST_F(tutorial, EachPointerSetsItsHintAndBlinksItsControl) {
    auto play = std::make_shared<TButtonWidget>(), build = std::make_shared<TButtonWidget>();
    auto dialog = std::make_shared<TUpgradeDialog>();
    dialog->Build = std::make_shared<TButtonWidget>();
    struct Case {
        int id;
        const char* text;
        std::shared_ptr<TButtonWidget> control;  // null: none
    } cases[] = {{1, "hint 18", play}, {3, "hint 21", build}, {4, "hint 22", dialog->Build}, {5, "hint 26", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Without the panel and the dialog a village pointer waits.
        VillageState().Button_PLAY = VillageState().Button_BUILD = nullptr;
        VillageState().UpgradeDialog = nullptr;
        gTutorial->Create(c.id, 650, 355, 0);
        gTutorial->Update(1.0f);
        // Pointers 1, 3 and 4 have a control and wait in state 0; pointer 5 has none and starts at
        // once.
        EXPECT_EQ(gTutorial->state, c.control ? 0 : 1);

        VillageState().Button_PLAY = play;
        VillageState().Button_BUILD = build;
        VillageState().UpgradeDialog = dialog;
        gTutorial->Update(1.0f);
        EXPECT_EQ(gTutorial->state, 1);
        EXPECT_EQ(gTutorial->Arrow->text, c.text);
        EXPECT_EQ(gTutorial->Arrow->HelpText->text, c.text);
        for (const auto& b : {play, build, dialog->Build}) EXPECT_EQ(b->blink, b == c.control ? 1 : 0);
        gTutorial->StartHiding2();
        EXPECT_EQ(gTutorial->state, 2);
        for (const auto& b : {play, build, dialog->Build}) b->blink = 1;  // someone else blinks it
        gTutorial->Update(1.0f);
        // While hiding, the tutorial clears the blink of its own control and leaves the others at
        // 1; for pointer 5 all three stay at 1.
        for (const auto& b : {play, build, dialog->Build}) EXPECT_EQ(b->blink, b == c.control ? 0 : 1);
        for (const auto& b : {play, build, dialog->Build}) b->blink = 0;
        gTutorial->SetHided(1);
    }
    VillageState().Button_PLAY = VillageState().Button_BUILD = nullptr;
    VillageState().UpgradeDialog = nullptr;
}

TEST_F(tutorial, PointerLeftOfTheScreenIsMirrored) {
    gTutorial->Create(2, -10, 171, 1);
    TArrowPtr a = gTutorial->Arrow;
    ASSERT_TRUE(a->Anim && a->Circle);
    // The asked x of -10 is off the screen, so the arrow heads for 110 instead and its picture is
    // mirrored.
    EXPECT_EQ(a->tx, 110);
    EXPECT_EQ(a->Anim->Mirrored, 1);
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_FLOAT_EQ(a->_x, 110);
    EXPECT_FLOAT_EQ(a->Circle->_x, a->_x - 83);  // the ring on its left
    // The hint stands left of the arrow with a gap of 10: its right edge is at 100 when the arrow
    // is at 110.
    EXPECT_FLOAT_EQ(a->HelpText->_x + a->HelpText->_width + 10, a->_x);
}

TEST_F(tutorial, FadeTakes25Units) {
    gTutorial->Create(3, 650, 355, 1);
    TArrowPtr a = gTutorial->Arrow;
    for (int i = 0; i < 100; ++i) Frame();
    gTutorial->StartHiding2();
    int units = 0;
    // The limit of 100 ends the loop if the arrow never leaves the list; the range check below
    // then fails.
    while (Managed(a) && units < 100) {
        Frame();
        ++units;
    }
    EXPECT_GE(units, 25);
    EXPECT_LE(units, 26);
    EXPECT_FALSE(Managed(a->HelpText));
    EXPECT_FALSE(Managed(a->Circle));
}

TEST_F(tutorial, ArrowWigglesOnlyOnceItStands) {
    gTutorial->Create(4, 235, 475, 0);
    TArrowPtr a = gTutorial->Arrow;
    bool arrived = false, stillAtArrival = false;
    int frames = 0;
    while (a->Anim->Paused && frames < 500) {
        Frame();
        ++frames;
        // Only the first frame with the arrow at rest is sampled. The loop ends when a later frame
        // clears Paused, so a wiggle that began on the way would leave arrived false.
        if (!arrived && a->Updater->Accel->Stopped) {
            arrived = true;
            stillAtArrival = a->Anim->Paused == 1;
        }
    }
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(stillAtArrival);
    EXPECT_EQ(a->Anim->Paused, 0);
    EXPECT_FLOAT_EQ(a->_x, 235);
}

TEST_F(tutorial, HidingWithoutAnArrowOnlySetsTheState) {
    gTutorial->StartHiding();
    EXPECT_EQ(gTutorial->state, 2);
    // Reset so that the next check cannot pass on the 2 that StartHiding left.
    gTutorial->state = 0;
    gTutorial->StartHiding2();
    EXPECT_EQ(gTutorial->state, 2);
    gTutorial->Hide();
    gTutorial->Show();
    gTutorial->SetHided(1);
}

}  // namespace
