// The pusher arm: rest place, the push after a wave box, the exact turning
// points, the pause.
#include <algorithm>

#include "framework/core/main_loop.h"
#include "puzzle/game/game.h"
#include "puzzle/world/pushers.h"
#include "puzzle/world/world.h"
#include "support/test_env.h"

namespace {

// Steps the pusher arm by hand, adding 18 to gTime and calling UpdatePusher(1) for each frame,
// then reads its x, State, Ready and segments. The fixture puts a new world, game and clock into
// the globals before creating the arm, because the arm's two segments are counted in gWorld's
// physics. Tests ask for a push by setting Ready and Time directly.
class PusherTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWorld_ = gWorld;
        savedGame_ = gGame;
        savedTime_ = gTime;
        gWorld = std::make_shared<TWorld>();
        gGame = std::make_shared<TGame>();
        gTime = 10000;
        SeedTestRandom();
        // Clearing the list first makes the new arm the one at index 0.
        TPusher::DeletePusher();
        TPusher::Create();
        pusher_ = gPusherList.ValueAtIndex(0);
    }
    void TearDown() override {
        // The arm goes while the world it was created in is still the current one.
        TPusher::DeletePusher();
        gWorld = savedWorld_;
        gGame = savedGame_;
        gTime = savedTime_;
    }
    std::shared_ptr<TWorld> savedWorld_;
    std::shared_ptr<TGame> savedGame_;
    int savedTime_ = 0;
    TPusherPtr pusher_;
};

TEST_F(PusherTest, RestsAtTheRightEdgeUntilMadeReady) {
    ASSERT_EQ(gPusherList.Count(), 1u);
    for (int i = 0; i < 200; ++i) {
        gTime += 18;
        TPusher::UpdatePusher(1);
    }
    EXPECT_EQ(pusher_->x, 0);
    EXPECT_EQ(pusher_->State, 0);
    auto segs = pusher_->Static.ToVector();
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_FLOAT_EQ(segs[0]->x1, 680);
    EXPECT_FLOAT_EQ(segs[0]->y1, 172);
    EXPECT_FLOAT_EQ(segs[0]->x2, 820);
    EXPECT_FLOAT_EQ(segs[1]->y1, 152);
    EXPECT_FLOAT_EQ(segs[1]->y2, 192);
    EXPECT_EQ(gWorld->Physics->Statics.Count(), 2u);
}

TEST_F(PusherTest, PushesOutExactlySixtyAndComesBackToRest) {
    // All seeds share one arm, so each round also relies on the previous one having ended at rest.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        SeedTestRandom(seed);
        pusher_->Ready = 1;
        pusher_->Time = gTime;
        const int readyAt = gTime;
        int startedAt = 0;
        float lowest = 0, highest = 0;
        bool reachedOut = false;
        // The cap turns a push that never finishes into a failed Ready check instead of a hang.
        for (int i = 0; i < 3000 && pusher_->Ready; ++i) {
            gTime += 18;
            TPusher::UpdatePusher(1);
            if (pusher_->State != 0 && startedAt == 0) startedAt = gTime;
            lowest = std::min(lowest, pusher_->x);
            highest = std::max(highest, pusher_->x);
            // An exact float comparison: stopping at -59.9 or overshooting to -60.1 would not
            // count.
            if (pusher_->x == -60) reachedOut = true;
            // A second wave box during the return only renews the request.
            if (pusher_->State == 2 && pusher_->Time == readyAt) pusher_->Time = gTime;
        }
        // With 18 ms frames, 29 frames give 522 and 30 give 540, so the start shows at 540.
        EXPECT_GT(startedAt - readyAt, 530);
        EXPECT_LE(startedAt - readyAt, 530 + 18);
        EXPECT_TRUE(reachedOut);
        EXPECT_EQ(lowest, -60);
        EXPECT_EQ(highest, 0);
        EXPECT_EQ(pusher_->x, 0);
        EXPECT_EQ(pusher_->State, 0);
        EXPECT_EQ(pusher_->Ready, 0);
        // The segments came back to their rest place with the arm.
        EXPECT_NEAR(pusher_->Static.ValueAtIndex(0)->x1, 680, 1e-3);
        // These 1800 ms outlast the 530 ms delay, so a request left pending would show.
        for (int i = 0; i < 100; ++i) {
            gTime += 18;
            TPusher::UpdatePusher(1);
        }
        EXPECT_EQ(pusher_->State, 0) << "no second push";
    }
}

TEST_F(PusherTest, StandsStillWhilePausedAndTheDelayRunsOn) {
    pusher_->Ready = 1;
    pusher_->Time = gTime;
    gGame->Paused = 1;
    for (int i = 0; i < 100; ++i) {
        gTime += 18;
        TPusher::UpdatePusher(1);
    }
    EXPECT_EQ(pusher_->State, 0);
    EXPECT_EQ(pusher_->x, 0);
    gGame->Paused = 0;
    gTime += 18;
    TPusher::UpdatePusher(1);  // the delay was over during the pause
    EXPECT_EQ(pusher_->State, 1);
}

}  // namespace
