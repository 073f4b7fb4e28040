// The game plays the same way every time: a shipped level, a fixed seed and
// 2,000 frames of scripted input on the fake clock end in one state, whose
// hash is stored here. Any change to what a frame does (the order of the
// physics step's passes, a draw of the random generator more or less, a
// box's rules) changes the hash.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "app/app_reset.h"
#include "driver/level_start.h"
#include "driver/fake_clock.h"
#include "framework/core/main_loop.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "platform/random.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"
#include "support/test_env.h"

namespace {

constexpr int kLevel = 3;
constexpr uint32_t kSeed = 2024;
constexpr int kFrames = 2000;

// The state after the run. A change that is meant to change how the game
// plays updates this value, and its commit says why the game now plays
// differently; a change that is not meant to must leave it alone.
// The input now shows one mouse button's change a frame, and the pointer's
// move after a button's change in the frame after: where the script presses
// both buttons in one frame (frames 260, 940 and 1620) the right one goes
// down a frame later, the two are let go in two frames, and the script's
// moves of the two frames after the press are taken together with those
// releases, which it makes at the middle of the screen: the claw misses two
// of its nudges there.
// The game no longer puts the hidden pointer back at the middle every
// frame, only near the screen's edge, so the script's mouse moves from where
// the frame found it: in the level's first 95 frames, before the claw takes
// the mouse, its moves now count (at the middle, where the game did not put
// the pointer back, the script's reports used to stand still), and its moves
// to the left are 9 pixels, no longer 10 (a report at 391 came back through
// the 1024x768 screen's scale as 390).
constexpr uint64_t kStoredHash = 3840649941116630678ull;

// FNV-1a over the bytes given.
class THash {
public:
    template <class T>
    void Add(const T& v) {
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        for (unsigned char b : bytes) h_ = (h_ ^ b) * 1099511628211ull;
    }
    uint64_t Value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};

// Every box's particles where they stand, the score and the game's state.
uint64_t StateHash() {
    THash h;
    for (const TBlockPtr& b : gBlockList) {
        h.Add(b->class_);
        h.Add(b->bonus_class);
        for (const auto& p : {b->UpLeft, b->UpRight, b->DownLeft, b->DownRight, b->Center}) {
            h.Add(p ? p->x : -1.0f);
            h.Add(p ? p->y : -1.0f);
        }
    }
    h.Add(gPlayer->scores);
    h.Add(gPlayer->money);
    h.Add(gGame->Level);
    h.Add(gGame->Complete);
    h.Add(gGame->Over);
    h.Add(gGame->Paused);
    return h.Value();
}

// Frame f's input: the claw swings right and left across the field, a box
// drops every 40 frames and the colours swap every 170. The mouse moves 9
// pixels a frame from where the frame found it, and clicks there.
void Input(int f) {
    int x = 0, y = 0;
    InjectedPointerPlace(x, y);
    InjectMouseMove(x + ((f / 70) % 2 ? -9 : 9), y);
    if (f % 40 == 20) InjectMouseButton(1, true, x, y);
    if (f % 40 == 21) InjectMouseButton(1, false, x, y);
    if (f % 170 == 90) InjectMouseButton(2, true, x, y);
    if (f % 170 == 91) InjectMouseButton(2, false, x, y);
}

// One pass of the main loop, drawn or only updated: drawing reads the
// state and moves nothing the rules read.
void Frame(bool draw) {
    RunLoopHooks();
    FinishFrame(BeginFrame(draw), draw);
}

// The run undrawn, and drawn every 7th frame (every frame costs ten
// seconds and finds nothing more: any state a drawing moved would show).
class Determinism : public ::testing::TestWithParam<int> {};

TEST_P(Determinism, AShippedLevelEndsInTheStoredState) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    // Whatever an earlier test left (the frame rate aimed at, which decides
    // whether the dust puffs shed particles) must not change the run.
    ResetAllGlobals();
    TTempHome home;
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    TFakeClockScope clock;
    ASSERT_GE(OpenGameScreens(), kLevel) << "the display did not open, or the level is missing";
    gGame->GameMode = TGame::RELAXED;
    SeedRnd(kSeed);
    StartLevelScreen(kLevel, true);
    for (int f = 0; f < kFrames; ++f) {
        Input(f);
        Frame(GetParam() > 0 && f % GetParam() == 0);
    }
    ChangeDir(previous);
    EXPECT_FALSE(gBlockList.IsEmpty());
    EXPECT_EQ(StateHash(), kStoredHash) << "boxes " << gBlockList.Count() << ", score " << gPlayer->scores
                                        << ", complete " << gGame->Complete << ", over " << gGame->Over;
}

INSTANTIATE_TEST_SUITE_P(Drawing, Determinism, ::testing::Values(0, 7),
                         [](const auto& info) { return info.param ? "DrawnEvery7th" : "Undrawn"; });

}  // namespace
