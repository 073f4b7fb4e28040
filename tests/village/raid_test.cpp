// Parasite raids on the village screen: the hurry timeline, the failure box
// and the restart, the end of a raid per stage, captives let go, the red
// veil, and leaving the village in the middle of a raid.
#include <string>

#include "framework/widgets/widget_manager.h"
#include "puzzle/level/level.h"
#include "shell/dialogs/message_box.h"
#include "shell/visuals/visuals.h"
#include "village/screen/raid.h"
#include "village/story/story_script.h"
#include "village_fixture.h"

namespace {

using V = TVillageCreature;

// Each test here starts from a village that SetUp has already shown at stage 5 and run past its
// entry. From there the tests drive it in three ways: Steps moves clock and frames together,
// direct writes to State or gGame->Stage set up a case, and RunDialogEnd or DePress stand in for
// what the player would do.
class raid : public VillageScreenTest {
protected:
    void SetUp() override {
        VillageScreenTest::SetUp();
        gLevelCount = 10;
        gLevelInfo[7][0] = 5;
        // The stage number stands both here and in gLevelInfo[7][0], and Show gets it as well. A
        // test that wants another stage sets the three alike before showing the village, as the
        // last test does with 16.
        progress = {true, true, 5, 7};  // stage 5 saved: showings resume it
        Show(5);
        Steps(12000);  // the zoom-out and the entry's slide are over
    }
    // Frames of `step` ms until `ms` have passed, at dt 1.
    static void Steps(int ms, int step = 100) {
        // The clock moves before the updates, so they see the new time. Each pass is one frame at
        // dt 1 whatever the step, so things counted in frames run at 100 ms a frame by default:
        // Steps(4500) is 45 frames. A length that is not a multiple of the step is rounded up to a
        // whole frame.
        for (int t = 0; t < ms; t += step) {
            gTime += step;
            if (gVillage->Panel) gVillage->Panel->Update(1.0f);
            gVillage->Update(1.0f);
        }
    }
    // Counts rather than finds, so that a second box on top of the first shows up as 2. Widgets of
    // other types give a null cast, which the && stops before the ID is read.
    static int FailureBoxes() {
        int n = 0;
        for (const auto& w : gWidgetManager->WidgetsList) {
            auto box = std::dynamic_pointer_cast<TMessageBox>(w);
            n += box && box->ID == RAID_FAILED_BOX_ID;
        }
        return n;
    }
    // Joins the four values into one string, so a failed comparison shows the whole state of the
    // timeline and not just the value that differs.
    static std::string State() {
        return "hurry " + std::to_string(gVillage->Hurry) + ", count " + std::to_string(gVillage->HurryCount) +
               ", signs " + std::to_string(CountHurrySigns()) + ", box " + std::to_string(FailureBoxes());
    }
    // One parasite standing in the village (not through a raid start).
    static TVillageCreaturePtr Parasite(float x = 300) {
        auto p = V::Create(x, 200, 2.0f, V::PARAZITE);
        p->Unhide(0, 0);
        return p;
    }
};

TEST_F(raid, TheStartSendsTheSwarmAndGivesThePanelBackLocked) {
    // A leftover that is not zero, so that the check for 0 below proves the start resets it.
    gVillage->State.Data.ParaziteDamage = 4;  // from an earlier raid
    const int before = V::ParaziteCount();
    gVillage->ParaziteModeStart(10);
    EXPECT_EQ(V::ParaziteCount() - before, 10);
    EXPECT_EQ(gVillage->State.ParaziteMode, 1);
    EXPECT_EQ(gVillage->State.Data.ParaziteDamage, 0) << "only this raid's losses bring newcomers";
    EXPECT_EQ(gVillage->Hurry, 1);
    EXPECT_EQ(CountHurrySigns(), 1);
    EXPECT_EQ(gVillage->State.UserInputEnable, 1);
    ASSERT_TRUE(gVillage->Panel);
    EXPECT_TRUE(gVillage->Panel->Button_BUILD->locked);
    EXPECT_EQ(gVillage->Panel->Button_BUILD->blink, 0);
    EXPECT_TRUE(gVillage->Panel->Button_PLAY->locked);
    EXPECT_TRUE(gVillage->Panel->Button_TROPHY->locked);
    for (const auto& c : *gCreatureList) {
        // The swarm is told from other parasites by colour and name together; those with another
        // name may stand elsewhere and are passed over.
        if (c->creature_color != V::PARAZITE || c->name != "Dark Orb") continue;
        EXPECT_TRUE(c->hided) << "each comes out of the cave in turn";
        EXPECT_NEAR(c->x, gVillage->Cave_x, 10);
        EXPECT_FLOAT_EQ(c->speed_coef, 1.5f);
    }
}

TEST_F(raid, HurryTimelineSignThenSignThenFailureAndAClickResets) {
    gVillage->ParaziteModeStart(10);
    Steps(9000);
    EXPECT_EQ(State(), "hurry 1, count 0, signs 1, box 0") << "the first sign holds 10 s";
    Steps(4500);  // and shrinks for 25 frames
    EXPECT_EQ(State(), "hurry 0, count 0, signs 0, box 0") << "then it shrinks away and the timer runs";
    EXPECT_EQ(gVillage->State.UserInputEnable, 1);
    // A click on a parasite 25 s in starts the 30 s again.
    Steps(25000);
    // Writing the time directly has the effect of the click. 29 s later the limit is not reached;
    // the next 1.5 s make 30.5 s and cross it. Without the reset, the 25 s already run would have
    // brought the sign long before.
    VillageState().ParaziteModeTime = gTime;
    Steps(29000);
    EXPECT_EQ(State(), "hurry 0, count 0, signs 0, box 0");
    Steps(1500);
    EXPECT_EQ(State(), "hurry 1, count 1, signs 1, box 0") << "30 s without a click: another sign";
    // The second sign has been up for about 25 s by now, more than its 12.5 s, so Hurry has
    // dropped back to 0 while the count stays at 1.
    Steps(25000);
    EXPECT_EQ(gVillage->HurryCount, 1) << "the timer stands while the sign is up";
    EXPECT_EQ(gVillage->Hurry, 0);
    Steps(30000);
    EXPECT_EQ(State(), "hurry 1, count 2, signs 0, box 1") << "30 s after that sign: the raid is lost";
    // Twice the 30 s limit, so a timer that still ran would have had time to act again.
    Steps(60000);
    EXPECT_EQ(FailureBoxes(), 1) << "one box; the timer stopped";
}

TEST_F(raid, TheFailureBoxsOkFadesToBlackAndReplaysTheStageFromItsSave) {
    gVillage->ParaziteModeStart(10);
    const int loadsBefore = loads;
    const size_t dialogsBefore = gDialogVillageRequests.size();
    // The village receives a box's button as the product of button id and box id. Sending that
    // number directly tests the answer without playing through the whole timeline to get a real
    // box.
    gVillage->DePress(TMessageBox::Button_0_ID * RAID_FAILED_BOX_ID);
    EXPECT_EQ(gVillage->Restart, 1);
    // 50 frames leave the fade unfinished, and 50 more complete it. The reload is checked after
    // the second half.
    Steps(5000);
    EXPECT_EQ(gVillage->Restart, 1) << "the fade to black is under way";
    EXPECT_GT(gFade->alpha, 0);
    Steps(5000);
    EXPECT_EQ(gVillage->Restart, 0);
    EXPECT_EQ(loads, loadsBefore + 1) << "the stage's save was read back";
    EXPECT_EQ(gVillage->State.ParaziteMode, 0);
    EXPECT_EQ(V::ParaziteCount(), 0) << "the swarm is gone with the old villagers";
    EXPECT_TRUE(gVillage->Visible);
    ASSERT_GT(gDialogVillageRequests.size(), dialogsBefore);
    EXPECT_EQ(gDialogVillageRequests.back().id, 1016) << "the stage's entry runs again";
}

TEST_F(raid, TheLastParasiteEndsTheRaidByStage) {
    struct {
        int stage;
        bool destroyed;
        int dialog, delay, locked;
        bool scroll;
    } const cases[] = {
        {16, false, 1043, 0, 1, false},
        {18, true, 2010, 3000, 0, true},
        {28, true, 2020, 1000, 0, false},
        {33, true, 2026, 1000, 0, false},
        {9, false, 0, 0, 0, false},
    };
    // The cases share one village, so what the previous case changed is put back first. Both
    // buttons are locked by hand so that their unlocking at the end can be seen.
    for (const auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        gVillage->State.ParaziteMode = 1;
        gVillage->State.UserInputEnable = 1;
        gVillage->new_scroll = 0;
        gVillage->Panel->Button_PLAY->locked = gVillage->Panel->Button_TROPHY->locked = 1;
        gGame->Stage = c.stage;
        gDialogVillageRequests.clear();
        auto other = Parasite(280), last = Parasite(320);
        // The first call is made while the second parasite still stands, so it must destroy its
        // own parasite and leave the raid running with no dialog requested.
        gVillage->ParaziteModeEnd(other);
        EXPECT_EQ(V::SearchByID(other->ID), nullptr) << "not the last: always destroyed";
        EXPECT_EQ(gVillage->State.ParaziteMode, 1);
        EXPECT_TRUE(gDialogVillageRequests.empty());
        gVillage->ParaziteModeEnd(last);
        EXPECT_EQ(V::SearchByID(last->ID) == nullptr, c.destroyed);
        if (c.dialog) {
            ASSERT_EQ(gDialogVillageRequests.size(), 1u);
            EXPECT_EQ(gDialogVillageRequests[0].id, c.dialog);
            EXPECT_EQ(gDialogVillageRequests[0].delay, c.delay);
            EXPECT_EQ(gDialogVillageRequests[0].locked, c.locked);
        } else {
            EXPECT_TRUE(gDialogVillageRequests.empty());
        }
        if (c.destroyed) { EXPECT_EQ(gVillage->State.UserInputEnable, 0); }
        // The scroll counts as given when the flag and the position 500 are both set, which among
        // these cases happens at stage 18.
        EXPECT_EQ(gVillage->new_scroll == 1 && gVillage->new_scroll_x == 500, c.scroll);
        EXPECT_EQ(gVillage->State.ParaziteMode, 0);
        EXPECT_FALSE(gVillage->Panel->Button_PLAY->locked);
        EXPECT_FALSE(gVillage->Panel->Button_TROPHY->locked);
        // At stages 16 and 9 the last parasite survives the end of the raid. Left standing, it
        // would keep the next case's parasite from being the last one.
        if (!c.destroyed) last->Remove();
    }
}

TEST_F(raid, CaptivesAreLetGoAndTheGuidesWakeAtTheEnd) {
    gGame->Stage = 28;
    gVillage->State.ParaziteMode = 1;
    auto victim = V::Create(400, 250, 2.0f, V::GREEN);
    auto rider = Parasite(400), last = Parasite(200);
    victim->AddParazite(rider);
    victim->StartParazite(rider);
    auto ello = V::Create(100, 250, 2.0f, V::YELLOW);
    ello->ID = V::Ell_id;
    // Set by hand, as on a villager held still, so that the 0 expected at the end is a real
    // change.
    ello->Brainless = 1;
    rider->Remove();  // taken by the hunter: the victim still carries it
    gVillage->ParaziteModeEnd(last);
    EXPECT_EQ(victim->ParaziteOnBoard, nullptr);
    EXPECT_EQ(victim->Parazite_effect, nullptr);
    EXPECT_EQ(victim->Brainless, 0) << "a freed villager walks again";
    EXPECT_TRUE(gParaziteList->IsEmpty()) << "so the next raid can pair again";
    EXPECT_EQ(ello->Brainless, 0);
}

TEST_F(raid, TheVeilMovesOneStepPerWholeFrameUnit) {
    struct {
        int mode;
        float dt, from, to;
    } const cases[] = {
        {1, 1.09f, 0.5f, 0.505f},  // 55 frames a second: dt just above 1
        {1, 0.9f, 0.5f, 0.5f},     // above 60 frames a second it stands still
        {1, 2.5f, 0.998f, 1.0f},   // clamped
        {0, 1.09f, 0.5f, 0.495f},  // fades out after the raid
        {0, 1.0f, 0.003f, 0.0f},
    };
    // One step is 0.005, and the fraction of dt is dropped: 1.09 gives 0.505, where scaling by dt
    // would give 0.50545 and miss the 1e-6 tolerance. At the ends, 0.998 plus a step passes 1 and
    // 0.003 minus a step falls below 0, so both are clamped.
    for (const auto& c : cases) {
        gVillage->State.ParaziteMode = c.mode;
        gVillage->Hurry = 1;  // no hurry expiry in the way
        gVillage->RedScreenAlpha = c.from;
        gVillage->Update(c.dt);
        EXPECT_NEAR(gVillage->RedScreenAlpha, c.to, 1e-6) << "mode " << c.mode << " dt " << c.dt;
    }
}

TEST_F(raid, LeavingMidRaidEndsItAndTheReplayedEntryStartsItAgain) {
    gLevelInfo[7][0] = 16;
    progress = {true, true, 16, 7};
    // SetUp has left the village on screen at stage 5; hiding it first makes the Show that follows
    // a new entry.
    gVillage->SetHided(1);
    Show(16);
    Steps(3000);
    ASSERT_FALSE(gDialogVillageRequests.empty());
    EXPECT_EQ(gDialogVillageRequests.back().id, 1041);
    RunDialogEnd(1041);
    EXPECT_EQ(gVillage->State.ParaziteMode, 1);
    Steps(20000);
    gVillage->SetHided(1);  // the panel's MENU in the middle of the raid
    EXPECT_EQ(gVillage->State.ParaziteMode, 0);
    // Emptied so that the 1041 found further down must come from the second entry and not from the
    // first.
    gDialogVillageRequests.clear();
    Show(16);
    // Longer than the first sign and the 30 s after it together, about 42.5 s, so a raid still
    // running unseen would have raised the count to 1 by now.
    Steps(70000);
    EXPECT_EQ(State(), "hurry 0, count 0, signs 0, box 0") << "no phantom raid while the entry's line is up";
    EXPECT_EQ(gVillage->RedScreenAlpha, 0);
    ASSERT_FALSE(gDialogVillageRequests.empty());
    EXPECT_EQ(gDialogVillageRequests.back().id, 1041);
    RunDialogEnd(1041);
    EXPECT_EQ(gVillage->State.ParaziteMode, 1) << "the raid is fought again";
    EXPECT_EQ(CountHurrySigns(), 1);
}

}  // namespace
