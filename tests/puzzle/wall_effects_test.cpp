// What bursting bricks and breaking obstacles ask of the sound and effect
// services: the sound, the debris effect by village and level, the emitters
// per segment.
#include <string>

#include "puzzle/game/game.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/physics/phys_engine.h"
#include "puzzle/world/bricks.h"
#include "puzzle/world/obstacles.h"
#include "puzzle/world/world.h"
#include "support/puzzle_harness.h"
#include "village/screen/village_screen.h"

namespace {

// Bursts bricks and breaks obstacles through the static TBrick and TObstacle calls, then reads
// back what they asked for. Sounds are counted in the harness's record, and debris is read as
// emitter ids from gGameInterface->Emitters. That interface has to exist before a hit lands, so
// SetUp makes a new one and TearDown drops it, which keeps emitters from passing between tests.
class WallEffects : public ::testing::Test {
protected:
    void SetUp() override { gGameInterface = std::make_shared<TGameInterface>(); }
    void TearDown() override { gGameInterface.reset(); }
    std::vector<std::string> Emitted() const { return h.EmitterIds(gGameInterface->Emitters); }
    TPuzzleHarness h;
};

TEST_F(WallEffects, ABurstingBrickSoundsAndThrowsDebrisOfItsVillage) {
    struct Case {
        uint8_t village;
        const char* effect;
    } cases[] = {{1, "EFFECT_BRICK"}, {2, "EFFECT_BRICK2"}};
    for (const auto& c : cases) {
        gVillageType = c.village;
        // Emitters and recorded sounds outlast a pass of the loop. Without both clears, village 2
        // would also find EFFECT_BRICK and a sound count of 2.
        gGameInterface->Emitters.Clear();
        h.ClearRecords();
        TBrick::CreateWall(8, 8);
        // Damage adds up on the brick under (209, 232): 10 leaves it whole and silent, and 30 more
        // bursts it.
        TBrick::Hit(185 + 24, 208 + 24, 10);
        EXPECT_EQ(h.Played("SOUND_BRICK_EXPLOSION"), 0);
        TBrick::Hit(185 + 24, 208 + 24, 30);
        EXPECT_EQ(h.Played("SOUND_BRICK_EXPLOSION"), 1);
        EXPECT_EQ(Emitted(), std::vector<std::string>{c.effect});
    }
}

TEST_F(WallEffects, ObstacleDebrisFollowsItsKindAndTheLevel) {
    struct Case {
        int level, id, nest;
        const char* effect;
    } cases[] = {
        {1, 1, 0, "EFFECT_BRICK2"},  {60, 6, 0, "EFFECT_BRICK1"}, {60, 5, 0, "EFFECT_BRICK2"},
        {66, 2, 0, "EFFECT_BRICK1"}, {66, 2, 1, "EFFECT_BRICK3"}, {3, 4, 1, "EFFECT_BRICK3"},
    };
    for (const auto& c : cases) {
        gGame->Level = c.level;
        TObstacle o;
        o.id = c.id;
        o.Parazite = c.nest;
        // At level 66, id 2 changes from EFFECT_BRICK1 to EFFECT_BRICK3 when Parazite is 1; at
        // level 60 the id alone decides.
        EXPECT_EQ(o.DebrisEffect(), c.effect) << c.level << " " << c.id;
    }
}

TEST_F(WallEffects, ABreakingObstacleShakesSoundsAndThrowsThreeEmittersPerSegment) {
    gGame->Level = 1;
    TPhysEngine* e = gWorld->Physics.get();
    for (int i = 0; i < 2; ++i) {
        TPhysStaticPtr s = TPhysEngine_Static::Create(100 + 50 * i, 200, 150 + 50 * i, 200, 0.1f, 1, 1, e);
        // Both segments carry number 3, so touching one must bring down the other too: 1 + 3 * 2 =
        // 7 emitters.
        s->obstacle = 3;
        s->hp = 1;
    }
    TObstacle::Load();
    TObstacle::Hit(125, 210, 15, 1);  // reaches the first segment only
    EXPECT_TRUE(gObstacleList.IsEmpty());
    EXPECT_EQ(h.Played("SOUND_BRICK_EXPLOSION"), 1);
    // One debris emitter where the box met the segment, then three per segment.
    EXPECT_EQ(h.CountOf(Emitted(), "EFFECT_BRICK2"), 1 + 3 * 2);
    EXPECT_FALSE(h.Visuals<TScreenShake>().empty());
}

}  // namespace
