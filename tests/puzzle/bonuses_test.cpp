// Bonuses, bosses and parasites on a few boxes placed by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/core/main_loop.h"
#include "puzzle/blocks/bonuses.h"
#include "puzzle/effects/removal_effects.h"
#include "puzzle/effects/state_effects.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"
#include "puzzle/world/world.h"
#include "support/puzzle_harness.h"

namespace {

// The scene is built on the harness, so h must stay declared before s: members are constructed in
// that order and destroyed in reverse.
class Bonuses : public ::testing::Test {
protected:
    TPuzzleHarness h;
    TBoxScene s{h};
};

}  // namespace

// The red box, the parasite, the held box and the second bonus all lie 100 pixels from the first
// explosion, so distance cannot explain why some stay. The far box, 300 pixels away, shows the
// limit of the reach.
TEST_F(Bonuses, AnExplosionTakesItsNeighboursSetsOffTheNextBonusAndSparesTheClawAndParasites) {
    auto first = s.Bonus(TBlock::EXPLOSION, 300, kLowRow);
    auto second = s.Bonus(TBlock::EXPLOSION, 400, kLowRow);
    auto red = s.Box(TBlock::RED, 300, kLowRow + 100);
    auto parasite = s.Box(TBlock::PARAZITE, 200, kLowRow);
    auto held = s.Box(TBlock::GREEN, 300, kLowRow - 100, 0);
    // This pointer is what marks the box as held; without it the green box would be one more
    // neighbour to remove.
    gPlayer->box = held;
    auto far = s.Box(TBlock::RED, 600, kLowRow);

    TBlock::Remove(first);
    EXPECT_FALSE(TBoxScene::Listed(first));
    EXPECT_FALSE(TBoxScene::Listed(red));
    EXPECT_TRUE(TBoxScene::Listed(parasite));
    EXPECT_TRUE(TBoxScene::Listed(held));
    EXPECT_TRUE(TBoxScene::Listed(far));
    // A bonus caught in the blast is not set off inside the same call. It gets a ticket and waits
    // for later frames, which is why the sound has played only once so far.
    EXPECT_EQ(second->Ticket, 1);
    EXPECT_EQ(h.Played("SOUND_BONUS_EXPLOSION"), 1);
    EXPECT_EQ(h.CountOf(h.InterfaceEmitters(), "EFFECT_EXPL_CIRCLE"), 1);

    s.Run(450);  // the second goes off; the first is not there to go again
    EXPECT_FALSE(TBoxScene::Listed(second));
    EXPECT_EQ(h.Played("SOUND_BONUS_EXPLOSION"), 2);
    EXPECT_TRUE(TBoxScene::Listed(held));
    EXPECT_TRUE(TBoxScene::Listed(parasite));
    EXPECT_EQ(gPlayer->box, held);
}

// A blast takes 4 armour from a boss beside it instead of removing it: 20 becomes 16 and 32
// becomes 28. The brick effect is expected once although two bosses were hit.
TEST_F(Bonuses, AnExplosionWearsBossesDown) {
    auto bomb = s.Bonus(TBlock::EXPLOSION, 300, kLowRow);
    auto yeti = s.Boss(TBlock::YETI, 20, 400, kLowRow);
    auto elite = s.Boss(TBlock::ELITE, 32, 200, kLowRow);
    TBlock::Remove(bomb);
    EXPECT_EQ(yeti->armor, 16);
    EXPECT_EQ(elite->armor, 28);
    EXPECT_EQ(h.CountOf(h.InterfaceEmitters(), "EFFECT_BRICK2"), 1);
}

// Distance plays no part for plain parasites: the one at (800, 600) goes as well. The parasite
// boss loses 3 armour, 16 to 13, while the yeti keeps its 20 though it stands nearer, and the
// removals earn no score.
TEST_F(Bonuses, AParasiteBombClearsEveryParasiteAndHurtsParasiteBossesOnly) {
    auto bomb = s.Bonus(TBlock::PARABOMB, 300, kLowRow);
    auto nearParasite = s.Box(TBlock::PARAZITE, 400, kLowRow);
    auto farParasite = s.Box(TBlock::PARAZITE, 800, 600);
    auto colour = s.Box(TBlock::RED, 200, kLowRow);
    auto paraz = s.Boss(TBlock::PARAZ, 16, 600, kLowRow);
    auto yeti = s.Boss(TBlock::YETI, 20, 300, kLowRow + 100);
    TBlock::Remove(bomb);
    EXPECT_FALSE(TBoxScene::Listed(nearParasite));
    EXPECT_FALSE(TBoxScene::Listed(farParasite));
    EXPECT_TRUE(TBoxScene::Listed(colour));
    EXPECT_EQ(paraz->armor, 13);
    EXPECT_EQ(yeti->armor, 20);
    EXPECT_EQ(h.Played("SOUND_BONUS_PARABOMB"), 1);
    EXPECT_EQ(gPlayer->scores, 0);
}

