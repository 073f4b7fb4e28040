// The seesaw with the two heroes: how it starts, throws, lands and stops.
#include <cmath>
#include <memory>

#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/hud/seesaw.h"
#include "puzzle/world/player.h"
#include "shell/app/resource_binding.h"
#include "support/test_env.h"

namespace {

// A seesaw after Init, a player whose claw speed the test sets, and a
// head-up display that counts the dust puffs.
class Seesaw : public ::testing::Test {
protected:
    void SetUp() override {
        SeedTestRandom(7);
        gTime = 100000;
        gPlayer = std::make_shared<TPlayer>();
        gGameInterface = std::make_shared<TGameInterface>();
        savedDust_ = gEffectDust;
        gEffectDust = std::make_shared<TEffect>();
        s.Init();
    }
    void TearDown() override {
        gEffectDust = savedDust_;
        gGameInterface = nullptr;
        gPlayer = nullptr;
    }
    size_t Puffs() const { return gGameInterface->Emitters.Count(); }
    // Updates until pred holds; the number of updates, or -1 after `limit`.
    template <class Pred>
    int RunUntil(Pred pred, float dt = 1.0f, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            s.Update(dt);
            if (pred()) return i;
        }
        return -1;
    }

    TSwing s;
    std::shared_ptr<TEffect> savedDust_;
};

TEST_F(Seesaw, InitTiltsLeftEndDown) {
    EXPECT_EQ(s.state, TSwing::REST);
    EXPECT_FLOAT_EQ(s.ly, 475);
    EXPECT_FLOAT_EQ(s.ry, 452);
    EXPECT_FLOAT_EQ(s.c1_y, 434);
    EXPECT_FLOAT_EQ(s.c2_y, 410);
    EXPECT_GE(s.c1_BlinkTime, gTime + 2000);
    EXPECT_LE(s.c1_BlinkTime, gTime + 3000);
}

TEST_F(Seesaw, StartDirectionByTilt) {
    struct Case {
        float ly, ry;
        int state;
        float dy;
    } cases[] = {
        {475, 452, TSwing::REST, -1},      // left end down: it rises
        {463, 463, TSwing::REST, -1},      // level: the left end rises first
        {452, 475, TSwing::REST, 1},       // left end up: it falls
        {470, 457, TSwing::STOPPING, -1},  // levelling: resumes from the tilt
        {458, 469, TSwing::STOPPING, 1},
    };
    for (const auto& c : cases) {
        s.ly = c.ly;
        s.ry = c.ry;
        s.state = c.state;
        s.dy = 0;
        s.Start(1.0f);
        EXPECT_EQ(s.state, TSwing::ROCKING);
        EXPECT_FLOAT_EQ(s.dy, c.dy) << c.ly << " " << c.ry;
    }
    // Rocking: a further Start changes only the launch strength.
    s.dy = 3;
    s.Start(1.0f);
    EXPECT_FLOAT_EQ(s.dy, 3);
}

TEST_F(Seesaw, LaunchStrengthFollowsTheClaw) {
    struct Case {
        float speed, impulse;
    } cases[] = {{0, -7}, {5, -7}, {-13.9f, -7}, {14, -7}, {20, -10}, {-30, -15}};
    for (const auto& c : cases) {
        gPlayer->speed = c.speed;
        s.Start(1.0f);
        EXPECT_FLOAT_EQ(s.def_jump_impulse, c.impulse) << c.speed;
    }
}

TEST_F(Seesaw, LevelBoardThrowsHeroOneFirstWithSixPuffs) {
    s.ly = s.ry = 463;
    s.Start(1.0f);
    int n = RunUntil([&] { return s.c1_jump_state != 0 || s.c2_jump_state != 0; });
    ASSERT_GT(n, 0);
    EXPECT_FLOAT_EQ(s.ly, 452);
    EXPECT_FLOAT_EQ(s.ry, 475);
    EXPECT_FLOAT_EQ(s.dy, 0);
    EXPECT_EQ(Puffs(), 6u);
    for (const auto& e : gGameInterface->Emitters) {
        EXPECT_GE(e->x, 106 + 25);
        EXPECT_LE(e->x, 106 + 50);
        EXPECT_FLOAT_EQ(e->y, 525);
        EXPECT_EQ(e->cutable, 1);
    }
    // Hero 1 is launched in the same update: -7 x 0.45 up, gravity
    // 0.3 x 0.45, squashed to 0.8; hero 2 stands.
    EXPECT_EQ(s.c1_jump_state, 2);
    EXPECT_EQ(s.c2_jump_state, 0);
    EXPECT_FLOAT_EQ(s.c1_g_force, 0.135f);
    EXPECT_FLOAT_EQ(s.c1_jump_impulse, -3.15f);
    EXPECT_FLOAT_EQ(s.c1_jump_h, 0);
    EXPECT_FLOAT_EQ(s.c1_jump_scale, 0.8f * 0.45f);
    EXPECT_NE(s.c1_dx, 0);
}

