// Group matching, tickets, removal, scoring and the critical line, on a
// few boxes placed by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "framework/core/main_loop.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"
#include "puzzle/world/world.h"
#include "shell/text/language.h"
#include "support/puzzle_harness.h"

namespace {

class Matching : public ::testing::Test {
protected:
    TPuzzleHarness h;
    // The scene is built from the harness, so h has to stay declared before s: members are
    // constructed in the order they are declared and destroyed in reverse.
    TBoxScene s{h};

    // The boxes stand kGap apart from x0 to the right, so with the default x0 row[2] is at 200 + 2
    // * kGap. Tests pick boxes by that index and place others by the same sums.
    std::vector<TBlockPtr> Row(int cls, int n, float x0 = 200, float y = kLowRow) {
        std::vector<TBlockPtr> out;
        for (int i = 0; i < n; ++i) out.push_back(s.Box(cls, x0 + TBoxScene::kGap * static_cast<float>(i), y));
        return out;
    }
    // A Ticket of 0 means none was given; any other number counts.
    static int Tickets(const std::vector<TBlockPtr>& boxes) {
        return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [](const TBlockPtr& b) { return b->Ticket != 0; }));
    }
    static int Left(const std::vector<TBlockPtr>& boxes) {
        return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), TBoxScene::Listed));
    }
};

}  // namespace

TEST_F(Matching, ThreeInARowAreTicketedTogetherAndGoThreeToFourHundredMsLater) {
    auto row = Row(TBlock::RED, 3);
    s.Frame();
    EXPECT_EQ(Tickets(row), 3);
    const int ticketed = row[0]->TicketTime;
    for (const auto& b : row) EXPECT_EQ(b->TicketTime, ticketed);

    // The two moments bracket the removal without fixing it: at 299 ms all three must still stand,
    // and by 400 ms all three must be gone.
    h.SetTime(ticketed + 299);
    s.Frame();
    EXPECT_EQ(Left(row), 3);
    h.SetTime(ticketed + 400);
    s.Frame();
    EXPECT_EQ(Left(row), 0);
    EXPECT_EQ(gPlayer->scores, 30);
    EXPECT_FLOAT_EQ(gPlayer->ReleasedCreatures, 3);
    EXPECT_EQ(h.Labels(), (std::vector<std::string>{"+10", "+10", "+10"}));
}

TEST_F(Matching, PairsAndTheClawsBoxNeverMatch) {
    auto pair = Row(TBlock::RED, 2);
    // The held box fills the third place, so by position alone these would be three in a row. The
    // place after it is left empty, which keeps the far box out of reach of both.
    auto held = s.Box(TBlock::RED, 200 + 2 * TBoxScene::kGap, kLowRow, 0);
    auto far = s.Box(TBlock::RED, 200 + 4 * TBoxScene::kGap, kLowRow);
    s.Run(1000);
    EXPECT_EQ(Tickets(pair) + held->Ticket + far->Ticket, 0);
    EXPECT_EQ(gPlayer->scores, 0);
}

TEST_F(Matching, AChainOfTenPaysMoreEveryThreeAndEndsWithPraise) {
    // Both texts are alike, so the praise reads the same whichever number is drawn.
    gStringText.Set(46, "Incredible!");
    gStringText.Set(47, "Incredible!");
    auto top = Row(TBlock::GREEN, 5, 200, kLowRow);
    // The second row lies one gap under the first, which makes the ten boxes one group and not two
    // of five.
    auto bottom = Row(TBlock::GREEN, 5, 200, kLowRow + TBoxScene::kGap);
    s.Frame();
    s.Run(500);
    EXPECT_EQ(Left(top) + Left(bottom), 0);

    std::vector<std::string> labels = h.Labels();
    // Box n of the chain pays 10 * (1 + (n - 1) / 3) in whole numbers: the third pays 10, the
    // fourth 20, the tenth 40. The sum is 30 + 60 + 90 + 40 = 220, and the last factor, 4, is what
    // MaxCombo keeps.
    EXPECT_EQ(labels, (std::vector<std::string>{"+10", "+10", "+10", "+20", "+20", "+20", "+30", "+30", "+30",
                                                 "+40"}));
    EXPECT_EQ(gPlayer->scores, 220);
    EXPECT_EQ(gGame->MaxCombo, 4);
    EXPECT_EQ(gBlockChain, 10);

    s.Run(1000);  // no ticket for 900 ms: the chain ends
    EXPECT_EQ(gBlockChain, 0);
    EXPECT_EQ(gGame->Combos, 1);
    // The praise is checked by the range asked of the random source, so the test does not depend
    // on which number came out.
    const auto& draws = h.RandRanges();
    EXPECT_NE(std::find(draws.begin(), draws.end(), std::make_pair(46, 47)), draws.end());
}

