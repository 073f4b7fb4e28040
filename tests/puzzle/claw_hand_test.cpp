// The claw in a player's hand, in the real game: however the mouse throws it
// about, the claw hangs under its connector the right way up, swung no
// further than its stops and a dead stop's overshoot let it, and keeps its
// box whole in its jaws.
// - A flick against a side wall (the claw rushed at its top speed, or in
//   quick strokes, into either limit, where it stops dead): the box's corners
//   keep their distances within what the engine leaves them at rest.
// - A waggle, the mouse shaken left and right as hard as a hand shakes it.
// - A claw found turned over (a restore, a damaged level) rights itself.
// - The claw moves as far as the hand moved the mouse: also when a quick
//   click comes in the middle of a sweep, after a flood of clicks no hand
//   makes, and with a device that reports where the pointer is (a tablet, a
//   virtual machine's or a remote desktop's pointer) on a full screen larger
//   than the game's.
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
#include "framework/core/mouse.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/window.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/player.h"
#include "shell/dialogs/options.h"
#include "support/device_events.h"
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

// The claw hangs the right way up: tilted no more than 45 degrees either way,
// and seen from the connector its left tip on the left of its right tip (a
// claw whose tips crossed over is turned, whatever its tilt).
constexpr float kUprightTilt = 45;
// Its swing stops at 30 degrees either way. A dead stop at full speed or a
// hand turning back carries it a little further: at most 2.9 degrees in the
// flicks and waggles here (up to 32.9); a stop at 40 lets it reach 39 to
// 41.6 there.
constexpr float kSwingHeld = 34;
bool Upright(const THandle& claw, float* tilt = nullptr) {
    float a = 180, mx, my;
    claw.Pose(a, mx, my);
    if (tilt) *tilt = a;
    const TPhysEngine_Particle &c = *claw.Connector, &l = *claw.LeftClaw, &r = *claw.RightClaw;
    const float order = (r.x - c.x) * (l.y - c.y) - (r.y - c.y) * (l.x - c.x);
    return std::fabs(a) <= kUprightTilt && order > 0;
}

// The real game on a level, headless on the fake clock, played as level
// select starts it until the claw holds its first box.
class ClawInPlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
        ResetAllGlobals();
        ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
        ASSERT_GE(OpenGameScreens(), 1) << "the display did not open";
    }
    void TearDown() override { ChangeDir(dir_); }

    void StartWithBox(int level) {
        gGame->GameMode = TGame::RELAXED;
        ASSERT_TRUE(StartLevelScreen(level, true)) << "level " << level;
        for (int f = 0; f < 400 && (gGame->PauseState != 0 || gGame->Paused != 0 || !gPlayer->box); ++f)
            LoopFrames(1, false);
        ASSERT_TRUE(gPlayer->box) << "no box in the claw once level " << level << " plays";
        ASSERT_TRUE(gPlayer->Handle && gPlayer->Handle->Connector && gPlayer->Handle->LeftClaw &&
                    gPlayer->Handle->RightClaw);
        box_ = gPlayer->box;
        ASSERT_TRUE(box_->UpLeft && box_->UpRight && box_->DownLeft && box_->DownRight);
    }
    const THandle& Claw() const { return *gPlayer->Handle; }

    TTempHome home_;
    std::string dir_ = CurrentDir();
    TFakeClockScope clock_;
    TBlockPtr box_;
};

struct TFlick {
    const char* name;
    const char* file;  // of its picture
    int step;   // mouse pixels per stroke (negative: to the left)
    int every;  // frames between strokes
    int strokes;
};

class ClawFlick : public ClawInPlay, public ::testing::WithParamInterface<TFlick> {};

