// The moving floor: its file and exact segment matching, its course in both
// game modes, the slow-down after removals, pauses and dust.
#include "framework/core/main_loop.h"
#include "platform/stream.h"
#include "puzzle/game/game.h"
#include "puzzle/physics/phys_engine.h"
#include "puzzle/world/floors.h"
#include "support/puzzle_harness.h"

namespace {

class FloorTest : public ::testing::Test {
protected:
    TPuzzleHarness h;
};

TEST_F(FloorTest, ElementsAttachOnlyExactlyEqualSegments) {
    TPhysEngine e;
    auto a = TPhysEngine_Static::Create(200, 500.25f, 400, 500.25f, 0.1f, 1, 1, &e);
    auto twin = TPhysEngine_Static::Create(200, 500.25f, 400, 500.25f, 0.1f, 1, 1, &e);
    auto wall = TPhysEngine_Static::Create(200, 300, 200, 500.25f, 0.1f, 1, 1, &e);
    TFloorPtr f = TFloor::Load(TextStream("<floor dy=\"-0.1\">\n"
                                    "<element x1=\"200\" y1=\"500.25\" x2=\"400\" y2=\"500.25\" friction=\"1\"/>\n"
                                    "<element x1=\"200\" y1=\"300\" x2=\"200\" y2=\"500.26\"/>\n"
                                    "<element x1=\"9\" y1=\"9\" x2=\"9\" y2=\"9\"/>\n"
                                    "<decor/>\n"
                                    "<element x1=\"200\" y1=\"300\" x2=\"200\" y2=\"500.25\"/>\n"),
                               &e);
    ASSERT_TRUE(f);
    EXPECT_FLOAT_EQ(f->dy, -0.1f);
    EXPECT_FLOAT_EQ(f->_dy, -0.1f);
    // Both equal segments; not the wall, off in its last decimal place, nor
    // the one listed after the reading stopped.
    EXPECT_EQ(f->Static.ToVector(), (std::vector<TPhysStaticPtr>{a, twin}));
    f->Move(0, -2);
    EXPECT_FLOAT_EQ(a->y1, 498.25f);
    EXPECT_FLOAT_EQ(wall->y2, 500.25f);
}

TEST_F(FloorTest, BadFilesGiveNoFloor) {
    TPhysEngine e;
    EXPECT_FALSE(TFloor::Load(TStreamPtr(), &e));
    EXPECT_FALSE(TFloor::Load(TextStream("<floors dy=\"-1\">\n"), &e));
    EXPECT_FALSE(TFloor::Load(TextStream(""), &e));
    EXPECT_FALSE(TFloor::Load(std::string("no/such/level_floor.xml")));
    // A floor with an element cut short still loads, with what it could read.
    TFloorPtr f = TFloor::Load(TextStream("<floor dy=\"-0.5\">\n<element x1=\"1\" y1"), &e);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Static.IsEmpty());
}

// y of the floor after each of the first `frames` updates at dt 1, one
// frame every 18 ms; removal at the frames listed.
std::vector<float> Course(TFloor& f, int frames, const std::vector<int>& removals) {
    std::vector<float> ys;
    for (int i = 1; i <= frames; ++i) {
        for (int r : removals)
            if (r == i) f.SlowDown(0, 0.03f);
        f.Update(1);
        ys.push_back(f.y);
        gTime += 18;  // one frame
    }
    return ys;
}

TEST_F(FloorTest, RisesAtItsModesSpeedAndResumesAfterASlowDown) {
    struct Case {
        int mode;
        float rise;
    } cases[] = {{TGame::NORMAL, 0.1f}, {TGame::RELAXED, 0.2f}};
    for (const auto& c : cases) {
        gGame->GameMode = c.mode;
        TPhysEngine e;
        TFloorPtr f = TFloor::Load(TextStream("<floor dy=\"-0.1\">\n"), &e);
        ASSERT_TRUE(f);
        // Removal at frame 11: sinks at 0.03 for 1000 ms (56 frames of 18
        // ms), then rises again; a second removal at frame 40 restarts the second.
        const std::vector<float> ys = Course(*f, 160, {11, 40});
        EXPECT_NEAR(ys[9], -10 * c.rise, 1e-4f) << c.mode;
        EXPECT_NEAR(ys[10] - ys[9], 0.03f, 1e-5f);
        EXPECT_NEAR(ys[39] - ys[38], 0.03f, 1e-5f);
        // The second slow-down began at frame 40 (gTime after 39 frames) and
        // ends at the first update at least 1000 ms later: frame 96.
        EXPECT_NEAR(ys[94] - ys[93], 0.03f, 1e-5f) << c.mode;
        EXPECT_NEAR(ys[95] - ys[94], -c.rise, 1e-5f) << c.mode;
        EXPECT_EQ(f->Slow, 0);
        EXPECT_FLOAT_EQ(f->dy, -c.rise);
        // At the start and when it resumes; the restarted slow-down ends once.
        EXPECT_EQ(h.Played("SOUND_FLOOR"), 2) << c.mode;
        h.ClearRecords();
    }
}

TEST_F(FloorTest, SlowDownKeepsAFasterSinkAndTakesTheLargerSpeed) {
    TFloorPtr f = TFloor::Create(0, 0.5f);
    f->SlowDown(0, 0.05f);
    EXPECT_FLOAT_EQ(f->dy, 0.5f);
    TFloorPtr g = TFloor::Create(0, -0.2f);
    g->SlowDown(0, 0.05f);
    EXPECT_FLOAT_EQ(g->dy, 0.05f);
    g->SlowDown(0, 0.03f);
    EXPECT_FLOAT_EQ(g->dy, 0.05f);
    EXPECT_EQ(g->SlowStartTime, gTime);
}

TEST_F(FloorTest, StandsStillWhilePausedAndEndsAnExpiredSlowDownAfter) {
    TFloorPtr f = TFloor::Create(0, -0.1f);
    f->SlowDown(0, 0.03f);
    gGame->Paused = 1;
    for (int i = 0; i < 100; ++i) {
        f->Update(1);
        gTime += 18;
    }
    EXPECT_EQ(f->y, 0);
    EXPECT_EQ(f->Slow, 1);
    EXPECT_EQ(f->sound, 0);
    gGame->Paused = 0;
    f->Update(1);
    EXPECT_EQ(f->Slow, 0);
    EXPECT_EQ(f->sound, 1);
    EXPECT_FLOAT_EQ(f->y, -0.1f);
}

}  // namespace