// Broken after one frame, the group is found missing by the very next frame and nothing is
// removed. Broken after two, the second frame has already seen it whole, so the tickets stand and
// all three boxes go. Each case needs a world of its own, hence a harness and scene built inside
// the loop.
TEST(MatchingTakeBack, ATicketComesBackOnlyInTheFrameAfterItWasGiven) {
    struct Case {
        int framesBeforeBreak;
        int removed;
    };
    for (const Case c : {Case{1, 0}, Case{2, 3}}) {
        TPuzzleHarness h;
        TBoxScene s(h);
        std::vector<TBlockPtr> row;
        for (int i = 0; i < 3; ++i)
            row.push_back(s.Box(TBlock::BLUE, 200 + TBoxScene::kGap * static_cast<float>(i), kLowRow));
        s.Frame(c.framesBeforeBreak);
        // The third box moves from 200 + 2 gaps to 200 + 5 gaps and leaves a pair, too few for a
        // match. The frame that follows is the one that may take the tickets back; the 500 ms
        // after it outlast the 400 ms by which ticketed boxes are gone.
        s.Shift(row[2], 3 * TBoxScene::kGap, 0);
        s.Frame();
        s.Run(500);
        const int left = static_cast<int>(std::count_if(row.begin(), row.end(), TBoxScene::Listed));
        EXPECT_EQ(3 - left, c.removed) << "broken " << c.framesBeforeBreak << " frame(s) after the tickets";
    }
}

TEST_F(Matching, AParasiteTouchingAGroupGoesWithItWithoutPointsOrChain) {
    auto row = Row(TBlock::RED, 3);
    auto parasite = s.Box(TBlock::PARAZITE, 200, kLowRow + TBoxScene::kGap);
    s.Frame();
    EXPECT_EQ(parasite->Ticket, 1);
    s.Run(450);
    EXPECT_FALSE(TBoxScene::Listed(parasite));
    // Points and chain count the three red boxes only, 3 * 10 = 30, while the creature count takes
    // in the parasite too: 3 + 1 = 4.
    EXPECT_EQ(gPlayer->scores, 30);
    EXPECT_EQ(gBlockChain, 3);
    EXPECT_FLOAT_EQ(gPlayer->ReleasedCreatures, 4);
}

TEST_F(Matching, ACriticalBoxWarnsAtThreeAndLosesAtEightSecondsPlusTheLevelsPauses) {
    // The pauses push both limits back: the warning waits 3000 + 10000 ms and the loss 8000 +
    // 10000 ms.
    gGame->PausedTime = 10000;
    auto high = s.Box(TBlock::RED, 400, 100);
    s.Frame();
    const int t0 = high->CriticalTime;
    ASSERT_NE(t0, 0);
    EXPECT_EQ(high->State, TBlock::OUCH);

    struct Step {
        int at;
        int warnings;
        int over;
    };
    // Both limits must be passed, not just reached: 13000 is silent and 13001 warns, 18000 plays
    // on and 18001 loses. The warnings are a running total, so each frame past the first limit
    // adds one here, the losing frame included.
    for (const Step st : {Step{13000, 0, 0}, Step{13001, 1, 0}, Step{18000, 2, 0}, Step{18001, 3, 1}}) {
        h.SetTime(t0 + st.at);
        s.Frame();
        EXPECT_EQ(h.Played("SOUND_REDLINE_WARNING"), st.warnings) << st.at;
        EXPECT_EQ(gGame->Over, st.over) << st.at;
    }
    EXPECT_EQ(gGame->Timer, t0 + 18001);
    EXPECT_EQ(gPlayer->enabled, 0);
    EXPECT_EQ(high->CriticalTime, 0);
    EXPECT_EQ(h.Stopped("SOUND_REDLINE_WARNING"), 1);
    EXPECT_NE(h.LogText().find("Player looses"), std::string::npos);

    // Back below the line, the timer is gone.
    gGame->Over = 0;
    // CriticalTime is already 0 after the loss, so this frame, with the box still high and the
    // game on again, gives the timer a chance to start before the box is moved down.
    s.Frame();
    s.Shift(high, 0, 300);
    s.Frame();
    EXPECT_EQ(high->CriticalTime, 0);
}