// A removal that finds armour uses up one point and leaves the chest in place. With armour 2 the
// first two calls bring it to 0 and pay nothing, and the third pays the 50 coins and takes the
// chest off the list.
TEST_F(Bonuses, AChestPaysItsCoinsOnTheRemovalThatFindsNoArmour) {
    struct Case {
        int armor;
        int removalsBeforePay;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
        // Money adds up over removals, so it goes back to 0 before the next chest is tried.
        gPlayer->money = 0;
        auto chest = s.Bonus(TBlock::CHEST_01, 300, kLowRow);
        chest->armor = c.armor;
        chest->Money = 50;
        for (int i = 0; i < c.removalsBeforePay; ++i) TBlock::Remove(chest);
        EXPECT_EQ(gPlayer->money, 0) << c.armor;
        TBlock::Remove(chest);
        EXPECT_EQ(gPlayer->money, 50) << c.armor;
        EXPECT_FALSE(TBoxScene::Listed(chest));
        EXPECT_EQ(gChestCoins != nullptr, true);
        EXPECT_EQ(h.EffectId(gChestCoins->Config), "EFFECT_COINS");
    }
    EXPECT_EQ(gPlayer->scores, 0);
}

TEST_F(Bonuses, TheSecondChestThrowsAStoneOnlyInTheSecondRoundOfStagesEightToTen) {
    struct Case {
        int round, stage;
        bool stone;
    };
    // Both conditions must hold: rounds 1 and 3 fail at stage 9, and stages 7 and 11 fail on
    // either side of the range in round 2.
    const Case cases[] = {{2, 8, true}, {2, 9, true}, {2, 10, true}, {1, 9, false}, {3, 9, false},
                          {2, 7, false}, {2, 11, false}};
    for (const Case& c : cases) {
        gGame->Round = c.round;
        gGame->Stage = c.stage;
        // Stones thrown in earlier rows are not cleared here, so the row is judged by the growth
        // in their number and not by the total.
        const size_t before = h.Visuals<TStone>().size();
        TBlock::Remove(s.Bonus(TBlock::CHEST_02, 300, kLowRow));
        EXPECT_EQ(h.Visuals<TStone>().size() - before, c.stone ? 1u : 0u) << c.round << "/" << c.stage;
    }
    // The first chest never does.
    gGame->Round = 2;
    gGame->Stage = 9;
    const size_t before = h.Visuals<TStone>().size();
    TBlock::Remove(s.Bonus(TBlock::CHEST_01, 300, kLowRow));
    EXPECT_EQ(h.Visuals<TStone>().size(), before);
}

