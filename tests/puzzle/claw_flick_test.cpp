// A box in the claw keeps its shape however hard the player flicks the claw
// against a side wall: in the real level 1, the claw rushed at its top speed
// (and in quick strokes of the mouse) into either limit, where it stops dead.
// The box's corners keep their distances within what the engine leaves them
// at rest, and the claw does not turn over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "app/app_reset.h"
#include "driver/fake_clock.h"
#include "driver/level_start.h"
#include "framework/core/main_loop.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/player.h"
#include "support/frame_steps.h"
#include "support/test_env.h"

namespace {

// How far a box is out of shape: the largest difference, in pixels, between
// the distance of two of its corners and the length of the link between them.
float ShapeError(const TBlock& box) {
    const std::set<const TPhysEngine_Particle*> corners{box.UpLeft.get(), box.UpRight.get(), box.DownLeft.get(),
                                                        box.DownRight.get()};
    float worst = 0;
    for (const TPhysEngine_Constraint* c = box.Group ? box.Group->frstc.get() : nullptr; c; c = c->nxt.get())
        if (corners.count(c->p1.get()) && corners.count(c->p2.get()))
            worst = std::max(worst, std::fabs(std::hypot(c->p1->x - c->p2->x, c->p1->y - c->p2->y) - c->length));
    return worst;
}

struct TFlick {
    const char* name;
    const char* file;  // of its picture
    int step;   // mouse pixels per stroke (negative: to the left)
    int every;  // frames between strokes
    int strokes;
};

class ClawFlick : public ::testing::TestWithParam<TFlick> {};

TEST_P(ClawFlick, TheHeldBoxKeepsItsShapeAtTheWall) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    const TFlick flick = GetParam();
    ResetAllGlobals();
    TTempHome home;
    struct TBackTo {
        std::string dir;
        ~TBackTo() { ChangeDir(dir); }
    } back{CurrentDir()};
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    TFakeClockScope clock;
    ASSERT_GE(OpenGameScreens(), 1) << "the display did not open";
    gGame->GameMode = TGame::RELAXED;
    ASSERT_TRUE(StartLevelScreen(1, true));
    for (int f = 0; f < 400 && (gGame->PauseState != 0 || gGame->Paused != 0 || !gPlayer->box); ++f)
        LoopFrames(1, false);
    ASSERT_TRUE(gPlayer->box) << "no box in the claw once the level plays";
    const TBlockPtr box = gPlayer->box;
    ASSERT_TRUE(box->UpLeft && box->UpRight && box->DownLeft && box->DownRight);

    // At rest in the claw: what the relaxation leaves of the box's shape.
    float atRest = 0;
    for (int f = 0; f < 60; ++f) {
        InjectMouseMove(400, 300);
        LoopFrames(1, false);
        atRest = std::max(atRest, ShapeError(*box));
    }
    float pile = 0;
    for (const TBlockPtr& b : gBlockList)
        if (b != box) pile = std::max(pile, ShapeError(*b));

    // The flick, then the claw left where it stopped.
    float worst = 0, steepest = 0;
    int turned = 0;
    const THandle& claw = *gPlayer->Handle;
    float farthest = claw.Connector->x;  // towards the wall
    const float limit = static_cast<float>(flick.step < 0 ? gPlayer->MinX : gPlayer->MaxX);
    int atWall = -1;  // the frame the claw stopped at the wall
    CreateDir(ArtefactPath("player_view"), true);
    for (int f = 0; f < flick.strokes * flick.every + 90; ++f) {
        const bool stroke = f < flick.strokes * flick.every && f % flick.every == 0;
        InjectMouseMove(400 + (stroke ? flick.step : 0), 300);
        // The claw a few frames after it hit the wall, as the player sees it.
        if (atWall >= 0 && f == atWall + 4)
            EXPECT_TRUE(SaveLoopFrame(std::string("player_view/claw_flick_") + flick.file + ".png"));
        else
            LoopFrames(1, false);
        if (atWall < 0 && std::fabs(claw.Connector->x - limit) <= static_cast<float>(gPlayer->maxSpeed)) atWall = f;
        ASSERT_EQ(gPlayer->box, box) << "the box left the claw";
        worst = std::max(worst, ShapeError(*box));
        farthest = flick.step < 0 ? std::min(farthest, claw.Connector->x) : std::max(farthest, claw.Connector->x);
        if (claw.LeftClaw->x > claw.RightClaw->x) ++turned;
        float tilt, mx, my;
        if (claw.Pose(tilt, mx, my)) steepest = std::max(steepest, std::fabs(tilt));
    }
    EXPECT_LE(std::fabs(farthest - limit), static_cast<float>(gPlayer->maxSpeed))
        << flick.name << ": the claw never reached the wall";
    EXPECT_LE(worst, atRest + pile) << flick.name << ": the box bent; in the claw at rest it keeps within " << atRest
                                    << ", the boxes at rest on the pile within " << pile;
    EXPECT_EQ(turned, 0) << flick.name << ": the claw turned over for " << turned << " frames, tilting up to "
                         << steepest << " degrees";
}

INSTANTIATE_TEST_SUITE_P(Walls, ClawFlick,
                         ::testing::Values(TFlick{"top speed to the left", "top_speed_left", -70, 1, 30},
                                           TFlick{"top speed to the right", "top_speed_right", 70, 1, 30},
                                           TFlick{"strokes to the left", "strokes_left", -20, 2, 15},
                                           TFlick{"strokes to the right", "strokes_right", 20, 2, 15}),
                         [](const ::testing::TestParamInfo<TFlick>& i) { return std::string(i.param.file); });

}  // namespace