TEST_F(Matching, ABoxOffTheScreenVanishesWithoutPointsOrCount) {
    struct Case {
        float x, y;
        bool gone;
    };
    // On the right the limit lies between 849 and 851, at the bottom between 649 and 651. The left
    // and top edges are tried from outside only.
    const Case cases[] = {{851, 400, true}, {-251, 400, true}, {400, 651, true},
                          {400, -51, true}, {849, 400, false}, {400, 649, false}};
    for (const Case& c : cases) {
        auto b = s.Box(TBlock::SKY, c.x, c.y);
        s.Frame();
        EXPECT_EQ(!TBoxScene::Listed(b), c.gone) << c.x << "," << c.y;
        // A box that stayed is dropped by hand, so that it cannot touch the next case's box.
        if (TBoxScene::Listed(b)) DropBlock(b);
    }
    EXPECT_EQ(gPlayer->scores, 0);
    EXPECT_FLOAT_EQ(gPlayer->ReleasedCreatures, 0);
    EXPECT_EQ(h.Played("SOUND_BLOCK_REMOVE_01"), 0);
}

TEST_F(Matching, RemovalSoundsAreAtLeastEightyMsApart) {
    for (const int gap : {50, 80, 81}) {
        // The sound counts and the time of the last removal sound outlive a pass, so both are
        // reset before the next gap is tried.
        h.ClearRecords();
        gLastRemoveSoundTime = 0;
        auto a = s.Box(TBlock::RED, 200, kLowRow);
        auto b = s.Box(TBlock::RED, 500, kLowRow);
        TBlock::Remove(a);
        h.Advance(gap);
        TBlock::Remove(b);
        // More than 80 ms must have gone by: a gap of 80 gives one sound, 81 gives two.
        EXPECT_EQ(h.Played("SOUND_BLOCK_REMOVE_01"), gap > 80 ? 2 : 1) << gap;
    }
}

TEST_F(Matching, AnArmouredBoxPaysOnEveryRemovalAndGoesOnTheLast) {
    auto box = s.Box(TBlock::BLUE, 300, kLowRow);
    // Armour 2 means the box survives two removals and goes on the third. The score runs 10, 20,
    // 30, but the creature is counted once.
    box->armor = 2;
    for (int hit = 1; hit <= 3; ++hit) {
        TBlock::Remove(box);
        EXPECT_EQ(gPlayer->scores, 10 * hit);
        EXPECT_EQ(TBoxScene::Listed(box), hit < 3);
    }
    EXPECT_EQ(h.Played("SOUND_BLOCK_ARMOR"), 2);
    EXPECT_FLOAT_EQ(gPlayer->ReleasedCreatures, 1);
}

TEST_F(Matching, ABoxRemovedTwiceCountsOnce) {
    auto box = s.Box(TBlock::RED, 300, kLowRow);
    TBlock::Remove(box);
    TBlock::Remove(box);
    // These calls reach the box after it has left the list, and must not pay or count it again
    // either.
    box->CheckTicket();
    box->Update(1.0f);
    EXPECT_EQ(gPlayer->scores, 10);
    EXPECT_FLOAT_EQ(gPlayer->ReleasedCreatures, 1);
}

