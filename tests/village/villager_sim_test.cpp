// Ten minutes of twenty villagers on the shipped desert village with every
// building built, headless: nobody stands still outdoors for a minute, the
// emitters stay few, and the same seed gives the same village.
#include <cstring>

#include "framework/effects/particles.h"
#include "platform/random.h"
#include "framework/resources/res_index.h"
#include "support/data_set.h"
#include "support/village_scene.h"
#include "support/villager_watch.h"
#include "villager_fixture.h"

namespace {

struct TSimResult {
    uint64_t hash = 0;
    int worstOutdoorStandMs = 0;  // longest time a villager spent outdoors without reaching a new node
    size_t mostEmitters = 0;
    int entries = 0;              // times a villager went into a building
    int chimneys = 0;
};

void Mix(uint64_t& h, const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
}

uint64_t VillageHash() {
    uint64_t h = 1469598103934665603ull;
    for (const TVillageCreaturePtr& c : *gCreatureList) {
        Mix(h, &c->ID, sizeof c->ID);
        Mix(h, &c->x, sizeof c->x);
        Mix(h, &c->y, sizeof c->y);
        Mix(h, &c->in_da_house, sizeof c->in_da_house);
        Mix(h, c->all_needs, sizeof c->all_needs);
        for (const TCreatureNeedPtr& n : c->needs) Mix(h, &n->id, sizeof n->id);
    }
    return h;
}

TSimResult RunDesert(uint32_t seed) {
    TSimResult r;
    EXPECT_TRUE(SetUpVillageScene(VILLAGE_DESERT, 10));
    SeedRnd(seed);
    for (const TUpgradePtr& u : gUpgradeList) r.chimneys += (u->px || u->py) && !u->Hide;
    for (int i = 0; i < 20; ++i) TVillageCreature::CreateRandom(0, "");
    const float dt = 60.0f / 55.0f;
    const int start = gTime;
    TVillagerWatch watch;
    for (int t = 0; t < 600000; t += 18) {
        gTime += 18;
        VillageState().Data.DayTime = (t / 100000) % 6 + 1;  // a day phase every 100 s, night included
        TVillageCreature::UpdateCreatures(dt);
        VillageState().UpdateEmitters(dt);
        TVillageCreature::SortCreatureList();  // what drawing does
        r.mostEmitters = std::max(r.mostEmitters, VillageState().Emitters.Count());
        watch.Look();
    }
    r.worstOutdoorStandMs = watch.worstOutdoorStandMs;
    r.entries = watch.entries;
    EXPECT_EQ(gTime - start, 600012);
    r.hash = VillageHash();
    return r;
}

}  // namespace

TEST(villager_sim, TenMinutesOfTwentyVillagersOnTheDesert) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
    TVillageDataScope scope(LUMO_GAME_DIR, {"Init", "Village"});

    const TSimResult a = RunDesert(2024);
    EXPECT_EQ(gCreatureList->Count(), 20u);
    EXPECT_LE(a.worstOutdoorStandMs, 60000);
    EXPECT_GT(a.entries, 20);  // they do go home and out
    EXPECT_LE(a.mostEmitters, static_cast<size_t>(2 * a.chimneys + 2));
    const TSimResult b = RunDesert(2024);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.entries, b.entries);
    const TSimResult c = RunDesert(99);
    EXPECT_NE(a.hash, c.hash);
    std::printf("desert: worst outdoor stand %d ms, %d entries, at most %zu emitters (%d chimneys)\n",
                a.worstOutdoorStandMs, a.entries, a.mostEmitters, a.chimneys);

}

TEST(villager_sim, SnowTrailsByDayOnlyOutdoorsAndTheyFade) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
    TVillageDataScope scope(LUMO_GAME_DIR, {});
    ASSERT_TRUE(SetUpVillageScene(VILLAGE_SNOW, 20));
    SeedRnd(5);
    TVillageCreaturePtr out = TVillageCreature::CreateRandom(1, "");
    TVillageCreaturePtr in = TVillageCreature::CreateRandom(2, "");
    in->Brainless = out->Brainless = 1;
    in->in_da_house = 1;
    auto run = [](int frames) {
        size_t most = 0;
        for (int f = 0; f < frames; ++f) {
            gTime += 18;
            TVillageCreature::UpdateCreatures(1);
            VillageState().UpdateEmitters(1);
            most = std::max(most, VillageState().Emitters.Count());
        }
        return most;
    };
    // The effect is not loaded: hops leave nothing and nothing breaks.
    VillageState().Data.DayTime = DAYTIME_TRAILS;
    EXPECT_EQ(run(200), 0u);
    gResManager->LoadScope("Init");
    VillageState().Data.DayTime = 1;
    EXPECT_EQ(run(200), 0u);
    VillageState().Data.DayTime = DAYTIME_TRAILS;
    const size_t most = run(3000);
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, 30u);  // one per hop, each ending by itself
    VillageState().Data.DayTime = 4;
    run(2000);
    EXPECT_EQ(VillageState().Emitters.Count(), 0u);
}
