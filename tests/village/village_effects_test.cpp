// The village's effects: the construction clock and its bar, the camp fire,
// the geysers, the parasite smoke and the ring.
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "platform/random.h"
#include "shell/shell_hooks.h"
#include "shell/visuals/zoom.h"
#include "support/test_env.h"
#include "support/game_village.h"
#include "support/village_scene.h"
#include "village/effects/blinker.h"
#include "village/effects/camp_fire.h"
#include "village/effects/evil_smoke.h"
#include "village/effects/small_effects.h"

namespace {

// Steps the village's effects on a clock moved by hand and compares their fields with worked
// values. Each test gets cleared globals and a game village of its own. Frame moves gTime by 18 ms
// and updates the shared visuals list, which dead effects leave; some tests call an effect's own
// Update instead, to step it apart from that list. The tests of the fire, the geyser and the smoke
// use the derived fixture, which adds the village data.
class village_effects : public ::testing::Test {
protected:
    // The resets come before the village is made, so that they do not wipe what its making sets
    // up; the clock is set last, so every test starts at 10000.
    void SetUp() override {
        ResetVisualsGlobals();
        ResetVillageGlobals();
        village_ = std::make_unique<TGameVillageScope>();
        gTime = 10000;
    }
    // The random hook and the village type are globals, so both are put back here lest one test's
    // choice reach the next.
    void TearDown() override {
        SetRandHook(nullptr);
        ResetVisualsGlobals();
        ResetVillageGlobals();
        village_.reset();
        gVillageType = 0;
    }
    static void Frame(float dt = 1.0f) {
        gTime += 18;
        TVisuals::UpdateVisuals(dt);
    }
    static bool InList(const TVisualsPtr& v) { return gVisualsList.Contains(v); }

private:
    std::unique_ptr<TGameVillageScope> village_;
};

// The village's pictures and effects zoom by the one VillageZoom, the
// shell's, which asks the slot the game fills with the screen's zoom.
TEST_F(village_effects, TheZoomIsTheOneTheShellsSlotGives) {
    gShellHooks.VillageZoom = [] { return 0.5f; };
    EXPECT_FLOAT_EQ(VillageZoom(), 0.5f);
    ResetShellHooks();
    EXPECT_FLOAT_EQ(VillageZoom(), 1.0f);
}

TEST_F(village_effects, BlinkerStepsTheBarToFull) {
    TBlinkerPtr b = TBlinker::Create("hut", 200, 300, 1, 10, 0.02f);
    ASSERT_TRUE(b->Progress);
    // The bar hangs 40 left of and 80 below the point given to Create: 200 - 40 = 160 and 300 + 80
    // = 380.
    EXPECT_FLOAT_EQ(b->Progress->x, 160);
    EXPECT_FLOAT_EQ(b->Progress->y, 380);
    std::vector<float> targets;
    int last = b->count;
    for (int i = 0; i < 5000 && !b->Death; ++i) {
        Frame();
        if (b->count != last) {
            last = b->count;
            targets.push_back(b->Progress->Target);
        }
    }
    // Ten changes of count give ten targets, 10 apart up to 100. The last change leaves the target
    // where it was, as the bar takes none above 100.
    EXPECT_EQ(targets, (std::vector<float>{20, 30, 40, 50, 60, 70, 80, 90, 100, 100}));
    EXPECT_EQ(b->count, 0);
    // The bar fills on to 100 and goes.
    TBuildingProgressPtr bar = b->Progress;
    // The bar outlives its blinker and keeps filling. The local pointer keeps it readable after it
    // has left the list.
    for (int i = 0; i < 1000 && InList(bar); ++i) Frame();
    EXPECT_FALSE(InList(bar));
    EXPECT_GE(bar->Current, 100);
}

TEST_F(village_effects, RoadsBlinkWithoutABarAndPavingSpeedsUp) {
    EXPECT_FALSE(TBlinker::Create("road", 0, 0, 1, 10, 0.02f)->Progress);
    TBlinkerPtr b = TBlinker::Create("road2", 0, 0, 1, 10, 0.02f);
    EXPECT_FALSE(b->Progress);
    EXPECT_EQ(b->count, 9);
    EXPECT_EQ(b->max_count, 10);
    std::vector<float> speeds;
    std::vector<int> holds;
    int lastState = b->state;
    for (int i = 0; i < 5000 && !b->Death; ++i) {
        Frame();
        // Speeds and hold times are read in the frame that enters the state, so each round is
        // recorded once.
        if (b->state != lastState) {
            if (b->state == 2) speeds.push_back(b->speed);
            if (b->state == 3) holds.push_back(b->blink_time);
            lastState = b->state;
        }
    }
    ASSERT_GE(speeds.size(), 3u);
    // Each round runs 1.2 times as fast as the one before: 0.048 * 1.2 = 0.0576.
    EXPECT_NEAR(speeds[0], 0.048f, 1e-5);
    EXPECT_NEAR(speeds[1], 0.0576f, 1e-5);
    ASSERT_GE(holds.size(), 2u);
    // The hold shrinks to 0.8 of its length and loses the fraction: 104 * 0.8 = 83.2, kept as 83.
    EXPECT_EQ(holds[0], 104);
    EXPECT_EQ(holds[1], 83);
}

TEST_F(village_effects, BarClampsAndSnaps) {
    TBuildingProgressPtr bar = TBuildingProgress::Create(0, 0);
    bar->SetState(250);
    EXPECT_FLOAT_EQ(bar->Target, 100);
    bar->SetState(50);
    Frame();
    // Current closes on the target gradually: one unit of time takes it from 0 to 0.24, not to 50.
    EXPECT_FLOAT_EQ(bar->Current, 0.24f);
    bar->Current = 49.95f;
    Frame();
    EXPECT_FLOAT_EQ(bar->Current, 50);  // within 0.1 x dt: lands exactly
    EXPECT_EQ(bar->Death, 0);
}

// The scope is a member, so it is built before SetUp makes the village and goes after TearDown has
// dropped it.
class village_effects_data : public village_effects {
protected:
    TVillageDataScope scope_{LUMO_GAME_DIR, {"Init", "Village"}};
};

TEST_F(village_effects_data, CampFireRunsItsEmittersByState) {
    gVillageType = VILLAGE_DESERT;
    TCampFirePtr f = TCampFire::Create();
    EXPECT_FLOAT_EQ(f->x, 470);
    // Holds pointers of its own, because Kill empties the fire's fields and the emitters are still
    // checked afterwards. The order here is the order of the paused columns below.
    const std::vector<std::shared_ptr<TEmitter>> all = {f->Body, f->Body2, f->Smoke, f->Smoke2, f->Sparks, f->Sparks2};
    for (const auto& e : all) {
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Pause, 1);
        EXPECT_EQ(e->DrawUnder, 1);
    }
    struct Case {
        int state;
        std::vector<int> paused;  // Body, Body2, Smoke, Smoke2, Sparks, Sparks2
    } cases[] = {{1, {0, 0, 0, 1, 0, 0}}, {2, {1, 1, 1, 0, 1, 1}}, {0, {1, 1, 1, 1, 1, 1}}};
    for (const Case& c : cases) {
        // The state is written directly and one Update passes it on: 1 runs all but Smoke2, 2 runs
        // Smoke2 alone, 0 pauses all six.
        f->state = c.state;
        f->Update(1.0f);
        std::vector<int> paused;
        for (const auto& e : all) paused.push_back(e->Pause);
        EXPECT_EQ(paused, c.paused) << "state " << c.state;
    }
    f->Kill();
    for (const auto& e : all) EXPECT_EQ(e->Death, 1);
    EXPECT_FALSE(f->Body);
    EXPECT_FALSE(f->Light);
    EXPECT_FALSE(f->Image);
}

