// The story's scenes on a shown village: the portal's opening up to dialog
// 1032, the earthquake moved on by the story's own dialog ends, and the snow
// village's gate (drop-in, closing, breaking, saved states).
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <map>
#include <vector>

#include "framework/effects/particles.h"
#include "framework/widgets/widget_manager.h"
#include "shell/visuals/effects_widget.h"
#include "shell/visuals/electro.h"
#include "shell/visuals/light.h"
#include "shell/visuals/impulse.h"
#include "village/effects/small_effects.h"
#include "village/scenes/gate.h"
#include "village/scenes/portal_effect.h"
#include "village/scenes/quake_effect.h"
#include "village/story/story_script.h"
#include "village_fixture.h"

namespace {

using story_scenes = VillageScreenTest;

// Counts the requests for one dialog, so a test can tell "exactly once" from "at least once".
int Requests(int id) {
    int n = 0;
    for (const auto& r : gDialogVillageRequests) n += r.id == id;
    return n;
}

// Gives the first request with this id, or null. The pointer leads into the global list and is
// good only until that list changes; the tests check the count before they follow it.
const TDialogVillageRequest* Request(int id) {
    for (const auto& r : gDialogVillageRequests)
        if (r.id == id) return &r;
    return nullptr;
}

// ---- the portal ----

class story_scenes_portal : public VillageScreenTest {
protected:
    TPortalEffectPtr portal;
    std::map<int, int> entered;  // phase -> gTime it was first seen