TEST_F(Seesaw, LandingDrivesTheBoardWhileRocking) {
    s.Start(1.0f);
    ASSERT_GT(RunUntil([&] { return s.c1_jump_state == 2; }), 0);
    float dx = s.c1_dx;
    int n = RunUntil([&] { return s.c1_jump_state == 0; });
    // Up at 3.15 under 0.135: back on the ground after about 47 updates.
    EXPECT_GE(n, 45);
    EXPECT_LE(n, 49);
    EXPECT_FLOAT_EQ(s.c1_jump_scale, 0.9f * 0.45f);
    EXPECT_FLOAT_EQ(s.c1_scale_dy, 7);
    EXPECT_GT(s.dy, 3.0f);  // hero 1's landing speed pushes its end down
    EXPECT_FLOAT_EQ(s.dy, s.c1_jump_impulse);
    // Standing: sinks back up at 0.7 per update.
    s.Update(1.0f);
    EXPECT_NEAR(s.c1_scale_dy, 6.3f, 1e-5);
    // The board then throws hero 2; hero 1's next jump drifts the other way.
    ASSERT_GT(RunUntil([&] { return s.c2_jump_state == 2; }), 0);
    ASSERT_GT(RunUntil([&] { return s.c1_jump_state == 2; }), 0);
    EXPECT_FLOAT_EQ(s.c1_dx, -dx);
}

// Whatever the frame factor, a thrown hero lands and a stopped seesaw comes
// to rest level.
TEST_F(Seesaw, StopWaitsForTheHeroesThenLevelsOut) {
    for (float dt : {1.0f, 60.0f / 55.0f, 0.5f, 1.7f, 0.93f}) {
        SCOPED_TRACE(dt);
        s.Init();
        s.Start(1.0f);
        ASSERT_GT(RunUntil([&] { return s.c1_jump_state == 2; }, dt), 0);
        s.Stop();
        EXPECT_EQ(s.state, TSwing::ROCKING);  // a hero is in the air
        int n = RunUntil(
            [&] {
                s.Stop();
                return s.state != TSwing::ROCKING;
            },
            dt);
        ASSERT_GT(n, 0);
        EXPECT_EQ(s.state, TSwing::STOPPING);
        EXPECT_EQ(s.c1_jump_state, 0);
        EXPECT_EQ(s.c2_jump_state, 0);
        EXPECT_FLOAT_EQ(s.dy, 0);
        ASSERT_GT(RunUntil([&] { return s.state == TSwing::REST; }, dt), 0);
        EXPECT_FLOAT_EQ(s.ly, s.ry);
        EXPECT_NEAR(s.ly, 463.5f, 0.5f);
    }
}

TEST_F(Seesaw, StopMidSwingWaitsForAnEnd) {
    s.ly = s.ry = 463;
    s.Start(1.0f);
    s.Update(1.0f);
    s.Stop();
    EXPECT_EQ(s.state, TSwing::ROCKING);
    EXPECT_FLOAT_EQ(s.dy, -1);
}

TEST_F(Seesaw, BlinkStartsAfterItsTimeAndEnds250msLater) {
    int at = s.c1_BlinkTime;
    gTime = at;
    for (int i = 0; i < 200; ++i) s.BlinkUpdate();
    EXPECT_EQ(s.c1_Blink, 0);
    gTime = at + 1;
    int tries = 0;
    while (s.c1_Blink == 0 && tries < 500) {
        s.BlinkUpdate();
        ++tries;
    }
    ASSERT_EQ(s.c1_Blink, 1);
    gTime = at + 250;
    s.BlinkUpdate();
    EXPECT_EQ(s.c1_Blink, 1);
    gTime = at + 251;
    s.BlinkUpdate();
    EXPECT_EQ(s.c1_Blink, 0);
    EXPECT_GE(s.c1_BlinkTime, gTime + 2000);
    EXPECT_LE(s.c1_BlinkTime, gTime + 3000);
}

}  // namespace
