// The puzzle test bench itself: scripted draws, the clock and the records.
#include <gtest/gtest.h>

#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "shell/audio/sound_manager.h"
#include "support/puzzle_harness.h"

// Checks the harness through the global functions it stands behind: random draws, the clock,
// sounds and effect ids. Each test builds its own harness, and the last one checks what remains
// after its destructor has run.
TEST(PuzzleHarness, ScriptedDrawsComeFirstInOrderAndAreClampedIntoTheirRange) {
    TPuzzleHarness h;
    h.ScriptRand({3, 99, -5});
    EXPECT_EQ(Rand(1, 4), 3);
    EXPECT_EQ(Rand(300, 400), 300);  // 99 lies below the range: clamped up
    EXPECT_EQ(Rand(-2, 2), -2);
    // The misfits are 99, raised to 300, and -5, raised to -2; 3 fitted.
    EXPECT_EQ(h.RandMisfits(), 2);
    EXPECT_EQ(h.ScriptLeft(), 0);
    const int free = Rand(10, 12);
    EXPECT_GE(free, 10);
    EXPECT_LE(free, 12);
    // The free draw is recorded too: three scripted plus one.
    ASSERT_EQ(h.RandRanges().size(), 4u);
    EXPECT_EQ(h.RandRanges()[1], std::make_pair(300, 400));
}

TEST(PuzzleHarness, ClockSoundsAndEffectIdsAreRecorded) {
    TPuzzleHarness h;
    EXPECT_EQ(gTime, TPuzzleHarness::kStart);
    h.Advance(250);
    EXPECT_EQ(gTime, TPuzzleHarness::kStart + 250);
    EXPECT_EQ(CurrentMillis(), static_cast<uint32_t>(TPuzzleHarness::kStart + 250));

    PlaySound("SOUND_CHEST", 0, 1);
    PlaySound("sound_chest");
    StopSound("SOUND_REDLINE_WARNING");
    // The lower-case call counts as well, so names match regardless of case.
    EXPECT_EQ(h.Played("SOUND_CHEST"), 2);
    EXPECT_EQ(h.Stopped("SOUND_REDLINE_WARNING"), 1);
    EXPECT_EQ(h.Sounds()[0].allowDuplicate, 1);

    TEffectPtr coins = gResManager->GetEffect("EFFECT_COINS");
    // Skipping this late keeps the clock and sound checks running without the data.
    if (!coins) GTEST_SKIP() << "no generated program folder";
    TList<TEmitter> list;
    list.AddLast(TEmitter::Create(10, 20, coins));
    list.AddLast(TEmitter::Create(10, 20, gResManager->GetEffect("EFFECT_GEMS")));
    EXPECT_EQ(h.EmitterIds(list), (std::vector<std::string>{"EFFECT_COINS", "EFFECT_GEMS"}));
}

TEST(PuzzleHarness, SeamsAreUndoneWhenItGoes) {
    { TPuzzleHarness h; }
    EXPECT_FALSE(gSoundTap);
    // Equal seeds must give equal draws again, which a leftover script or override could break.
    SeedRnd(7);
    const int a = Rand(0, 1000000);
    SeedRnd(7);
    EXPECT_EQ(Rand(0, 1000000), a);
}