TEST_P(ClawFlick, TheHeldBoxKeepsItsShapeAtTheWall) {
    const TFlick flick = GetParam();
    StartWithBox(1);
    if (HasFatalFailure()) return;
    const TBlockPtr box = box_;

    // At rest in the claw: what the relaxation leaves of the box's shape.
    float atRest = 0;
    for (int f = 0; f < 60; ++f) {
        MoveMouseBy(0);
        LoopFrames(1, false);
        atRest = std::max(atRest, ShapeError(*box));
    }
    float pile = 0;
    for (const TBlockPtr& b : gBlockList)
        if (b != box) pile = std::max(pile, ShapeError(*b));

    // The flick, then the claw left where it stopped.
    float worst = 0, steepest = 0;
    int turned = 0;
    const THandle& claw = Claw();
    float farthest = claw.Connector->x;  // towards the wall
    const float limit = static_cast<float>(flick.step < 0 ? gPlayer->MinX : gPlayer->MaxX);
    int atWall = -1;  // the frame the claw stopped at the wall
    CreateDir(ArtefactPath("player_view"), true);
    for (int f = 0; f < flick.strokes * flick.every + 90; ++f) {
        const bool stroke = f < flick.strokes * flick.every && f % flick.every == 0;
        MoveMouseBy(stroke ? flick.step : 0);
        // The claw a few frames after it hit the wall, as the player sees it.
        if (atWall >= 0 && f == atWall + 4)
            EXPECT_TRUE(SaveLoopFrame(std::string("player_view/claw_flick_") + flick.file + ".png"));
        else
            LoopFrames(1, false);
        if (atWall < 0 && std::fabs(claw.Connector->x - limit) <= static_cast<float>(gPlayer->maxSpeed)) atWall = f;
        ASSERT_EQ(gPlayer->box, box) << "the box left the claw";
        worst = std::max(worst, ShapeError(*box));
        farthest = flick.step < 0 ? std::min(farthest, claw.Connector->x) : std::max(farthest, claw.Connector->x);
        float tilt = 0;
        if (!Upright(claw, &tilt)) ++turned;
        steepest = std::max(steepest, std::fabs(tilt));
    }
    EXPECT_LE(std::fabs(farthest - limit), static_cast<float>(gPlayer->maxSpeed))
        << flick.name << ": the claw never reached the wall";
    EXPECT_LE(worst, atRest + pile) << flick.name << ": the box bent; in the claw at rest it keeps within " << atRest
                                    << ", the boxes at rest on the pile within " << pile;
    EXPECT_EQ(turned, 0) << flick.name << ": the claw turned over for " << turned << " frames, tilting up to "
                         << steepest << " degrees";
    EXPECT_LE(steepest, kSwingHeld) << flick.name << ": the claw swung past its stop, to " << steepest << " degrees";
}

INSTANTIATE_TEST_SUITE_P(Walls, ClawFlick,
                         ::testing::Values(TFlick{"top speed to the left", "top_speed_left", -70, 1, 30},
                                           TFlick{"top speed to the right", "top_speed_right", 70, 1, 30},
                                           TFlick{"strokes to the left", "strokes_left", -20, 2, 15},
                                           TFlick{"strokes to the right", "strokes_right", 20, 2, 15}),
                         [](const ::testing::TestParamInfo<TFlick>& i) { return std::string(i.param.file); });

// A hand shaking the mouse: a step of `step` pixels every 20 ms, turning back
// every quarter of a second, for five seconds of the game's own frames; the
// steps that fall within a frame arrive in it as separate motions.
struct TWaggle {
    const char* name;
    int level;
    int step;
    const char* picture;  // of the claw after it, or none
};

class ClawWaggle : public ClawInPlay, public ::testing::WithParamInterface<TWaggle> {};