    // The scroll is set before Create, because the scene takes its offset from it at that moment
    // only. The phase times are cleared since one test starts the scene several times; phase 0
    // counts from here.
    void Start(float scroll = 100) {
        Show(11);
        Frames(5);
        gVillage->Scroll_x = scroll;
        portal = TPortalEffect::Create();
        entered.clear();
        entered[0] = gTime;
    }
    // Being in the manager's list is what counts as running. The fixture's own pointer keeps the
    // scene readable after it has left.
    bool Listed() const { return gWidgetManager->WidgetsList.Contains(portal); }
    // One frame: the scene (while it is in the manager), then the village
    // beneath with the global veil.
    void Frame(float dt = 1) {
        // The clock goes first, then the scene, then the village whose veil the scene waits on.
        // The clock always moves 18 ms; dt only scales the updates.
        gTime += 18;
        if (Listed()) portal->Update(dt);
        gVillage->Update(dt);
        // Only the first sight of a phase is kept, and it is taken after both updates. A phase
        // entered and left within one frame would not be noted.
        if (!entered.count(portal->state)) entered[portal->state] = gTime;
    }
    // Frames until the scene has left the manager; false after `limit` frames.
    bool RunOut(float dt = 1, int limit = 20000) {
        // The default limit is 20000 frames, or 360 s of game time, so a scene that hangs fails
        // the test instead of blocking it.
        for (int i = 0; i < limit && Listed(); ++i) Frame(dt);
        return !Listed();
    }
};

TEST_F(story_scenes_portal, PhasesRunOnTheClockAndTheFadesToDialog1032) {
    Start();
    EXPECT_EQ(portal->dx, 41) << "scroll 100 less 59";
    ASSERT_TRUE(RunOut());
    // The limit must be passed, not just reached, and it is looked at once a frame, so the change
    // comes up to 18 ms late: 56 frames make 1008 ms.
    EXPECT_GT(entered[1] - entered[0], 1000);
    EXPECT_LE(entered[1] - entered[0], 1018);
    EXPECT_GT(entered[2] - entered[0], 4000);
    EXPECT_LE(entered[2] - entered[0], 4018);
    // The village veil darkens 0.004 a frame to 0.5: 125 frames.
    EXPECT_NEAR(entered[4] - entered[3], 125 * 18, 2 * 18);
    EXPECT_NEAR(entered[5] - entered[4], 3000, 2 * 18);
    EXPECT_NEAR(entered[6] - entered[5], 7000, 2 * 18);
    // Going from 0 to 1 at 0.025 a frame takes 40 frames, or 720 ms, with two frames of slack.
    EXPECT_NEAR(entered[7] - entered[6], 40 * 18, 2 * 18) << "black at 0.025 a frame";
    EXPECT_NEAR(entered[9] - entered[8], 3000, 2 * 18);
    EXPECT_EQ(gVillage->State.Data.Portal_state, 4);
    ASSERT_EQ(Requests(1032), 1);
    EXPECT_EQ(Request(1032)->delay, 0);
    EXPECT_EQ(Request(1032)->locked, 0);
    // 1 / 0.003 is a little over 333 frames, so the dialog may come no sooner than 5994 ms after
    // phase 9 began.
    EXPECT_GE(Request(1032)->time - entered[9], 333 * 18) << "after the black has faded at 0.003 a frame";
    ASSERT_TRUE(gVillage->Portal_Smoke);
    EXPECT_EQ(h.EffectId(gVillage->Portal_Smoke->Config), "EFFECT_PORTAL_SMOKE");
    EXPECT_TRUE(gVillage->State.Emitters.Contains(gVillage->Portal_Smoke));
    EXPECT_FALSE(portal->Effects) << "its particle layer left with it";
    EXPECT_FLOAT_EQ(gFade->alpha, 0) << "the village's veil is lifted";
}

TEST_F(story_scenes_portal, ThePortalIsMarkedOpeningAtOnceAndOpenOnlyOnceBlack) {
    Start();
    Frame();
    EXPECT_EQ(gVillage->State.Data.Portal_state, 3);
    // Phases 0 to 6 must all still say 3. The Listed check ends the loop if the scene leaves the
    // manager early.
    while (portal->state < 7 && Listed()) {
        EXPECT_EQ(gVillage->State.Data.Portal_state, 3) << "phase " << portal->state;
        Frame();
    }
    // The screen is fully black here, and the portal is switched to open on the very next frame,
    // so the player cannot see the stones go.
    EXPECT_FLOAT_EQ(portal->Fade2->alpha, 1);
    Frame();
    EXPECT_EQ(gVillage->State.Data.Portal_state, 4);
    EXPECT_FALSE(portal->Stones);
}

TEST_F(story_scenes_portal, PositionsFollowTheScrollAtTheStartOnly) {
    Start(-200);
    while (portal->state < 5) Frame();
    // The view moves after everything has been placed. One frame follows, in which a scene that
    // tracked the scroll would shift.
    gVillage->Scroll_x = 300;
    Frame();
    // Scroll -200 less 59, the same offset rule as at the start. The emitters then sit at -259 +
    // 620 = 361 and the arc begins at -259 + 605 = 346.
    const int dx = -259;
    ASSERT_TRUE(portal->Em1 && portal->Em2 && portal->Ambient);
    EXPECT_FLOAT_EQ(portal->Em1->x, dx + 620);
    EXPECT_FLOAT_EQ(portal->Em2->x, dx + 620);
    EXPECT_FLOAT_EQ(portal->Ambient->x, dx + 620);
    ASSERT_TRUE(portal->Electro2[2]);
    EXPECT_EQ(portal->Electro2[2]->Vertices.First()->x, dx + 605);
    EXPECT_EQ(portal->Em2->GenSpeed, 10);
}

// Fades step by dt; the scene must notice the end of each, whatever the
// frame factor, and must not wait for ever when something else takes the
// village's veil over.
TEST_F(story_scenes_portal, NoPhaseStallsOnItsFade) {
    // A factor of 1.09 turns the veil's 0.004 step into 0.00436, which passes 0.5 between frames
    // 114 and 115 without touching it. A test for equality would then wait for ever.
    struct {
        float dt;
        bool veilTakenOver;
    } const cases[] = {{1.0f, false}, {1.09f, false}, {0.9f, false}, {1.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << (c.veilTakenOver ? ", veil taken over" : ""));
        gDialogVillageRequests.clear();
        // Hiding clears away the scene of the case before, and the emptied list makes the request
        // count belong to this case alone.
        gVillage->SetHided(1);
        Start();
        while (portal->state < 3) Frame(c.dt);
        // Phase 3 is the one that waits for the veil to darken. Starting another fade with a
        // negative step here means the darkness it waits for never comes.
        if (c.veilTakenOver) gFade->Init(0.2f, -0.015f, 1);
        EXPECT_TRUE(RunOut(c.dt));
        EXPECT_EQ(Requests(1032), 1);
    }
}

TEST_F(story_scenes_portal, HidingTheVillageTakesARunningSceneAway) {
    Start();
    while (portal->state < 4) Frame();
    // A copy of the pointer, because the scene lets go of its own when it is removed and the list
    // check below still needs the layer.
    const auto effects = portal->Effects;
    ASSERT_TRUE(effects);
    gVillage->SetHided(1);
    EXPECT_FALSE(Listed());
    EXPECT_FALSE(gWidgetManager->WidgetsList.Contains(effects));
    for (const auto& e : portal->Electro) EXPECT_FALSE(e) << "its arcs are gone too";
    // Moves the clock on by 36 s without a frame. Any timer of the scene that had survived would
    // be overdue by the next visit and would show itself there.
    for (int i = 0; i < 2000; ++i) gTime += 18;
    Show(12);
    Frames(100);
    EXPECT_EQ(Requests(1032), 0) << "no dialog of the scene over the next visit";
    TPortalEffect::RemoveRunning();  // nothing left to remove: no effect
}

// ---- the earthquake ----

class story_scenes_quake : public VillageScreenTest {
protected:
    TQuakeEffectPtr quake;
    // Showing stage 33 is what creates the quake, so it is fetched from the village state and not
    // built here. The frame factor is kept for Until and Wait.
    void Start(float dt = 1) {
        Show(33, VILLAGE_SNOW);
        quake = gVillage->State.QuakeEffect;
        ASSERT_TRUE(quake);
        dt_ = dt;
    }
    // Frames until the scene is in `state` (false after `ms` of game time).
    bool Until(int state, int ms = 60000) {
        // Looks at the state before each frame, so it returns at once if the scene is already
        // there. A state that lasts less than a frame could slip past it.
        for (int t = 0; t < ms && quake->state != state; t += 18) Frames(1, dt_);
        return quake->state == state;
    }
    void Wait(int ms) {
        // Rounds up to whole frames: 20000 ms takes 1112 frames, which is 20016 ms.
        for (int t = 0; t < ms; t += 18) Frames(1, dt_);
    }
    float dt_ = 1;
};

// The quake stops twice for the story, in state 4 until dialog 2024 ends and in state 8 until 2026
// ends. The end steps move it to 5, 9 and 11; it finds its own way through the states between.
TEST_F(story_scenes_quake, TheStoryMovesItOnAndItWaitsForTheStory) {
    Start();
    EXPECT_EQ(gVillage->State.Gate->state, TGate::OPEN) << "stage 33 brings an open gate";
    ASSERT_TRUE(Until(4));
    EXPECT_EQ(Requests(2024), 1);
    // Far longer than any timed step here, to show that state 4 has no timeout of its own.
    Wait(20000);
    EXPECT_EQ(quake->state, 4) << "waits for the end of 2024";
    EXPECT_EQ(gVillage->Geysir1->GenTime, 0) << "the geysers erupt without rest";
    RunDialogEnd(2024);
    const int moved = gTime;
    ASSERT_TRUE(Until(6));
    // The slack of 40 ms covers two frames of 18 ms.
    EXPECT_NEAR(gTime - moved, 2000, 40);
    EXPECT_EQ(gVillage->State.Gate->state, TGate::BROKEN);
    EXPECT_FLOAT_EQ(gVillage->State.Gate->x, 300);
    EXPECT_FLOAT_EQ(gVillage->State.Gate->y, 140);
    ASSERT_TRUE(Until(8));
    EXPECT_EQ(Requests(2025), 1);
    Wait(20000);
    EXPECT_EQ(quake->state, 8);
    // The step after 2025 starts a raid, so the test goes straight to the end of 2026, which is
    // the one that moves the quake on.
    RunDialogEnd(2026);
    // The end step only sets the state; the quake's own update then brings in the three characters
    // and reaches state 10.
    Frames(1);
    EXPECT_EQ(quake->state, 10);
    struct {
        int id, colour;
        float x, y;
    } const who[] = {{6000, TVillageCreature::BROWNIE_FULL, 285, 355},
                     {7000, TVillageCreature::ELITE, 250, 350},
                     {8000, TVillageCreature::ELITE, 320, 350}};
    for (const auto& w : who) {
        auto c = TVillageCreature::SearchByID(w.id);
        ASSERT_TRUE(c) << w.id;
        EXPECT_EQ(c->creature_color, w.colour);
        EXPECT_FLOAT_EQ(c->x, w.x);
        EXPECT_FLOAT_EQ(c->y, w.y);
        EXPECT_EQ(c->Brainless, 1);
    }
    ASSERT_EQ(Requests(2027), 1);
    EXPECT_EQ(Request(2027)->delay, 5000);
    RunDialogEnd(2027);
    // One frame in state 11 removes all three characters and asks for 2028. The quake itself
    // leaves the list shortly after.
    Frames(1);
    for (const auto& w : who) EXPECT_FALSE(TVillageCreature::SearchByID(w.id)) << w.id << " vanished";
    ASSERT_EQ(Requests(2028), 1);
    EXPECT_EQ(Request(2028)->delay, 2000);
    Frames(2);
    EXPECT_FALSE(gVisualsList.Contains(quake)) << "the scene has ended";
}

TEST_F(story_scenes_quake, TheLastStepWaitsWhileAStoryCharacterIsMissing) {
    Start();
    // Jumps over the earlier phases. The frame that follows creates the three characters, so it
    // must run before one of them can be looked up and removed.
    quake->state = 9;
    Frames(1);
    TVillageCreature::SearchByID(7000)->Remove();
    quake->state = 11;
    Wait(5000);
    EXPECT_EQ(quake->state, 11);
    EXPECT_EQ(Requests(2028), 0);
    EXPECT_TRUE(TVillageCreature::SearchByID(6000)) << "nobody is taken away half-way";
}

// The veil darkens to 0.4, which no float sum hits exactly; the quake must
// see it arrive at any frame factor.
TEST_F(story_scenes_quake, TheDarkeningEndsAtAnyFrameFactor) {
    for (float dt : {1.0f, 1.09f, 0.9f, 2.0f}) {
        SCOPED_TRACE(dt);
        // Each pass needs a fresh quake, and hiding the village drops the old one. The requests
        // are emptied too, or the count would grow with every factor.
        gVillage->SetHided(1);
        gDialogVillageRequests.clear();
        Start(dt);
        EXPECT_TRUE(Until(4, 20000));
        EXPECT_EQ(Requests(2024), 1);
    }
}

// ---- the gate ----

TEST_F(story_scenes, ANewGateDropsInOnlyOnceTheScrollHasStopped) {
    Show(29, VILLAGE_SNOW);
    // A created gate starts hidden. The scroll is begun before any frame runs, so the gate gets no
    // chance to drop in first.
    gVillage->State.Gate = TGate::Create();
    const TGatePtr gate = gVillage->State.Gate;
    gVillage->ScrollTo(300, 0.5f);
    ASSERT_EQ(gVillage->new_scroll, 1);
    const int emitters = gVillage->State.Emitters.Count();
    int frames = 0;
    // The state is checked before each frame, while the scroll is still under way. The limit of
    // 5000 keeps an endless scroll from hanging the test.
    while (gVillage->new_scroll && frames++ < 5000) {
        EXPECT_EQ(gate->state, TGate::HIDDEN);
        EXPECT_FALSE(gate->Image) << "nothing to see while the view scrolls";
        Frames(1);
    }
    // The scroll may have stopped in the loop's last frame, so the gate gets one more to notice it
    // and drop in.
    Frames(1);
    EXPECT_EQ(gate->state, TGate::CLOSED);
    const auto ids = h.EmitterIds(gVillage->State.Emitters);
    EXPECT_EQ(h.CountOf(ids, "EFFECT_UPGRADE_BRICKS"), 1);
    EXPECT_EQ(h.CountOf(ids, "EFFECT_UPGRADE_BUILD"), 1);
    // At least two more, not exactly two, because other parts of the village may add emitters of
    // their own in the meantime.
    EXPECT_GE(gVillage->State.Emitters.Count(), emitters + 2);
    for (const auto& e : gVillage->State.Emitters)
        if (h.EffectId(e->Config) == "EFFECT_UPGRADE_BRICKS") { EXPECT_FLOAT_EQ(e->y, 135); }
}

TEST_F(story_scenes, AnOpenGateClosesTenSecondsLaterAndABrokenOneNeverOpens) {
    const TGatePtr gate = TGate::Create();
    gate->Open();
    const int opened = gTime;
    // The clock is set by hand to both sides of the limit: at 10000 ms the gate stays open, at
    // 10001 it closes.
    gTime = opened + 10000;
    gate->Update(1);
    EXPECT_EQ(gate->state, TGate::OPEN) << "still open at exactly 10 s";
    gTime = opened + 10001;
    gate->Update(1);
    EXPECT_EQ(gate->state, TGate::CLOSED);
    gate->Broke();
    // Must change nothing: the gate keeps both its broken state and the place it moved to.
    gate->Open();
    EXPECT_EQ(gate->state, TGate::BROKEN);
    EXPECT_FLOAT_EQ(gate->x, 300);
}

TEST_F(story_scenes, ShowingTheVillageOpensItsGateButLeavesABrokenOneBroken) {
    for (int saved : {TGate::CLOSED, TGate::BROKEN}) {
        // The village has to be hidden first, so that Show really shows it again and runs its
        // opening of the gate.
        gVillage->SetHided(1);
        gVillage->State.Gate = TGate::Create();
        if (saved == TGate::BROKEN)
            gVillage->State.Gate->Broken();
        else
            gVillage->State.Gate->Close();
        Show(30, VILLAGE_SNOW);
        EXPECT_EQ(gVillage->State.Gate->state, saved == TGate::BROKEN ? TGate::BROKEN : TGate::OPEN) << saved;
    }
}

TEST_F(story_scenes, ASavedStateBringsTheGateBack) {
    // Saved 0 means there is no gate, so its state and place are not looked at. The closed gate's
    // number has no row of its own result: both 1 and 2 come back open, in the unbroken place.
    struct {
        int saved;
        bool gate;
        int state;
        float x, y;
    } const cases[] = {{0, false, 0, 0, 0},
                       {1, true, TGate::OPEN, 290, 115},
                       {2, true, TGate::OPEN, 290, 115},
                       {3, true, TGate::BROKEN, 300, 140},
                       // A state the gate never has: a gate as created.
                       {4, true, TGate::HIDDEN, 290, 115},
                       {-1, true, TGate::HIDDEN, 290, 115},
                       {99, true, TGate::HIDDEN, 290, 115}};
    for (const auto& c : cases) {
        const TGatePtr g = TGate::FromSaved(c.saved);
        ASSERT_EQ(g != nullptr, c.gate) << c.saved;
        // A null gate is the right answer for 0 and was checked just above; the lines below would
        // follow it.
        if (!g) continue;
        EXPECT_EQ(g->state, c.state) << c.saved;
        EXPECT_FLOAT_EQ(g->x, c.x);
        EXPECT_FLOAT_EQ(g->y, c.y);
    }
}

TEST_F(story_scenes, TheStoryAndTheScreenHoldTheSameScenes) {
    RunDialogEnd(2020);  // the story builds the gate
    ASSERT_TRUE(gVillage->State.Gate);
    // Comparing the pointers proves that both sides hold the very same gate, not two alike.
    EXPECT_EQ(gVillage->State.Gate, VillageState().Gate);
    Show(33, VILLAGE_SNOW);
    EXPECT_EQ(gVillage->State.QuakeEffect, VillageState().QuakeEffect);
    gVillage->SetHided(1);
    EXPECT_FALSE(VillageState().QuakeEffect) << "hiding drops the quake for both";
}

// The dust and bricks of the gate's arrival and breaking are bursts that
// nothing stops: their effects must end by themselves.
TEST(story_scenes_data, TheGatesBurstsEndByThemselves) {
    for (const char* file : {"upgrade_build.xml", "upgrade_bricks.xml"}) {
        std::ifstream in(std::string(LUMO_GAME_DIR) + "/data/effects/" + file);
        if (!in) GTEST_SKIP() << "no program folder";
        std::stringstream text;
        text << in.rdbuf();
        const std::string xml = text.str();
        // The search text is 16 characters long, so the number starts at at + 16 and stoi stops at
        // the closing quote. A value of "500" reads as 500, and anything above 0 means the effect
        // runs out.
        const size_t at = xml.find("<TimeOut value=\"");
        ASSERT_NE(at, std::string::npos) << file;
        EXPECT_GT(std::stoi(xml.substr(at + 16)), 0) << file;
    }
}

}  // namespace