TEST_F(village_effects_data, SnowFireplaceGlowsWhileOut) {
    gVillageType = VILLAGE_SNOW;
    TCampFirePtr f = TCampFire::Create();
    EXPECT_FLOAT_EQ(f->x, 509);
    ASSERT_TRUE(f->Image3);
    float top = 0;
    for (int i = 0; i < 400; ++i) {
        f->Update(1.0f);
        // Keeps the highest alpha seen, since the glow need not stand at its peak when the loop
        // ends.
        top = std::max(top, f->alpha);
    }
    EXPECT_GE(top, 1.0f);
    EXPECT_EQ(f->state, 0);
}

TEST_F(village_effects_data, GeyserBurstsOncePerEruption) {
    SeedTestRandom(7);
    gVillageType = VILLAGE_SNOW;
    TGeysirPtr g = TGeysir::Create(262, 480);
    ASSERT_TRUE(g->Effect);
    EXPECT_EQ(g->Effect->Pause, 1);
    EXPECT_TRUE(g->GenTime >= 10000 && g->GenTime <= 60000) << g->GenTime;
    EXPECT_TRUE(g->LifeTime >= 1500 && g->LifeTime <= 2000);
    // Saved now, because GenTime may be drawn anew before the first eruption is checked.
    const int created = gTime, firstRest = g->GenTime;
    auto bursts = [] {
        int n = 0;
        for (const auto& e : VillageState().Emitters)
            if (e->Config && e->Config == gResManager->GetEffect("EFFECT_GEYSIR_02")) ++n;
        return n;
    };
    int eruptions = 0, wasPaused = 1, firstEruption = 0;
    while (gTime < created + 400000) {
        gTime += 50;
        g->Update(1.0f);
        if (wasPaused && !g->Effect->Pause) {
            ++eruptions;
            if (!firstEruption) firstEruption = gTime;
            // The total equals the eruptions so far because the loop updates the geyser alone, and
            // so earlier bursts stay in the village's list.
            EXPECT_EQ(bursts(), eruptions);
        }
        if (!wasPaused && g->Effect->Pause) { EXPECT_LE(gTime - g->UpdTime, 50); }
        wasPaused = g->Effect->Pause;
    }
    EXPECT_GE(eruptions, 5);
    EXPECT_GT(firstEruption, created + firstRest);
    // The clock moves in steps of 50 ms, so the eruption shows up to one step late: after a rest
    // of 20000 from 10000 it is seen past 30000 and by 30050.
    EXPECT_LE(firstEruption, created + firstRest + 50);
    std::shared_ptr<TEmitter> steam = g->Effect;
    g->Remove();
    EXPECT_EQ(g->Death, 1);
    EXPECT_EQ(steam->GenerationStop, 1);
}

