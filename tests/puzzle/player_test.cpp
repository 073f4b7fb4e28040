// The player controller over a small walled floor: the claw's speed and
// limits, the return to the middle, drops and new boxes, the colour swap, the
// wave boxes, and a round reset while a box is held.
#include <cmath>

#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/player.h"
#include "puzzle/world/pushers.h"
#include "puzzle/world/world.h"
#include "shell/visuals/chain_lights.h"
#include "support/data_set.h"
#include "support/test_env.h"

namespace {

// A mouse moved by the test: nothing reads the system pointer.
class TScriptMouse : public TMouse {
public:
    // Counts the requests to recentre the pointer, so the tests can tell that steering the claw
    // asks for it and that switched-off input does not.
    int centred = 0;
    int Center() override {
        ++centred;
        return 0;
    }
};

// Each test runs on its own world, player, game and mouse, put into the engine's globals by SetUp
// and taken out again by TearDown. Tests advance time only through Frame, so waits are counted in
// frames of 18 ms.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves data_ null, and TearDown relies on that to know that no global was
        // replaced.
        if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no generated data set";
        data_ = std::make_unique<TDataSetScope>(LUMO_GAME_DIR);
        saved_ = {gWorld, gPlayer, gGame, gMouse, gTime};
        gWorld = std::make_shared<TWorld>();
        gPlayer = std::make_shared<TPlayer>();
        gGame = std::make_shared<TGame>();
        mouse_ = std::make_shared<TScriptMouse>();
        gMouse = mouse_;
        gTime = 100000;
        SeedTestRandom();
        TBlock::ClearBlocks();
        ASSERT_EQ(gWorld->LoadOld(FixturePath("world/pile_world.xml")), 1);
        handle_ = gPlayer->Handle;
        // A fatal failure in SetUp keeps the test body from running, so the tests use handle_ and
        // its Connector without checking them again.
        ASSERT_TRUE(handle_ && handle_->Connector);
    }
    void TearDown() override {
        // After a skip saved_ holds nothing, and restoring from it would overwrite the globals
        // with empty pointers.
        if (!data_) return;
        // The clean-up comes before the restore, while the globals still name this test's objects;
        // afterwards it would clear the saved world instead.
        TBlock::ClearBlocks();
        gWorld->Clear();
        TChainLights::Clear();
        gWorld = saved_.world;
        gPlayer = saved_.player;
        gGame = saved_.game;
        gMouse = saved_.mouse;
        gTime = saved_.time;
        data_.reset();
    }
    // One frame as the puzzle screen runs it: player, then world.
    void Frame(float mouseDx = 0, int left = 0, int right = 0) {
        // Time moves before the updates, so whatever they stamp with gTime still equals gTime when
        // Frame returns. The drop test compares ReleaseTime that way.
        gTime += 18;
        mouse_->dx = mouseDx;
        mouse_->Bt1Hit = left;
        mouse_->Bt2Hit = right;
        mouse_->Bt1Up = left ? 0 : 1;
        gPlayer->Update(1);
        gWorld->Update(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    float ClawX() const { return handle_->Connector->x; }

    struct Saved {
        std::shared_ptr<TWorld> world;
        std::shared_ptr<TPlayer> player;
        std::shared_ptr<TGame> game;
        std::shared_ptr<TMouse> mouse;
        int time;
    } saved_;
    std::unique_ptr<TDataSetScope> data_;
    // The same object as gMouse, kept under its own type so that tests can read centred.
    std::shared_ptr<TScriptMouse> mouse_;
    THandlePtr handle_;
};

TEST_F(PlayerTest, LoadHangsTheClawInTheMiddle) {
    EXPECT_FLOAT_EQ(ClawX(), 390);
    EXPECT_EQ(handle_->Connector->static_, 1);
    EXPECT_EQ(handle_->LeftCablePart->static_, 1);
    EXPECT_EQ(handle_->RightCablePart->static_, 1);
    EXPECT_FLOAT_EQ(handle_->LeftCablePart->x, 200);
    EXPECT_FLOAT_EQ(handle_->LeftCablePart->y, 0);
    EXPECT_FLOAT_EQ(handle_->RightCablePart->x, ClawX());
    EXPECT_EQ(gPlayer->MinX, 238);
    EXPECT_EQ(gPlayer->MaxX, 540);
}

TEST_F(PlayerTest, TheClawNeverPassesItsLimits) {
    struct Case {
        const char* name;
        float dx;
    } cases[] = {{"hard right", 400}, {"hard left", -400}, {"gentle right", 12}, {"gentle left", -12}};
    // The cases share one world, so each starts where the one before ended: only the first leaves
    // from the middle, and the others must cross the whole range.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 120; ++i) {
            Frame(c.dx);
            ASSERT_GE(ClawX(), 238);
            ASSERT_LE(ClawX(), 540);
            ASSERT_LE(std::fabs(gPlayer->speed), 14);
        }
        // The tolerance of 15 leaves room for one last step at the top speed of 14.
        EXPECT_NEAR(ClawX(), c.dx > 0 ? 540 : 238, 15) << "the claw went all the way";
        EXPECT_NEAR(handle_->RightCablePart->x, ClawX(), 0.01) << "the cable's end follows the claw";
    }
    EXPECT_GT(mouse_->centred, 0);
}

