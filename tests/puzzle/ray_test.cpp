// The ray bonus: taking the held box, charging, burning the topmost box under
// the claw, obstacle segments shielding boxes and wearing down, the firing
// time and its end, which gives the claw new arcs.
#include <memory>
#include <string>
#include <vector>

#include "framework/core/main_loop.h"
#include "puzzle/blocks/block.h"
#include "puzzle/physics/phys_engine.h"
#include "puzzle/puzzle_globals.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/obstacles.h"
#include "puzzle/world/player.h"
#include "puzzle/world/ray.h"
#include "puzzle/world/world.h"
#include "shell/visuals/electro.h"
#include "support/test_claw.h"
#include "support/test_env.h"

namespace {

class Ray : public ::testing::Test {
protected:
    void SetUp() override {
        SeedTestRandom();
        ResetPuzzleGlobals();
        gTime = 1000000;
        gWorld = std::make_shared<TWorld>();
        gWorld->Physics = std::make_shared<TPhysEngine>();
        gPlayer = std::make_shared<TPlayer>();
        gPlayer->Handle = MakeBareClaw(gWorld->Physics.get(), 300, 40);
    }
    void TearDown() override {
        TElectro::Clear();
        ResetPuzzleGlobals();
        gPlayer = std::make_shared<TPlayer>();
        gWorld = std::make_shared<TWorld>();
    }
    THandle& Claw() { return *gPlayer->Handle; }
    TRayPtr Give() {
        Claw().Ray = TRay::Create();
        return Claw().Ray;
    }
    // A box standing still with its centre at (x, y).
    TBlockPtr Box(float x, float y) {
        TBlockPtr b = TBlock::Create(x, y, 0, 0);
        b->Group->Position(x, y, 1);
        return b;
    }
    // Frames of the ray at dt 1, each 18 ms of game time apart.
    void Frames(int n) {
        for (int i = 0; i < n && Claw().Ray; ++i) {
            gTime += 18;
            TRayPtr keep = Claw().Ray;
            keep->Update(1);
        }
    }
    // Charges a fresh ray until it fires.
    TRayPtr Firing() {
        TRayPtr r = Give();
        r->state = 1;
        for (int i = 0; i < 200 && r->state != 2; ++i) Frames(1);
        EXPECT_EQ(r->state, 2);
        return r;
    }
    TFakeClockScope clock_;
};

TEST_F(Ray, TakingTheRayDropsTheHeldBoxAndHidesTheArcs) {
    TBlockPtr held = Box(300, 120);
    gPlayer->box = held;
    gPlayer->respawned = 1;
    const float released = gPlayer->ReleasedCreatures;
    TRayPtr r = Give();
    EXPECT_EQ(gPlayer->box, nullptr);
    EXPECT_EQ(gPlayer->respawned, 0);
    EXPECT_EQ(gPlayer->ReleasedCreatures, released + 1);
    EXPECT_FALSE(gBlockList.Contains(held));
    EXPECT_EQ(Claw().LeftElectro->hided, 1);
    EXPECT_EQ(Claw().RightElectro->hided, 1);
    EXPECT_EQ(r->RayLifeTime, 30000);
    EXPECT_EQ(r->Drawable, 0);
    ASSERT_TRUE(r->Electro);
    EXPECT_EQ(r->Electro->hided, 1);
}

TEST_F(Ray, ChargingTakesTwentyFramesOfGrowthThenEightHundredMilliseconds) {
    TRayPtr r = Give();
    r->state = 1;
    int grown = 0;
    while (r->Light->state != 2 && grown < 100) {
        Frames(1);
        ++grown;
    }
    // The first frame lights the glow; twenty more grow it.
    EXPECT_GE(grown, 21);
    EXPECT_LE(grown, 22);
    const int full = r->Light->UpdTime;
    while (r->state != 2 && gTime < full + 2000) Frames(1);
    EXPECT_EQ(r->state, 2);
    EXPECT_GT(gTime, full + 800);
    EXPECT_LE(gTime, full + 800 + 2 * 18);
    // Letting go fades the muzzle glow back to nothing.
    r->state = 0;
    Frames(1);
    EXPECT_EQ(r->Light->state, 4);
    Frames(30);
    EXPECT_EQ(r->Light->state, 0);
}

TEST_F(Ray, TheTopmostBoxUnderTheClawBurnsAfterHalfASecond) {
    TBlockPtr lower = Box(300, 500), upper = Box(305, 400), aside = Box(500, 300);
    TRayPtr r = Firing();
    Frames(1);
    EXPECT_EQ(upper->RayApply, 1);
    EXPECT_NE(upper->RayTime, 0);
    EXPECT_EQ(lower->RayTime, 0);
    EXPECT_EQ(aside->RayTime, 0);
    const int started = upper->RayTime;
    while (gBlockList.Contains(upper) && gTime < started + 1000) Frames(1);
    EXPECT_FALSE(gBlockList.Contains(upper));
    EXPECT_GT(gTime, started + 500);
    EXPECT_TRUE(gBlockList.Contains(lower));
    // The beam moves on to the next box down.
    Frames(2);
    EXPECT_EQ(lower->RayApply, 1);
    (void)r;
}

TEST_F(Ray, ABoxCentredExactlyOnTheEdgeOfTheRangeIsNotHit) {
    TRayPtr ray = Firing();
    // The claw is at x 300; the range is Int(x - r - 10) < 300 < Int(x + r + 10).
    struct Case {
        float right;  // x + r + 10, or 0 when the case gives the left edge
        float left;   // x - r - 10
        bool hit;
    } cases[] = {
        {301.25f, 0, true}, {300.75f, 0, false}, {300, 0, false},
        {0, 298.75f, true}, {0, 299.5f, true},   {0, 300, false},
    };
    for (const auto& c : cases) {
        TBlockPtr b = Box(300, 300);
        const float r = b->Center->radius;
        const float x = c.right != 0 ? c.right - r - 10 : c.left + r + 10;
        b->Center->x = b->Center->ox = x;
        Frames(1);
        EXPECT_EQ(b->RayApply != 0, c.hit) << "right " << c.right << " left " << c.left;
        b->RayApply = 0;
        b->RayTime = 0;
        b->Del();
        gBlockList.Remove(b);
    }
    (void)ray;
}

TEST_F(Ray, AnObstacleAboveShieldsTheBoxAndLosesTwoPointsEveryHalfSecond) {
    TBlockPtr box = Box(300, 450);
    TPhysStaticPtr s = TPhysEngine_Static::Create(250, 300, 350, 300, 0.1f, 1, 1, gWorld->Physics.get());
    s->obstacle = 1;
    s->hp = 5;
    TObstacle::Load();
    TObstaclePtr o = TObstacle::Search(1);
    ASSERT_TRUE(o);
    box->RayTime = gTime - 100;  // a cycle already running on the box
    const int boxCycle = box->RayTime;
    TRayPtr r = Firing();
    Frames(1);
    EXPECT_EQ(box->RayTime, boxCycle);  // shielded: kept, not burnt
    EXPECT_EQ(box->RayApply, 0);
    EXPECT_EQ(s->RayApply, 1);
    const int first = s->RayTime;
    while (o->hp == 5 && gTime < first + 1000) Frames(1);
    EXPECT_EQ(o->hp, 3);
    EXPECT_GT(gTime, first + 500);
    // Letting go keeps the segment's cycle: the next shot deals its points at once.
    Frames(5);
    const int cycle = s->RayTime;
    ASSERT_NE(cycle, 0);
    r->state = 0;
    Frames(1);
    EXPECT_EQ(s->RayTime, cycle);
    gTime += 600;
    r->state = 2;
    r->RayUpdTime = gTime;
    Frames(1);
    EXPECT_EQ(o->hp, 1);
    // The last tick breaks it mid-walk; the beam then reaches the box (whose
    // cycle the release cleared) and starts a new one.
    while (gObstacleList.Contains(o) && gTime < first + 5000) Frames(1);
    EXPECT_FALSE(gObstacleList.Contains(o));
    EXPECT_FALSE(gWorld->Physics->Statics.Contains(s));
    Frames(2);
    EXPECT_EQ(box->RayApply, 1);
    EXPECT_GT(box->RayTime, boxCycle);
}

TEST_F(Ray, ThirtySecondsOfFiringEndTheRayAndGiveTheClawNewArcs) {
    TRayPtr r = Firing();
    // An arc that a ticketed box still holds when the ray clears every arc.
    TElectroPtr boxArc = TElectro::Create(10, 10, 60, 60, 6);
    const TElectroPtr oldLeft = Claw().LeftElectro;
    // Firing time counts only while firing: time idle costs nothing.
    r->state = 0;
    gTime += 20000;
    Frames(1);
    EXPECT_LT(r->RayTime, 100);
    r->state = 2;
    r->RayUpdTime = gTime;
    for (int i = 0; i < 2000 && Claw().Ray; ++i) Frames(1);
    EXPECT_EQ(Claw().Ray, nullptr);
    EXPECT_EQ(r->Death, 1);
    EXPECT_GT(r->RayTime, 30000);
    EXPECT_LT(r->RayTime, 30000 + 2 * 18);
    EXPECT_TRUE(boxArc->Vertices.IsEmpty());
    boxArc->Position(0, 0, 100, 100);  // an emptied arc is positioned safely
    boxArc->Move(3, 3);
    ASSERT_TRUE(Claw().LeftElectro && Claw().RightElectro);
    EXPECT_NE(Claw().LeftElectro, oldLeft);
    EXPECT_EQ(Claw().LeftElectro->Vertices.Count(), 6u);
    EXPECT_EQ(Claw().LeftElectro->Vertices.First()->x, 280);
    EXPECT_EQ(Claw().RightElectro->Vertices.First()->x, 320);
}

TEST_F(Ray, AStallWhileFiringCostsAtMostOneLongFrame) {
    TRayPtr r = Firing();
    Frames(3);
    const int used = r->RayTime;
    gTime += 10000;  // the puzzle screen was paused with the button held
    Frames(1);
    EXPECT_LE(r->RayTime - used, 100 + 18);
    EXPECT_GE(r->RayTime - used, 18);
}

TEST(RayBar, FillColourFollowsTheTimeLeft) {
    struct Case {
        float f;
        int r, g, b;
    } cases[] = {
        {1.0f, 20, 150, 20},  {0.61f, 20, 150, 20}, {0.6f, 222, 201, 24}, {0.31f, 222, 201, 24},
        {0.3f, 182, 19, 34}, {0.01f, 182, 19, 34}, {0.0f, 20, 20, 20},    {-0.2f, 20, 20, 20},
    };
    for (const auto& c : cases) {
        int r, g, b;
        TRay::BarFill(c.f, r, g, b);
        EXPECT_EQ(r, c.r) << c.f;
        EXPECT_EQ(g, c.g) << c.f;
        EXPECT_EQ(b, c.b) << c.f;
    }
}

}  // namespace