TEST_P(ClawWaggle, TheClawStaysUprightWithItsBoxInItsJaws) {
    const TWaggle waggle = GetParam();
    StartWithBox(waggle.level);
    if (HasFatalFailure()) return;
    const THandle& claw = Claw();
    const uint32_t start = clock_->Millis();
    int steps = 0, frames = 0, turned = 0, firstTurned = -1;
    float steepest = 0;
    while (clock_->Millis() - start < 5000) {
        for (; steps <= static_cast<int>(clock_->Millis() - start) / 20; ++steps)
            MoveMouseBy((steps * 20 / 250) % 2 ? -waggle.step : waggle.step);
        LoopFrames(1, false);
        ++frames;
        ASSERT_EQ(gPlayer->box, box_) << waggle.name << ": the box left the claw at frame " << frames;
        float tilt = 0;
        if (!Upright(claw, &tilt)) {
            ++turned;
            if (firstTurned < 0) firstTurned = frames;
        }
        steepest = std::max(steepest, std::fabs(tilt));
    }
    EXPECT_EQ(turned, 0) << waggle.name << ": the claw was turned over for " << turned << " of " << frames
                         << " frames from frame " << firstTurned << ", tilting up to " << steepest << " degrees";
    EXPECT_LE(steepest, kSwingHeld) << waggle.name << ": the claw swung past its stop, to " << steepest << " degrees";
    if (waggle.picture) {
        CreateDir(ArtefactPath("player_view"), true);
        EXPECT_TRUE(SaveLoopFrame(std::string("player_view/") + waggle.picture));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hands, ClawWaggle,
    ::testing::Values(TWaggle{"hard waggle on level 1", 1, 60, "claw_after_waggle.png"},
                      TWaggle{"gentle waggle on level 1", 1, 30, nullptr},
                      TWaggle{"hard waggle on snow level 59", 59, 60, nullptr}),
    [](const ::testing::TestParamInfo<TWaggle>& i) {
        return "level" + std::to_string(i.param.level) + "_step" + std::to_string(i.param.step);
    });

// A claw found turned over, as a restore or a damaged level could leave it,
// hangs the right way up again within a few frames and stays so, still
// holding its box.
TEST_F(ClawInPlay, ATurnedClawRightsItself) {
    StartWithBox(1);
    if (HasFatalFailure()) return;
    THandle& claw = *gPlayer->Handle;
    struct TTurn {
        const char* name;
        bool crossed;  // the tips changed sides; else the claw swung over the top
    };
    for (const TTurn turn : {TTurn{"tips crossed", true}, TTurn{"swung over the top", false}}) {
        TPhysEngine_Particle &c = *claw.Connector, &l = *claw.LeftClaw, &r = *claw.RightClaw;
        const float lx = l.x, ly = l.y, rx = r.x, ry = r.y;
        if (turn.crossed) {
            l.Position(rx, ry);
            r.Position(lx, ly);
        } else {
            l.Position(2 * c.x - lx, 2 * c.y - ly);
            r.Position(2 * c.x - rx, 2 * c.y - ry);
        }
        ASSERT_FALSE(Upright(claw)) << turn.name;
        int frames = 0;
        for (; frames < 10 && !Upright(claw); ++frames) {
            MoveMouseBy(0);
            LoopFrames(1, false);
        }
        EXPECT_TRUE(Upright(claw)) << turn.name << ": still turned after " << frames << " frames";
        int turned = 0;
        for (int f = 0; f < 60; ++f) {
            MoveMouseBy(0);
            LoopFrames(1, false);
            if (!Upright(claw)) ++turned;
        }
        EXPECT_EQ(turned, 0) << turn.name << ": turned over again for " << turned << " frames";
        EXPECT_EQ(gPlayer->box, box_) << turn.name << ": the box left the claw";
    }
}

// A hand sweeping the mouse 210 pixels to the right, 3 pixels every 2 ms,
// with a quick click (pressed and released in the same millisecond) in the
// middle of the sweep: the claw is moved by the whole sweep.
class ClawSweep : public ClawInPlay, public ::testing::WithParamInterface<int> {};

TEST_P(ClawSweep, TheClawMovesAsFarAsTheHandWhenAClickComesMidSweep) {
    const int button = GetParam();
    StartWithBox(1);
    if (HasFatalFailure()) return;
    // In a window of the game's own size, where a pixel of the hand's is
    // a pixel of the screen.
    TOptions::SetWindowed();
    constexpr int kSteps = 70, kStep = 3, kEvery = 2;
    int step = 0;
    float moved = 0;
    for (int frame = 0; frame < 20; ++frame) {
        for (; step < kSteps && step * kEvery <= frame * 18; ++step) {
            MoveMouseBy(kStep);
            if (step == kSteps / 2) {
                MouseButtonHere(button, true);
                MouseButtonHere(button, false);
            }
        }
        LoopFrames(1, false);
        moved += gMouse->dx;
    }
    EXPECT_EQ(moved, kSteps * kStep);
}

INSTANTIATE_TEST_SUITE_P(Clicks, ClawSweep, ::testing::Values(1, 2), [](const ::testing::TestParamInfo<int>& i) {
    return std::string(i.param == 1 ? "left" : "right");
});

// Thousands of right clicks at once (a stuck device, a script), then the
// hand moves the mouse 50 pixels: the claw has the move within three frames.
TEST_F(ClawInPlay, AFloodOfClicksHoldsTheHandBackThreeFramesAtMost) {
    StartWithBox(1);
    if (HasFatalFailure()) return;
    for (const int clicks : {2000, 50000}) {
        SCOPED_TRACE(std::to_string(clicks) + " clicks");
        for (int i = 0; i < clicks; ++i) {
            MouseButtonHere(2, true);
            MouseButtonHere(2, false);
            // The main loop's hooks take the system's queue between frames.
            if (i % 10000 == 9999) {
                EXPECT_EQ(AppSuspended(), 0);
            }
        }
        MoveMouseBy(50);
        float moved = 0;
        int frames = 0;
        for (; frames < 40 && moved < 50; ++frames) {
            LoopFrames(1, false);
            moved += gMouse->dx;
        }
        EXPECT_EQ(moved, 50);
        EXPECT_LE(frames, 3);
        LoopFrames(5, false);
    }
}

// A device that reports where the pointer is, in the window's own pixels on
// a full screen larger than the game's: put down at the left, then drawn 250
// window pixels to the right, 10 every 20 ms, its reports telling no
// movement or movement of its own units. The claw is moved as far as the
// device moved on the game's screen, and no further.
class ClawOnAPlacePointer : public ClawInPlay, public ::testing::WithParamInterface<int> {};

TEST_P(ClawOnAPlacePointer, TheClawMovesAsFarAsTheDevice) {
    const int told = GetParam();  // the movement each report tells
    StartWithBox(1);
    if (HasFatalFailure()) return;
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(GetWindowClientRect(x, y, w, h));
    ASSERT_GT(w, 800) << "the game is shown scaled on a larger screen";
    const float scale = static_cast<float>(w) / 800;
    PushPointerAt(200, 500, told, -told);
    LoopFrames(10, false);
    float moved = 0;
    for (int step = 1, frame = 0; frame < 35; ++frame) {
        for (; step <= 25 && (step - 1) * 20 <= frame * 18; ++step) PushPointerAt(200 + 10 * step, 500, told, -told);
        LoopFrames(1, false);
        moved += gMouse->dx;
    }
    const int shown = static_cast<int>(450 / scale) - static_cast<int>(200 / scale);
    EXPECT_EQ(moved, shown);
}

// A device that reports where it is, drawn 200 screen pixels along the
// middle row, 5 a frame, across the middle of the screen and on either side
// of it, either way, in a window of the game's own size and on a full
// screen larger than the game's: the claw is moved as far as the device
// moved, the way it moved, as a mouse moved as far moves it.
class ClawStrokeAcrossTheMiddle : public ClawInPlay, public ::testing::WithParamInterface<bool> {};

TEST_P(ClawStrokeAcrossTheMiddle, TheClawMovesAsFarAsTheDeviceAndTheWayItMoved) {
    StartWithBox(1);
    if (HasFatalFailure()) return;
    if (GetParam()) TOptions::SetWindowed();
    const auto at = [](int x) {
        int wx = 0, wy = 0;
        PlatformLogicalToWindow(static_cast<float>(x), 300, &wx, &wy);
        PushPointerAt(wx, wy, 0, 0);
    };
    for (const auto& stroke : {std::pair<int, int>{300, 500}, {500, 300}, {590, 390}, {210, 410}}) {
        SCOPED_TRACE("from " + std::to_string(stroke.first) + " to " + std::to_string(stroke.second));
        at(stroke.first);
        LoopFrames(10, false);
        const float before = Claw().Connector->x;
        const int step = stroke.first < stroke.second ? 5 : -5;
        float moved = 0;
        for (int x = stroke.first + step; x != stroke.second + step; x += step) {
            at(x);
            LoopFrames(1, false);
            moved += gMouse->dx;
        }
        LoopFrames(10, false);
        EXPECT_NEAR(moved, stroke.second - stroke.first, 1);
        EXPECT_GT((Claw().Connector->x - before) * step, 100) << "the claw went the way the device went";
        // Back to the middle for the next stroke, as a mouse.
        for (int f = 0; f < 60; ++f) {
            const float middle = (gPlayer->MinX + gPlayer->MaxX) / 2.0f;
            MoveMouseBy(std::clamp(static_cast<int>(middle - Claw().Connector->x), -5, 5));
            LoopFrames(1, false);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, ClawStrokeAcrossTheMiddle, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Window" : "FullScreen");
                         });

INSTANTIATE_TEST_SUITE_P(Reports, ClawOnAPlacePointer, ::testing::Values(0, 3), [](const ::testing::TestParamInfo<int>& i) {
    return i.param ? std::string("OddMovement") : std::string("NoMovement");
});

}  // namespace
