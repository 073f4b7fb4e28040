// The village panel: PLAY's gating, locks, the quit box, the arrows, input
// once the panel has arrived, and the tutorial pointers its buttons send away.
#include "platform/event_inject.h"
#include "platform/input.h"
#include "puzzle/world/player.h"
#include "shell/dialogs/message_box.h"
#include "shell/dialogs/widget_updater.h"
#include "village/buildings/build_dialog.h"
#include "village/buildings/upgrades.h"
#include "village/tutorial.h"
#include "village_fixture.h"

namespace {

// Calls the village panel's DePress and Update directly and reads the outcome from shared state:
// dialog requests, gVillage->State, the widget list and the fixture's counters. ShowAt opens a
// stage and takes hold of its panel, and Arrive runs frames until input is on. Tests that walk a
// table and show a stage per row hide the village first, because hiding drops the old panel. The
// player and the tutorial are globals, so a test that replaces one puts the old object back.
class village_panel : public VillageScreenTest {
protected:
    TPanelPtr panel;
    void ShowAt(int stage, int type = VILLAGE_DESERT) {
        Show(stage, type);
        panel = gVillage->Panel;
        // Showing a stage may itself request a story dialog, as stage 2 does with 1003; dropped
        // here, it cannot be counted as the answer to a button.
        gDialogVillageRequests.clear();
    }
    // Frames until the panel has arrived (at most `limit`).
    bool Arrive(int limit = 300) {
        // A stage with a story line leaves the panel sliding away, so the slide in is started here
        // rather than waited for.
        panel->StartShow();
        for (int i = 0; i < limit; ++i) {
            if (gVillage->State.UserInputEnable) return true;
            Frames(1);
        }
        return false;
    }
    // Finds the first message box in the widget list by its run-time type, null if there is none.
    // An earlier box still in the list would be found again.
    static TMessageBoxPtr QuitBox() {
        for (const auto& w : gWidgetManager->WidgetsList)
            if (auto b = std::dynamic_pointer_cast<TMessageBox>(w)) return b;
        return nullptr;
    }
};

TEST_F(village_panel, PlayIsHeldBackByTheFirstMatchingCase) {
    struct {
        const char* name;
        int type, stage, quest, built;
        int bridge;  // -1 no bridge in the list, 0 unbuilt, 1 built
        int dialog;  // 0: the way into the puzzle starts
    } const cases[] = {
        {"quest in the desert", 1, 13, 1, 1, 1, 1021},
        {"quest wins over nothing built", 1, 5, 1, 0, 1, 1021},
        {"quest in the snow does not hold", 2, 24, 1, 1, 1, 0},
        {"nothing built, desert 2", 1, 2, 0, 0, 1, 1007},
        {"nothing built, desert 12", 1, 12, 0, 0, 1, 1007},
        {"nothing built, desert 13", 1, 13, 0, 0, 1, 0},
        {"nothing built, snow 19", 2, 19, 0, 0, 1, 1007},
        {"nothing built, snow 24", 2, 24, 0, 0, 1, 0},
        {"something built, desert 2", 1, 2, 0, 1, 1, 0},
        {"bridge unbuilt", 1, 15, 0, 1, 0, 1051},
        {"bridge built", 1, 15, 0, 1, 1, 0},
        {"no bridge in the list", 1, 15, 0, 1, -1, 0},
        {"stage 30", 2, 30, 0, 1, 1, 2021},
    };
    for (const auto& c : cases) {
        gVillage->SetHided(1);
        ShowAt(c.stage, c.type);
        gQuestPending = static_cast<uint8_t>(c.quest);
        gBuiltThisVisit = c.built;
        // Coins for any offer: a visit asks for a building only while one can be bought.
        gPlayer->money = 100000;
        gVillage->State.UpgradeDialog->PrepareUpgrades();
        if (c.stage == 15) {
            TUpgradePtr bridge = TUpgrade::FindUpgrade("bridge");
            ASSERT_TRUE(bridge) << "the desert list has its bridge";
            // A row with -1 leaves the bridge unbuilt as well as renamed. Were it still found,
            // PLAY would be answered by 1051, so an empty request list shows that a missing bridge
            // does not hold PLAY.
            bridge->built = c.bridge == 1;
            if (c.bridge < 0) bridge->upgrade_name = "bridge_gone";
        }
        // A locked PLAY ignores DePress, and some stages lock it, so the lock is lifted to leave
        // the gate as the thing tested.
        panel->Button_PLAY->locked = 0;
        panel->DePress(panel->Button_PLAY_ID);
        if (c.dialog) {
            ASSERT_EQ(gDialogVillageRequests.size(), 1u) << c.name;
            EXPECT_EQ(gDialogVillageRequests[0].id, c.dialog) << c.name;
            // A PLAY that is held back forgets the press; one that goes through keeps its id while
            // the panel slides away.
            EXPECT_EQ(panel->PressedID, 0) << c.name;
        } else {
            EXPECT_TRUE(gDialogVillageRequests.empty()) << c.name;
            EXPECT_EQ(panel->PressedID, panel->Button_PLAY_ID) << c.name;
            EXPECT_EQ(panel->Updater->IsHiding(), 1) << c.name;
        }
        // Loading the village type already in place keeps the upgrade list, so the changed name
        // would stay for later desert visits.
        if (c.stage == 15 && c.bridge < 0) TUpgrade::FindUpgrade("bridge_gone")->upgrade_name = "bridge";
        gQuestPending = 0;
    }
}

TEST_F(village_panel, PlaySlidesOutThenScrollsTo90AndCloses) {
    ShowAt(13);
    ASSERT_TRUE(Arrive());
    panel->DePress(panel->Button_PLAY_ID);
    EXPECT_EQ(gVillage->State.UserInputEnable, 0) << "input off as the slide starts";
    for (int i = 0; i < 300 && !gVillage->State.Closing; ++i) Frames(1);
    EXPECT_EQ(gVillage->State.Closing, 1);
    EXPECT_EQ(gVillage->new_scroll_x, 90);
    EXPECT_EQ(panel->Visible, 0);
}

TEST_F(village_panel, LockedButtonsDoNothing) {
    ShowAt(13);
    gBuiltThisVisit = 1;
    for (const auto& b : {panel->Button_PLAY, panel->Button_BUILD, panel->Button_TROPHY}) b->locked = 1;
    // DePress is called straight, so the lock has to be honoured inside it. A press that got
    // through would leave a trace: a pressed id, the open shop, the trophy counter or a request.
    for (int id : {panel->Button_PLAY_ID, panel->Button_BUILD_ID, panel->Button_TROPHY_ID}) panel->DePress(id);
    EXPECT_EQ(panel->PressedID, 0);
    EXPECT_EQ(gVillage->State.UpgradeDialog->Visible, 0);
    EXPECT_EQ(trophyRooms, 0);
    EXPECT_TRUE(gDialogVillageRequests.empty());
    for (const auto& b : {panel->Button_BUILD, panel->Button_TROPHY}) b->locked = 0;
    panel->DePress(panel->Button_TROPHY_ID);
    EXPECT_EQ(trophyRooms, 1);
    // BUILD opens the shop when something there is affordable.
    auto savedPlayer = gPlayer;
    gPlayer = std::make_shared<TPlayer>();
    gPlayer->money = 100000;
    gVillage->State.UpgradeDialog->PrepareUpgrades();
    panel->DePress(panel->Button_BUILD_ID);
    gPlayer = savedPlayer;
    EXPECT_EQ(gVillage->State.UpgradeDialog->Visible, 1);
    EXPECT_EQ(panel->Updater->IsHiding(), 1);
}

TEST_F(village_panel, MenuAndEscapeOpenTheSameQuitBoxEvenDuringARaid) {
    ShowAt(13);
    gVillage->State.ParaziteMode = 1;
    panel->DePress(panel->Button_MENU_ID);
    TMessageBoxPtr box = QuitBox();
    ASSERT_TRUE(box) << "MENU is never locked";
    EXPECT_EQ(gVillage->Paused, 1);
    // The first box must leave the list, or QuitBox could return it again and Escape would prove
    // nothing. The local pointer keeps it alive for the comparison of the texts.
    gWidgetManager->RemoveWidget(box);
    gVillage->Pause(0);
    InjectKeyPress(27);
    panel->Update(1);
    TMessageBoxPtr escBox = QuitBox();
    ASSERT_TRUE(escBox);
    EXPECT_EQ(escBox->Text, box->Text);
    EXPECT_EQ(gVillage->Paused, 1);
}

TEST_F(village_panel, NoUnpausesYesReturnsToTheMainMenu) {
    ShowAt(13);
    panel->DePress(panel->Button_MENU_ID);
    panel->DePress(15002);
    EXPECT_EQ(gVillage->Paused, 0);
    EXPECT_EQ(menus, 0);
    std::weak_ptr<TPanel> weak = panel;
    TPanel* raw = panel.get();
    // The test gives up its own reference, so that the village's is the one dropped when Yes hides
    // it. With this pointer kept, the weak pointer could not expire. The raw pointer must not be
    // used once DePress has returned.
    panel = nullptr;
    raw->DePress(15001);  // hides the village, which drops its panel
    EXPECT_EQ(gVillage->Visible, 0);
    EXPECT_FALSE(gVillage->Panel);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(scores, 1);
    EXPECT_TRUE(weak.expired()) << "the panel lived until its own callback returned";
}

TEST_F(village_panel, InputComesOnOnlyOnceThePanelHasArrived) {
    ShowAt(13);
    gVillage->State.UserInputEnable = 0;
    panel->StartShow();
    int frames = 0;
    while (!gVillage->State.UserInputEnable && frames < 300) {
        // Read before each Update: as long as input is off the movement must still be running, so
        // the flag may not lag behind the stop.
        EXPECT_FALSE(panel->Updater->Accel->Stopped) << "input is off while the panel slides";
        // The clock is moved by hand and the panel alone is updated. More than 5 steps of 18 means
        // at least 108 ms of sliding.
        gTime += 18;
        panel->Update(1);
        ++frames;
    }
    EXPECT_GT(frames, 5);
    EXPECT_EQ(gVillage->State.UserInputEnable, 1);
    EXPECT_EQ(panel->_x, TPanel::SHOWN_X);
    panel->StartHiding();
    EXPECT_EQ(gVillage->State.UserInputEnable, 0);
}

TEST_F(village_panel, ArrowsPushTheScrollAndHidePastTheLimit) {
    ShowAt(13);
    ASSERT_TRUE(Arrive());
    gVillage->State.Showing = 0;
    // Resting on the arrow pushes 0.25, holding it down 0.5. At 260 the view is past the left
    // limit: the arrow is hidden and gives no push even while held.
    struct {
        float x;
        int over, down;
        float push;
        int leftShown;
    } const cases[] = {
        {0, 1, 0, 0.25f, 1}, {0, 1, 1, 0.5f, 1}, {0, 0, 0, 0, 1}, {260, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        gVillage->Scroll_x = c.x;
        // The push is measured from zero; the 0.5 of the second row could otherwise still be there
        // when the third expects none.
        gVillage->Scroll_dx = 0;
        panel->Button_SCROLL_LEFT->IsOver = c.over;
        panel->Button_SCROLL_LEFT->IsDown = c.down;
        panel->Button_SCROLL_RIGHT->IsOver = 0;
        panel->Button_SCROLL_RIGHT->IsDown = 0;
        panel->Update(1);
        EXPECT_FLOAT_EQ(gVillage->Scroll_dx, c.push) << "x " << c.x << " over " << c.over << " down " << c.down;
        EXPECT_EQ(panel->Button_SCROLL_LEFT->Visible, c.leftShown) << "x " << c.x;
    }
    gVillage->Scroll_x = -300;
    gVillage->Scroll_dx = 0;
    panel->Button_SCROLL_LEFT->IsOver = 0;
    panel->Button_SCROLL_LEFT->IsDown = 0;
    panel->Button_SCROLL_RIGHT->IsOver = 1;
    panel->Update(1);
    EXPECT_FLOAT_EQ(gVillage->Scroll_dx, 0);
    EXPECT_EQ(panel->Button_SCROLL_RIGHT->Visible, 0);
}

// The pointers at BUILD (3) and at TROPHY (5) slide out past the right edge
// when the panel's PLAY or BUILD sends them away; the pointer at PLAY (1)
// fades where it stands as PLAY starts the level.
TEST_F(village_panel, ButtonsSendTheirPointersAway) {
    const auto savedTutorial = gTutorial;
    const auto savedPlayer = gPlayer;
    gPlayer = std::make_shared<TPlayer>();
    gPlayer->money = 100000;  // BUILD has something to offer
    // Written as numbers because the table is filled before the first ShowAt, while panel is still
    // null.
    constexpr int kPlay = 1, kBuild = 4;  // the panel's button ids
    struct {
        const char* name;
        int pointer, x, y, stage, built, button;
        bool slides;  // false: fades in place
    } const cases[] = {
        {"BUILD sends 3 away", TUTORIAL_BUILD, 650, 355, 13, 1, kBuild, true},
        {"PLAY answered by dialog 1007 sends 3 away", TUTORIAL_BUILD, 650, 355, 2, 0, kPlay, true},
        {"PLAY sends 5 away", TUTORIAL_TROPHY, 650, 404, 13, 1, kPlay, true},
        {"BUILD sends 5 away", TUTORIAL_TROPHY, 650, 404, 13, 1, kBuild, true},
        {"PLAY lets 1 fade", TUTORIAL_PLAY, 650, 520, 13, 1, kPlay, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gVillage->SetHided(1);
        gTutorial = std::make_shared<TTutorial>();
        ShowAt(c.stage);
        ASSERT_TRUE(Arrive());
        gBuiltThisVisit = c.built;
        panel->Button_BUILD->locked = panel->Button_PLAY->locked = 0;
        gVillage->State.UpgradeDialog->PrepareUpgrades();
        gTutorial->Create(c.pointer, c.x, c.y, 0);
        // Held separately because gTutorial may get a new arrow after the press; the checks must
        // follow the one sent away.
        const TArrowPtr arrow = gTutorial->Arrow;
        for (int i = 0; i < 200 && !(arrow->Updater->Accel && arrow->Updater->Accel->IsDeath()); ++i) arrow->Update(1);
        ASSERT_EQ(arrow->_x, c.x) << "the arrow stands at its control";
        TDialogVillage::Clear();  // the stage's story is not under way
        gQuestPending = 0;
        panel->DePress(c.button);
        // The farthest x and any fading are gathered on the way, because once the arrow has left
        // the list its end alone would not tell a slide from a fade.
        float rightmost = arrow->_x;
        bool faded = false;
        for (int i = 0; i < 200 && gWidgetManager->WidgetsList.Contains(arrow); ++i) {
            arrow->Update(1);
            rightmost = std::max(rightmost, arrow->_x);
            faded = faded || arrow->state == 1;
        }
        EXPECT_FALSE(gWidgetManager->WidgetsList.Contains(arrow)) << "the arrow leaves once gone";
        EXPECT_EQ(faded, !c.slides);
        if (c.slides)
            EXPECT_GE(rightmost, 800) << "it slid out past the right edge";
        else
            EXPECT_EQ(rightmost, c.x) << "it faded where it stood";
        // A newer arrow is taken out of the widget list here, since the next case replaces
        // gTutorial and would leave it behind.
        if (gTutorial->Arrow && gTutorial->Arrow != arrow) gWidgetManager->RemoveWidget(gTutorial->Arrow);
        gVillage->State.UpgradeDialog->SetHided(1);
    }
    gPlayer = savedPlayer;
    gTutorial = savedTutorial;
}

}  // namespace