TEST_F(Matching, OddBoxesAreSkippedNotFollowed) {
    auto row = Row(TBlock::RED, 3);
    // A contact with a body no listed box owns, a box that has left the
    // engine but is still listed, and kinds no table knows.
    auto stray = TPhysEngine_Group::Create(gWorld->Physics.get());
    row[0]->Group->CollideList.AddLast(stray);
    auto gone = s.Box(TBlock::GREEN, 600, kLowRow);
    gone->Del();
    auto odd = s.Bonus(99, 200, kLowRow + 2 * TBoxScene::kGap);
    auto boss = s.Boss(42, 0, 600, kLowRow + 2 * TBoxScene::kGap);
    boss->max_armor = 0;
    s.Frame();
    EXPECT_EQ(Tickets(row), 3);
    s.Run(450);
    EXPECT_EQ(Left(row), 0);
    // The 30 points are the row's alone: these three removals leave the score as it was.
    TBlock::Remove(odd);
    TBlock::Remove(boss);
    TBlock::Remove(gone);
    EXPECT_FALSE(TBoxScene::Listed(odd));
    EXPECT_FALSE(TBoxScene::Listed(boss));
    EXPECT_EQ(gPlayer->scores, 30);
}

// Group sizes are counted in one pass over the contacts. Each box clears its
// own lists, and a box waiting for its removal keeps them while its
// neighbours clear theirs, so contacts can be listed one way only; the count
// follows them as listed. Here random lists (one-way entries, repeats,
// empty entries, groups no listed box owns) are counted against a flood fill
// from every box.
TEST_F(Matching, GroupSizesFollowEachListAsItIsWritten) {
    std::vector<TBlockPtr> boxes;
    for (int i = 0; i < 12; ++i)
        boxes.push_back(s.Box(TBlock::RED, 100 + TBoxScene::kGap * static_cast<float>(i % 6),
                              kLowRow - TBoxScene::kGap * static_cast<float>(i / 6)));
    std::vector<TPhysGroupPtr> groups;
    for (const TBlockPtr& b : boxes) groups.push_back(b->Group);
    // Contacts may run through these ownerless groups: if box A lists one and it lists box B, A's
    // size is 2, since the group between is followed but not counted.
    for (int i = 0; i < 3; ++i) groups.push_back(TPhysEngine_Group::Create(gWorld->Physics.get()));

    auto reached = [&](const TPhysGroupPtr& from) {
        // The start is in seen from the outset, so a lone box has size 1. A group is marked when
        // found, not when opened, so repeats and loops cannot queue it twice.
        std::vector<TPhysEngine_Group*> seen{from.get()}, open{from.get()};
        while (!open.empty()) {
            TPhysEngine_Group* g = open.back();
            open.pop_back();
            for (const TPhysGroupPtr& next : g->CollideList)
                if (next && std::find(seen.begin(), seen.end(), next.get()) == seen.end()) {
                    seen.push_back(next.get());
                    open.push_back(next.get());
                }
        }
        return seen;
    };
    // The fixed seed gives the same lists on each run, so a failing trial can be repeated by its
    // number.
    std::mt19937 random(107);
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        const int contacts = static_cast<int>(random() % 40);
        for (const TPhysGroupPtr& g : groups) g->CollideList.Clear();
        for (int c = 0; c < contacts; ++c) {
            const TPhysGroupPtr& a = groups[random() % groups.size()];
            const TPhysGroupPtr& b = groups[random() % groups.size()];
            // About one entry in sixteen is empty, and about one pair in three gets no answering
            // entry, which leaves contacts listed one way only.
            a->CollideList.AddLast(random() % 16 == 0 ? nullptr : b);
            if (random() % 3 != 0) b->CollideList.AddLast(a);
        }
        // Zeroed first, so that a box the pass missed shows 0 and not the size from the last
        // trial.
        for (const TBlockPtr& b : boxes) b->Group->CollidedObjects = 0;
        TBlock::CountCollideGroups();
        for (const TBlockPtr& b : boxes) {
            const std::vector<TPhysEngine_Group*> seen = reached(b->Group);
            // Direction matters: if A lists B and B lists nothing, A's size is 2 and B's is 1.
            const int size = static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [&](const TBlockPtr& d) {
                return std::find(seen.begin(), seen.end(), d->Group.get()) != seen.end();
            }));
            EXPECT_EQ(b->Group->CollidedObjects, size);
        }
        // The pass has to leave its marks at 0, on the ownerless groups too, or the next trial
        // would start with stale ones.
        for (const TPhysGroupPtr& g : groups) EXPECT_EQ(g->inClosedList, 0);
    }
    // Answering entries make groups point at each other; emptying the lists cuts those loops
    // before the world is torn down.
    for (const TPhysGroupPtr& g : groups) g->CollideList.Clear();
}