// A frame without mouse movement divides the speed by 1.6: 14 becomes 8.75, then 5.46875.
TEST_F(PlayerTest, StillMouseSlowsTheClawByOneAndSixTenths) {
    Frame(70);  // 70 / 5 = 14
    EXPECT_FLOAT_EQ(gPlayer->speed, 14);
    Frame();
    EXPECT_FLOAT_EQ(gPlayer->speed, 8.75f);
    Frame();
    EXPECT_FLOAT_EQ(gPlayer->speed, 5.46875f);
}

TEST_F(PlayerTest, WithoutInputTheClawReturnsToTheMiddle) {
    gPlayer->enabled = 0;
    gPlayer->enable_hover = 0;
    handle_->Translate(10, 0);  // at 400, standing
    // The second value is the first one slowed by 1.6, as with a still mouse. The speeds add up to
    // -7.875 of the 10 to cover, yet the claw must stand exactly on 390 afterwards, so the last
    // 2.125 is closed without showing as speed.
    const float expected[] = {-3, -1.875f, -3, 0, 0};
    for (float s : expected) {
        Frame();
        EXPECT_FLOAT_EQ(gPlayer->speed, s);
    }
    EXPECT_FLOAT_EQ(ClawX(), 390);
    EXPECT_EQ(mouse_->centred, 0) << "the pointer is left alone while input is off";

    // From the far right it comes all the way back.
    gPlayer->enabled = 1;
    for (int i = 0; i < 40; ++i) Frame(400);
    gPlayer->enabled = 0;
    // About 150 units lie between the right limit and the middle. Even at 1.875 a frame that takes
    // some 80 frames, so 200 leave a wide margin.
    for (int i = 0; i < 200; ++i) Frame(400);  // the mouse is ignored now
    EXPECT_FLOAT_EQ(ClawX(), 390);
}

