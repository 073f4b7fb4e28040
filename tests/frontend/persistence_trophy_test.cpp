// The trophy list: creation order and bits, the stone chain, new-game flags.
#include <vector>

#include <gtest/gtest.h>

#include "frontend/trophies/trophy.h"

namespace {

// The trophy list is global, so each test loads it anew and clears it afterwards.
class Trophies : public ::testing::Test {
protected:
    void SetUp() override { TTrophy::LoadTrophies(); }
    void TearDown() override { ResetTrophyGlobals(); }
    // Get returns null for an unknown name and this does not check, so pass names from the list.
    static int Hide(const char* name) { return TTrophy::Get(name)->hide; }
};

TEST_F(Trophies, TheTwelveAreMadeInOrderWithTheirBitsAndFlags) {
    const char* names[] = {"key",    "clover", "message", "stone_01", "stone_02", "stone_03",
                           "zep_drawing", "engine_stone", "retort", "ring", "ray", "armor"};
    ASSERT_EQ(gTrophyList.Count(), 12u);
    int i = 0;
    for (const TTrophyPtr& t : gTrophyList) {
        EXPECT_EQ(t->name, names[i]);
        // The bits start at 2, so bit 0 stays unused: the key is 2, the clover 4 and the armor, at
        // i = 11, 4096.
        EXPECT_EQ(t->id, 2 << i);
        EXPECT_EQ(t->enabled, i == 0 ? 1 : 0) << "only the key starts won";
        // Indices 4 and 5 are stone_02 and stone_03, which wait hidden behind stone_01.
        EXPECT_EQ(t->hide, i == 4 || i == 5 ? 1 : 0);
        ++i;
    }
    EXPECT_EQ(TTrophy::Get("armor")->x, 300);
    EXPECT_EQ(TTrophy::Get("armor")->y, 440);
    // A name outside the twelve is still added, with the next bit, 2 << 12 = 8192, and everything
    // else zero or empty.
    TTrophy::Create("crown");
    const TTrophyPtr crown = gTrophyList.Last();
    EXPECT_EQ(crown->id, 8192);
    EXPECT_TRUE(crown->x == 0 && crown->y == 0 && !crown->enabled && !crown->hide && crown->Info.empty());
}

TEST_F(Trophies, EnableFindsNamesWithoutRegardToCaseAndMovesTheStonesOn) {
    TTrophy::LoadClear();
    EXPECT_EQ(TTrophy::Get("key")->enabled, 0) << "after LoadClear the key is not won";
    for (const char* name : {"Key", "Clover", "Message", "Armor"}) TTrophy::Enable(name);
    // Unlike Create, Enable adds nothing for an unknown name, as the null from Get shows below.
    TTrophy::Enable("crown");
    for (const char* name : {"key", "clover", "message", "armor"}) EXPECT_EQ(TTrophy::Get(name)->enabled, 1) << name;
    EXPECT_EQ(TTrophy::Get("ring")->enabled, 0);
    EXPECT_EQ(TTrophy::Get("crown"), nullptr);

    TTrophy::Enable("stone_01");
    EXPECT_EQ(Hide("stone_01"), 0);
    TTrophy::Enable("stone_02");
    // The three hide flags are read as decimal digits, stone_01 first. 101 means that just
    // stone_02 shows, 110 just stone_03, and 11 (011) just stone_01, as at the start.
    EXPECT_EQ(Hide("stone_01") * 100 + Hide("stone_02") * 10 + Hide("stone_03"), 101);
    TTrophy::Enable("stone_03");
    EXPECT_EQ(Hide("stone_01") * 100 + Hide("stone_02") * 10 + Hide("stone_03"), 110);
    TTrophy::LoadClear();
    EXPECT_EQ(Hide("stone_01") * 100 + Hide("stone_02") * 10 + Hide("stone_03"), 11);
    EXPECT_EQ(TTrophy::Get("stone_03")->enabled, 0);
}

// A stage played again runs its dialog's trophy row again: winning a trophy
// a second time changes nothing.
TEST_F(Trophies, WinningATrophyAgainChangesNothing) {
    for (const char* name : {"key", "clover", "stone_01", "stone_02", "stone_03", "ray"}) {
        SCOPED_TRACE(name);
        TTrophy::LoadClear();
        // Two stones are won first, so the chain is already at stone_03 and a repeated win of an
        // earlier stone would show if it moved the chain back.
        for (const char* before : {"stone_01", "stone_02"}) TTrophy::Enable(before);
        TTrophy::Enable(name);
        std::vector<int> once;
        // Both flags of all trophies are compared, because winning a stone also changes the hide
        // flags of its neighbours.
        for (const auto& t : gTrophyList) once.insert(once.end(), {t->enabled, t->hide});
        TTrophy::Enable(name);
        std::vector<int> twice;
        for (const auto& t : gTrophyList) twice.insert(twice.end(), {t->enabled, t->hide});
        EXPECT_EQ(once, twice);
    }
}

}  // namespace