TEST(BonusesCapture, AParasiteCapturesAfterFifteenSecondsAndAYetiFreezesAfterTenPlusThePauses) {
    struct Case {
        int boss;  // 0: a plain parasite
        int pause;
        int warnAt;  // pulser or frost, ms of contact
        int endAt;   // capture or ice
    };
    // Time spent paused is added to both limits. For a parasite 13000 and 15000 ms become 23000
    // and 25000 after a pause of 10000; for a yeti 9500 and 10000 become 19500 and 20000.
    const Case cases[] = {{0, 0, 13000, 15000},
                          {0, 10000, 23000, 25000},
                          {TBlock::YETI, 0, 9500, 10000},
                          {TBlock::YETI, 10000, 19500, 20000}};
    for (const Case& c : cases) {
        // A plain TEST with its own harness per row: the contact time, the clock and the boxes of
        // one row must not carry over into the next.
        TPuzzleHarness h;
        TBoxScene s(h);
        gGame->PausedTime = c.pause;
        // A hop could part the boss from the box and break the contact being timed, so the next
        // one is put far beyond the length of the test.
        gBossTwitchInterval = 1 << 30;  // no hops
        auto box = s.Box(TBlock::ORANGE, 300, kLowRow);
        if (c.boss) s.Boss(c.boss, 20, 400, kLowRow);
        else s.Box(TBlock::PARAZITE, 400, kLowRow);

        int warned = 0, ended = 0;
        s.Frame();
        const int start = gTime;
        // The extra second bounds the loop: if the box never changes, ended stays 0 and the checks
        // below fail instead of the test hanging.
        while (!ended && gTime - start < c.endAt + 1000) {
            s.Frame(1, 1.0f, 50);
            // Contact is counted on the box's group, so a box without a group reads as 0.
            const int contact = box->Group ? box->Group->ParaziteOnBoardTime : 0;
            const bool warning = c.boss ? box->FreezeEffect2 != nullptr : box->Pulser != nullptr;
            if (!warned && warning) warned = contact;
            if (box->class_ != TBlock::ORANGE) ended = contact;
        }
        // Frames are 50 ms long, so the first frame past a limit lands at most 50 ms beyond it. A
        // warning due at 13000 must therefore show above 13000 and no later than 13050.
        EXPECT_GT(warned, c.warnAt) << c.boss << "/" << c.pause;
        EXPECT_LE(warned, c.warnAt + 50) << c.boss << "/" << c.pause;
        EXPECT_GT(ended, c.endAt) << c.boss << "/" << c.pause;
        EXPECT_LE(ended, c.endAt + 50) << c.boss << "/" << c.pause;
        if (c.boss) {
            // A yeti does not make the box one of its own kind: it becomes an ice bonus with 3
            // armour. A parasite changes the class of both the box and its group.
            EXPECT_EQ(box->class_, TBlock::BONUS);
            EXPECT_EQ(box->bonus_class, TBlock::ICE);
            EXPECT_EQ(box->armor, 3);
        } else {
            EXPECT_EQ(box->class_, TBlock::PARAZITE);
            EXPECT_EQ(box->Group->class_, TBlock::PARAZITE);
            EXPECT_EQ(h.Played("SOUND_PARAZITE_CAPTURE"), 1);
            EXPECT_EQ(h.Visuals<TRing>().size(), 1u);
        }
    }
}

TEST_F(Bonuses, ABoxCapturedByTheBrownieTakesItsLookFromTheBrowniesHealth) {
    struct Case {
        int armor, maxArmor;
        int cls, boss, boxArmor;
        float grow;
    };
    // The share of armour left decides the look. 42 of 50, or 0.84, still gives a plain parasite;
    // 40 of 50, exactly 0.8, already gives a small elite, and so does 21 of 50; from 20 of 50, or
    // 0.4, down it is an evil yeti. The row with maximum 0 also keeps the share from being a
    // division by zero.
    const Case cases[] = {
        {52, 52, TBlock::PARAZITE, 0, 2, 1.0f},
        {42, 50, TBlock::PARAZITE, 0, 2, 1.0f},
        {40, 50, TBlock::BOSS, TBlock::SMALL_ELITE, 6, 1.2f},
        {21, 50, TBlock::BOSS, TBlock::SMALL_ELITE, 6, 1.2f},
        {20, 50, TBlock::BOSS, TBlock::EVIL_YETI, 10, 1.5f},
        {15, 50, TBlock::BOSS, TBlock::EVIL_YETI, 10, 1.5f},
        {20, 0, TBlock::PARAZITE, 0, 2, 1.0f},  // no maximum armour: counts as unhurt
    };
    for (const Case& c : cases) {
        auto brownie = s.Boss(TBlock::BROWNIE, c.armor, 400, kLowRow);
        brownie->max_armor = c.maxArmor;
        gBrownieBoss = brownie;
        auto box = s.Box(TBlock::PURPLE, 300, kLowRow);
        const float before = box->Group->frstc->length;
        // The contact is built by hand instead of being run for its full time: the brownie's group
        // is entered as a neighbour and the time is put one past gCaptureTime, so the single
        // update below makes the capture.
        box->Group->CollideList2.AddLast(brownie->Group);
        box->Group->ParaziteOnBoard = 3;
        box->Group->ParaziteOnBoardTime = gCaptureTime + 1;
        box->UpdateParaziteEffects(1.0f);
        EXPECT_EQ(box->class_, c.cls) << c.armor << "/" << c.maxArmor;
        EXPECT_EQ(box->boss_class, c.boss) << c.armor << "/" << c.maxArmor;
        EXPECT_EQ(box->armor, c.boxArmor) << c.armor << "/" << c.maxArmor;
        EXPECT_EQ(box->max_armor, c.boxArmor);
        EXPECT_EQ(box->Group->class_, c.cls);
        // The body grows along with the new look, seen here on the group's first link: a small
        // elite is 1.2 times its former size.
        EXPECT_FLOAT_EQ(box->Group->frstc->length, before * c.grow);
        // Both boxes must go before the next row, which puts new ones in the same two places.
        DropBlock(box);
        DropBlock(brownie);
    }
}