TEST_F(PlayerTest, AClickDropsTheBoxOntoTheFloorAndANewOneFollows) {
    gPlayer->Init();
    ASSERT_TRUE(gPlayer->box);
    auto first = gPlayer->box;
    EXPECT_EQ(gPlayer->respawned, 1);
    EXPECT_EQ(handle_->ElectroBlock, first);
    EXPECT_EQ(first->Center->static_, 1);
    Frames(10);
    // The box hangs 80 below the tips.
    const auto& L = *handle_->LeftClaw;
    const auto& R = *handle_->RightClaw;
    // Measured from the midpoint of both tips, so a slight tilt of the claw does not matter.
    EXPECT_NEAR(first->Center->y, (L.y + R.y) / 2 + 80, 1);

    Frames(30);  // past the 600 ms since Load
    Frame(0, 1);
    EXPECT_FALSE(gPlayer->box);
    EXPECT_EQ(first->Released, 1);
    EXPECT_EQ(first->Group->Released, 1);
    EXPECT_EQ(first->Blur, 1);
    EXPECT_FLOAT_EQ(first->BlurAlpha, 0.7f);
    EXPECT_EQ(first->ReleaseTime, gTime);
    // While held, the centre is pinned; unpinning it is what lets gravity take the box.
    EXPECT_EQ(first->Center->static_, 0);
    const int droppedAt = gTime;

    // A new box 500 ms later, not before.
    while (gTime + 18 <= droppedAt + 500) {
        Frame();
        ASSERT_FALSE(gPlayer->box) << "at " << gTime - droppedAt << " ms";
    }
    // The loop stops at 486 ms, 27 frames after the drop; this frame reaches 504 ms, the first one
    // past 500.
    Frame();
    ASSERT_TRUE(gPlayer->box);
    EXPECT_NE(gPlayer->box, first);

    // The dropped box lands on the floor (y 560, 8 thick) and stays there.
    Frames(400);
    EXPECT_GT(first->Center->y, 500);
    EXPECT_LT(first->Center->y, 552);
    // The physics keeps velocity as the difference between the current and the previous position,
    // so this is the fall per step.
    EXPECT_NEAR(first->Center->y - first->Center->oy, 0, 0.5) << "at rest";
}

// A new box arrives about 500 ms after a drop, but a click counts only after 600 ms. In between, a
// box is held and the click must leave it there.
TEST_F(PlayerTest, AClickSoonAfterADropIsIgnored) {
    gPlayer->Init();
    Frames(40);
    Frame(0, 1);
    ASSERT_FALSE(gPlayer->box);
    Frames(29);  // 540 ms: a new box is held
    ASSERT_TRUE(gPlayer->box);
    Frame(0, 1);  // 558 ms after the drop
    EXPECT_TRUE(gPlayer->box);
    Frames(3);
    Frame(0, 1);  // 630 ms
    EXPECT_FALSE(gPlayer->box);
}

TEST_F(PlayerTest, RightClickSwapsTheHeldColourAndTheDropUsesASlot) {
    struct Case {
        const char* name;
        bool swap;
        int heldAfterSwap, lamp, current, next;  // next -1: freshly drawn
        int followingBox;
    } cases[] = {
        // Dropping the current colour: the next colour comes, a fresh next is drawn.
        {"drop current", false, 1, 2, 0, 2, 2},
        // Dropping the swapped-in next colour: the current colour comes back.
        {"drop next", true, 2, 1, 1, 0, 1},
    };
    // A swap changes the held box and the lamp, while the two slots keep 1 and 2. The drop then
    // empties the slot of the colour that fell: dropping 2 leaves current 1 and next 0, so the
    // following box is 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBlock::ClearBlocks();
        gPlayer->box = nullptr;
        gPlayer->respawned = 0;
        gPlayer->CurrentBlockClass = 1;
        gPlayer->NextBlockClass = 2;
        gPlayer->Init();
        ASSERT_TRUE(gPlayer->box);
        // The reserved next colour wins for the new box, and becomes current.
        gPlayer->box->class_ = gPlayer->box->Group->class_ = 1;
        gPlayer->CurrentBlockClass = 1;
        gPlayer->NextBlockClass = 2;
        // Backdated beyond the 500 and 600 ms waits, so neither can hold up the swap or the drop.
        gPlayer->time = gTime - 1000;
        if (c.swap) Frame(0, 0, 1);
        EXPECT_EQ(gPlayer->box->class_, c.heldAfterSwap);
        EXPECT_EQ(gPlayer->box->Group->class_, c.heldAfterSwap);
        if (c.swap) { EXPECT_EQ(handle_->Color, TBlock::ColorOfClass(c.lamp)); }
        // Called directly, so the slots can be read before any later frame fills them again.
        gPlayer->ReleaseBox(1);
        EXPECT_EQ(gPlayer->CurrentBlockClass, c.current);
        EXPECT_EQ(gPlayer->NextBlockClass, c.next);
        // 30 frames are 540 ms, just enough for the following box to appear.
        Frames(30);
        ASSERT_TRUE(gPlayer->box);
        EXPECT_EQ(gPlayer->box->class_, c.followingBox);
        EXPECT_EQ(gPlayer->CurrentBlockClass, c.followingBox);
        EXPECT_NE(gPlayer->NextBlockClass, 0) << "a fresh next colour";
        EXPECT_EQ(handle_->Color, TBlock::ColorOfClass(gPlayer->NextBlockClass));
    }
}

