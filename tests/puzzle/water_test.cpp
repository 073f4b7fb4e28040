// The water: its surface points, the stepping cadence (long frames
// included), stirring, splashes, the lift and when fish come.
#include <cmath>

#include "framework/core/main_loop.h"
#include "puzzle/physics/phys_engine.h"
#include "puzzle/world/fish.h"
#include "puzzle/world/water.h"
#include "shell/visuals/visuals.h"
#include "support/test_env.h"

namespace {

// The level's own surface: 17 points at x 156..620, flat.
TWaterPtr FlatWater(int level) {
    std::vector<int> pts;
    for (int k = 0; k <= 16; ++k) {
        pts.push_back(156 + 29 * k);
        pts.push_back(0);
    }
    return TWater::Create(pts, level);
}

int FishCount() {
    int n = 0;
    for (const auto& v : gVisualsList)
        if (std::dynamic_pointer_cast<TFish>(v)) ++n;
    return n;
}

class WaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        SeedTestRandom();
        ResetVisualsGlobals();
        savedTime_ = gTime;
        gTime = 1000000;
    }
    void TearDown() override {
        ResetVisualsGlobals();
        gTime = savedTime_;
    }
    int savedTime_ = 0;
};

TEST_F(WaterTest, WaterArrayGivesTheLevelsSeventeenPoints) {
    const std::vector<int> a = TWater::WaterArray(156, 29, 16);
    ASSERT_EQ(a.size(), 34u);
    for (int k = 0; k <= 16; ++k) {
        EXPECT_EQ(a[2 * k], 156 + 29 * k);
        EXPECT_GE(a[2 * k + 1], -2);
        EXPECT_LE(a[2 * k + 1], 2);
    }
    TWaterPtr w = TWater::Create(a, 400);
    ASSERT_EQ(w->H.size(), 17u);
    EXPECT_EQ(w->H[16].x, 620);
    EXPECT_EQ(w->cH[3].x, 0);
    EXPECT_EQ(w->cH[3].y, static_cast<float>(a[7]));
    // A fractional step is summed as a float and each x truncated.
    const std::vector<int> half = TWater::WaterArray(0, 0.5f, 3);
    ASSERT_EQ(half.size(), 8u);
    EXPECT_EQ((std::vector<int>{half[0], half[2], half[4], half[6]}), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_TRUE(TWater::WaterArray(0, 1, -1).empty());
}

// Frames at which a simulation step happens, for the first `frames` frames.
std::vector<int> StepFrames(float dt, int frames) {
    TWaterPtr w = FlatWater(400);
    w->WaveGen = 0;
    std::vector<int> at;
    for (int f = 1; f <= frames; ++f) {
        w->Update(dt);
        if (w->count == 0) at.push_back(f);  // the frame's step started the count again
        for (const auto& c : w->cH) EXPECT_TRUE(std::isfinite(c.y) && std::isfinite(c.x)) << "dt " << dt;
    }
    return at;
}

TEST_F(WaterTest, StepsFollowTheFrameFactorAndNeverStall) {
    struct Case {
        float dt;
        std::vector<int> frames;
    } cases[] = {
        {1.0f, {9, 19, 29}},
        {2.0f, {9, 14, 19, 24, 29}},
        // A long frame: at least one frame between steps, never a division by 0.
        {12.0f, {9, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        std::vector<int> got = StepFrames(c.dt, c.frames.back());
        EXPECT_EQ(got, c.frames) << "dt " << c.dt;
    }
}

TEST_F(WaterTest, DrawnSurfaceReachesEachStateInEqualIncrements) {
    TWaterPtr w = FlatWater(400);
    w->WaveGen = 0;
    for (int f = 0; f < 9; ++f) w->Update(1);  // the first step, which is flat
    w->Set(8, -10);
    for (int f = 0; f < 10; ++f) w->Update(1);  // the kick becomes a wave
    const float target = w->H[8].y;
    const float inc = w->cH[8].x;
    ASSERT_NE(inc, 0.0f);
    const float start = w->cH[8].y;
    for (int f = 1; f <= 9; ++f) {
        w->Update(1);
        EXPECT_NEAR(w->cH[8].y, start + inc * static_cast<float>(f), 1e-4f);
    }
    w->Update(1);
    EXPECT_NEAR(w->cH[8].y, target, 1e-4f);
    // The end points keep the heights they were made with.
    EXPECT_EQ(w->H[0].y, 0);
    EXPECT_EQ(w->H[16].y, 0);
}

TEST_F(WaterTest, StirringKicksThreePointsAtEachEnd) {
    TWaterPtr w = FlatWater(400);
    int tries = 0;
    while (w->Stir(1) == 0 && ++tries < 1000) {}
    ASSERT_LT(tries, 1000);
    std::vector<int> kicked;
    for (int k = 0; k < 17; ++k)
        if (w->H0[k].y != 0) kicked.push_back(k);
    EXPECT_EQ(kicked, (std::vector<int>{1, 2, 3, 13, 14, 15}));
    EXPECT_FLOAT_EQ(w->H0[2].y, -0.8f);
    EXPECT_FLOAT_EQ(w->H0[14].y, 0.8f);
    // After a burst of WaveSpeed stirrings the ends rest for WavePeriod ms.
    w->WaveGenNum = 24;
    while (w->Stir(1) == 0) {}
    EXPECT_EQ(w->WaveGenNum, 0);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(w->Stir(1), 0);
    gTime += 450;
    tries = 0;
    while (w->Stir(1) == 0 && ++tries < 1000) {}
    EXPECT_LT(tries, 1000);
}

TEST_F(WaterTest, AParticleSplashesOnceInItsLife) {
    TPhysEngine e;
    TPhysGroupPtr g = TPhysEngine_Group::Create(&e);
    // At point 5's x, on the surface.
    TPhysParticlePtr p = TPhysEngine_Particle::Create(g, 156 + 29 * 5, 400, &e);
    TWaterPtr w = FlatWater(400);
    const float oy = p->oy;
    EXPECT_EQ(w->Splash(*g), 1);
    EXPECT_EQ(p->WaterDrop, 1);
    EXPECT_FLOAT_EQ(p->oy, oy + 8);
    EXPECT_FLOAT_EQ(w->H0[4].y, -3);
    EXPECT_FLOAT_EQ(w->H0[5].y, -7);
    EXPECT_FLOAT_EQ(w->H0[6].y, -3);
    // Out and in again: no second splash.
    p->Position(p->x, 300);
    EXPECT_EQ(w->Splash(*g), 0);
    p->Position(p->x, 400);
    EXPECT_EQ(w->Splash(*g), 0);
    // Beyond twice its radius from the surface, a fresh particle does not splash.
    TPhysParticlePtr q = TPhysEngine_Particle::Create(g, 156 + 29 * 9, 400 - 17, &e);
    EXPECT_EQ(w->Splash(*g), 0);
    EXPECT_EQ(q->WaterDrop, 0);
}

TEST_F(WaterTest, LiftShrinksWithDepthAndEndsAtFortyFiveRadii) {
    struct Case {
        float radius, depth;
    } cases[] = {{8, 0}, {8, 20}, {8, 100}, {8, 360}, {4, 180}};
    for (const auto& c : cases) {
        TPhysEngine e;
        TPhysGroupPtr g = TPhysEngine_Group::Create(&e);
        TPhysParticlePtr p = TPhysEngine_Particle::Create(g, 300, 400 + c.depth, &e);
        p->radius = c.radius;
        p->WaterDrop = 1;
        TWaterPtr w = FlatWater(400);
        EXPECT_EQ(w->Lift(*g), 1);
        EXPECT_EQ(p->underwater, 1);
        EXPECT_NEAR(p->y - (400 + c.depth), -0.027f * c.radius + 0.0006f * c.depth, 1e-4f)
            << "r " << c.radius << " d " << c.depth;
    }
    // Above the surface: no lift, and the flag is cleared.
    TPhysEngine e;
    TPhysGroupPtr g = TPhysEngine_Group::Create(&e);
    TPhysParticlePtr p = TPhysEngine_Particle::Create(g, 300, 390, &e);
    p->underwater = 1;
    TWaterPtr w = FlatWater(400);
    EXPECT_EQ(w->Lift(*g), 0);
    EXPECT_EQ(p->underwater, 0);
    EXPECT_FLOAT_EQ(p->y, 390);
}

TEST_F(WaterTest, FishComeInBatchesOnlyAboveTheBottomBand) {
    TWaterPtr deep = FlatWater(550);
    for (int i = 0; i < 500; ++i) {
        gTime += 100;
        deep->MakeFish(1);
    }
    EXPECT_EQ(FishCount(), 0);

    TWaterPtr w = FlatWater(420);
    gTime += 6000;
    int made = 0, tries = 0;
    while ((made = w->MakeFish(1)) == 0 && ++tries < 1000) {}
    ASSERT_GE(made, 2);
    ASSERT_LE(made, 6);
    EXPECT_EQ(FishCount(), made);
    for (const auto& v : gVisualsList) {
        auto f = std::dynamic_pointer_cast<TFish>(v);
        if (!f) continue;
        EXPECT_GE(f->y, 420);
        EXPECT_LE(f->y, 550);
        if (f->dx > 0) EXPECT_TRUE(f->x >= 50 && f->x <= 100);
        else EXPECT_TRUE(f->x >= 700 && f->x <= 800);
    }
    // No second batch within FishGenTime.
    gTime += 5999;
    for (int i = 0; i < 300; ++i) EXPECT_EQ(w->MakeFish(1), 0);
}

}  // namespace