TEST_F(village_effects_data, ParasiteSmokeFollowsAndDies) {
    TVillageCreature::Init();
    TVillageCreaturePtr v = TVillageCreature::Create(100, 200, 2.0f, 1);
    TVillageEvilSmokePtr s = TVillageEvilSmoke::Create(v);
    ASSERT_TRUE(s->Emitter && s->Emitter2);
    v->x = 150;
    s->Update2();
    EXPECT_FLOAT_EQ(s->Emitter->x, 150);
    // The smoke follows the creature's jump as well, 5 above its y plus jump_h.
    EXPECT_FLOAT_EQ(s->Emitter2->y, v->y + v->jump_h - 5);
    s->Pause(1);
    EXPECT_EQ(s->Emitter->Pause, 1);
    s->Kill();
    EXPECT_EQ(s->Emitter->Death, 1);
    EXPECT_EQ(s->Emitter2->Death, 1);
    // Kill only marks the smoke; the next pass over the visuals takes it off the list.
    Frame();
    EXPECT_FALSE(InList(s));
}

TEST_F(village_effects, RingFadesOutAfter80Units) {
    TStaticRingPtr r = TStaticRing::Create(10, 20, 0.01f, 0.01f);
    for (int i = 0; i < 79; ++i) Frame();
    EXPECT_TRUE(InList(r));
    // The scale starts at 0.5 and grows by 0.01 a unit: 0.5 + 79 * 0.01 = 1.29.
    EXPECT_NEAR(r->scale, 0.5f + 0.79f, 1e-3);
    Frame();
    Frame();
    EXPECT_FALSE(InList(r));
}

}  // namespace