TEST_F(PlayerTest, RightClickWithoutABoxChangesNothing) {
    gPlayer->CurrentBlockClass = 3;
    gPlayer->NextBlockClass = 4;
    // The single frame below ends 18 ms later, far short of the 500 ms a new box needs.
    gPlayer->time = gTime;  // no new box yet
    Frame(0, 0, 1);
    EXPECT_FALSE(gPlayer->box);
    EXPECT_EQ(gPlayer->CurrentBlockClass, 3);
    EXPECT_EQ(gPlayer->NextBlockClass, 4);
}

TEST_F(PlayerTest, WaveBoxDropsAtTheUpperRightAndThePusherGoes) {
    gGame->GameType = 2;
    gGame->GenTime = 300;
    // The whole test lasts at most about 4600 frames, or 83 seconds, so this time is never
    // reached. With the claw empty, any block in the list must be the wave box.
    gPlayer->time = gTime + 1000000;  // keep the claw empty
    gGame->Paused = 1;
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(gPlayer->Generate, 0) << "nothing is announced while paused";
    EXPECT_EQ(gBlockList.Count(), 0u);

    gGame->Paused = 0;
    // The frame limit turns a box that never comes into a failed assertion instead of an endless
    // loop.
    int frames = 0;
    while (gBlockList.Count() == 0 && frames++ < 3000) Frame();
    ASSERT_EQ(gBlockList.Count(), 1u);
    auto wave = gBlockList.ValueAtIndex(0);
    EXPECT_EQ(wave->Released, 1);
    EXPECT_EQ(wave->Group->Released, 1);
    EXPECT_GE(wave->class_, 1);
    EXPECT_LE(wave->class_, 5);
    EXPECT_NEAR(wave->Center->x, 650, 2);
    EXPECT_NEAR(wave->Center->y, 22, 3);
    auto pusher = gPusherList.ValueAtIndex(0);
    EXPECT_EQ(pusher->Ready, 1);
    EXPECT_EQ(gPlayer->Generate, 0);

    float lowest = 0;
    // The pusher must swing out to -60 and be back at 0 by the time Ready clears; the lowest x is
    // recorded because the end position alone would not show the stroke.
    for (int i = 0; i < 1000 && pusher->Ready; ++i) {
        Frame();
        lowest = std::min(lowest, pusher->x);
    }
    EXPECT_EQ(lowest, -60);
    EXPECT_EQ(pusher->x, 0);
}

TEST_F(PlayerTest, RoundResetWhileABoxIsHeldNeitherCrashesNorLosesTheNextBox) {
    gPlayer->Init();
    ASSERT_TRUE(gPlayer->box);
    Frames(5);
    // What the puzzle screen's reset does: every box goes, the claw's
    // bookkeeping starts again.
    TBlock::ClearBlocks();
    // ClearBlocks runs while the player still holds its box, and box is deliberately not set to
    // null here: Init has to cope with the old pointer.
    gPlayer->respawned = 0;
    gPlayer->time = gTime;
    // With both slots at 0 no colour is reserved, unlike in the swap test, where the next box
    // takes the waiting one.
    gPlayer->CurrentBlockClass = gPlayer->NextBlockClass = 0;
    gPlayer->Init();
    Frames(40);
    ASSERT_TRUE(gPlayer->box);
    // A non-null box proves little after the reset, since it could be the removed one; membership
    // in the block list tells them apart.
    EXPECT_TRUE(gBlockList.FindLink(gPlayer->box)) << "the claw holds a live box";
    Frames(40);
    Frame(0, 1);
    EXPECT_FALSE(gPlayer->box);
}

}  // namespace
