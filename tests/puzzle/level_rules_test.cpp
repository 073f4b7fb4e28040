// The rules of a round that need no running level: the time limit by skill
// (never a NaN) and which story dialog opens or closes a round.
#include <limits>

#include <gtest/gtest.h>

#include "puzzle/game/level_rules.h"

TEST(LevelRules, TimeLimitFollowsTheSkill) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float skill;
        int limit, expected;
    } cases[] = {
        {0.875f, 60000, 71250}, {0.5f, 60000, 48750}, {0.9f, 60000, 74999},  // the float 0.9 is a hair under
        {0.8f, 60000, 60000},   {0.0f, 60000, 60000}, {1.0f, 60000, 60000},
        {-0.3f, 60000, 60000},  {nan, 60000, 60000},  {0.5f, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdjustLevelTime(c.limit, c.skill), c.expected) << "skill " << c.skill << ", limit " << c.limit;
}

TEST(LevelRules, StoryDialogsOfTheRounds) {
    const struct {
        int stage, round, mode;
        bool atEnd;
        int id, delay, state;
    } cases[] = {
        {1, 1, 0, false, 1004, 1500, 1}, {34, 1, 0, false, 2030, 1500, 1}, {1, 3, 0, false, 0, 0, 0},
        {26, 2, 0, false, 2036, 1500, 1}, {26, 2, 1, false, 0, 0, 0},  // the clock talk, Normal mode only
        {24, 2, 1, false, 2015, 1500, 1}, {1, 2, 0, true, 1006, 4000, 2}, {11, 1, 0, true, 1034, 1000, 3},
        {34, 1, 0, true, 2031, 4000, 2},  {1, 1, 0, true, 0, 0, 0},       {99, 1, 0, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const TRoundDialog d = c.atEnd ? EndDialogFor(c.stage, c.round) : StartDialogFor(c.stage, c.round, c.mode);
        EXPECT_EQ(d.id, c.id) << c.stage << "/" << c.round << (c.atEnd ? " end" : " start") << " mode " << c.mode;
        EXPECT_EQ(d.delay, c.delay) << c.stage << "/" << c.round;
        EXPECT_EQ(d.state, c.state) << c.stage << "/" << c.round;
    }
}