TEST_F(Bonuses, TheBrowniesDeathClearsTheFieldButTheClawsBox) {
    gWorld->CreaturesToRelease = 40;
    gGame->GameType = 6;
    // With armour 0 a single Remove is the brownie's death and not just a hit.
    auto brownie = s.Boss(TBlock::BROWNIE, 0, 400, kLowRow);
    gBrownieBoss = brownie;
    auto held = s.Box(TBlock::RED, 400, 100, 0);
    gPlayer->box = held;
    s.Box(TBlock::RED, 200, kLowRow);
    auto armoured = s.Box(TBlock::BLUE, 300, kLowRow);
    // Three points of armour would outlast an ordinary removal, so this box shows that the
    // clearing ignores armour.
    armoured->armor = 3;
    s.Bonus(TBlock::EXPLOSION, 500, kLowRow);  // goes off inside the clearing
    // The clearing must still pay out a chest it removes; the 25 coins are checked below.
    s.Bonus(TBlock::CHEST_01, 600, kLowRow)->Money = 25;
    s.Box(TBlock::PARAZITE, 700, kLowRow);

    TBlock::Remove(brownie);
    ASSERT_EQ(gBlockList.Count(), 1);
    EXPECT_EQ(gBlockList.First(), held);
    EXPECT_EQ(gBrownieBoss, nullptr);
    // The death also ends the boss game: the type goes from 6 back to 1, and the released
    // creatures are brought up to at least the 40 the world asks for, which meets the goal.
    EXPECT_EQ(gGame->GameType, 1);
    EXPECT_GE(gPlayer->ReleasedCreatures, 40.0f);
    EXPECT_EQ(gPlayer->money, 25);
    EXPECT_EQ(h.Played("SOUND_BOSS"), 1);
}

TEST_F(Bonuses, BossesHopOneAtATimeAndTheSmallEliteNever) {
    struct Case {
        int boss;
        bool groupMoves, centreMoves;
    };
    const Case cases[] = {{TBlock::PARAZ, true, true},
                          {TBlock::YETI, false, true},
                          {TBlock::EVIL_YETI, true, true},
                          {TBlock::SMALL_ELITE, false, false}};
    for (const Case& c : cases) {
        auto boss = s.Boss(c.boss, 10, 300, kLowRow);
        auto other = s.Boss(TBlock::PARAZ, 10, 600, kLowRow);
        // 3001 ms have passed against an interval of 3000, so a hop is due on the very next
        // update.
        gBossTwitchTime = gTime - 3001;
        gBossTwitchInterval = 3000;
        // Short interval; the hop (-1, -7) where a hop is made.
        h.ScriptRand({1, 650, -1, -7});
        const float cx = boss->Center->x, cy = boss->Center->y, ux = boss->UpLeft->x;
        const float ox = other->Center->x;
        // The order matters. The first boss updated uses up the shared turn by setting the time
        // and drawing a new interval, so the second finds nothing due. This holds for the small
        // elite too: it stays put but still spends the turn, or the other boss would have moved by
        // -1.
        boss->UpdateParaziteEffects(1.0f);
        other->UpdateParaziteEffects(1.0f);
        EXPECT_EQ(gBossTwitchInterval, 650);
        EXPECT_EQ(gBossTwitchTime, gTime);
        EXPECT_EQ(boss->Center->y != cy, c.centreMoves) << c.boss;
        // A corner tells a hop of the whole body from a shift of the centre alone: the yeti moves
        // its centre but leaves UpLeft where it was.
        EXPECT_EQ(boss->UpLeft->x != ux, c.groupMoves) << c.boss;
        if (c.centreMoves) {
            EXPECT_FLOAT_EQ(boss->Center->x - cx, -1.0f) << c.boss;
        }
        EXPECT_FLOAT_EQ(other->Center->x, ox) << "the timer is shared";
        DropBlock(boss);
        DropBlock(other);
        h.Advance(100);
    }
}
