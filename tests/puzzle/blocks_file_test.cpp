/*
 * Feeds short block files to TBlock::LoadBlocks and checks the boxes that end up in gBlockList. A
 * case goes to disk through LoadText and comes back as a stream, while the first test reads a
 * fixture instead. The result is 1 once the opening blocks tag has been accepted, even if reading
 * stops soon after, and 0 when the input is refused. Box kinds may also depend on gGame, so the
 * game type and level are set before the load. Cases that share a test call ResetBlockGlobals
 * first, which lets First() and Count() speak for the current text alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "framework/core/main_loop.h"
#include "platform/stream.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/world/world.h"
#include "support/box_world.h"
#include "support/test_env.h"

namespace {

class BlocksFileTest : public TBoxWorldTest {
protected:
    // Binary mode keeps the \r\n of a case as written on any platform. The unnamed ofstream is
    // destroyed at the end of its statement, so the text is flushed and closed before ReadStream
    // opens the same path.
    int LoadText(const std::string& text) {
        const std::string path = dir_.File("level_blocks.xml");
        std::ofstream(path, std::ios::binary) << text;
        return TBlock::LoadBlocks(ReadStream(path));
    }
    TTempDir dir_;
};

TEST_F(BlocksFileTest, ReadsArmourBossesBonusesAndCorners) {
    ASSERT_EQ(TBlock::LoadBlocks(ReadStream(FixturePath("world/pile_blocks.xml"))), 1);
    ASSERT_EQ(gBlockList.Count(), 3u);
    auto blue = gBlockList.ValueAtIndex(0);
    EXPECT_EQ(blue->class_, TBlock::BLUE);
    EXPECT_EQ(blue->armor, 2);
    EXPECT_EQ(blue->max_armor, 2);
    EXPECT_EQ(blue->Released, 1);
    EXPECT_EQ(blue->Group->Released, 1);
    EXPECT_EQ(blue->Group->class_, TBlock::BLUE);
    EXPECT_FLOAT_EQ(blue->scale, 0.55f);
    // The body takes the scale from the file: 48 * 0.55 gives a radius of 26.4.
    EXPECT_FLOAT_EQ(blue->Center->radius, 48 * 0.55f);
    EXPECT_FLOAT_EQ(blue->UpRight->x, 432);
    EXPECT_FLOAT_EQ(blue->DownLeft->y, 464);
    EXPECT_EQ(blue->DownLeft->static_, 1);
    EXPECT_EQ(blue->Center->ox, blue->Center->x);  // placed at rest
    for (TPhysEngine_Particle* p = blue->Group->frstp.get(); p; p = p->nxt.get()) EXPECT_EQ(p->WaterDrop, 1);

    auto boss = gBlockList.ValueAtIndex(1);  // 110 decodes as kind 1: not a boss
    EXPECT_EQ(boss->class_, TBlock::RED);
    EXPECT_EQ(boss->boss_class, 0);
    EXPECT_EQ(boss->armor, 2);

    auto chest = gBlockList.ValueAtIndex(2);
    EXPECT_EQ(chest->class_, TBlock::BONUS);
    EXPECT_EQ(chest->bonus_class, TBlock::CHEST_02);
    EXPECT_EQ(chest->boss_class, 0);  // read only for bosses
    EXPECT_EQ(chest->Money, 250);
}

TEST_F(BlocksFileTest, BossArmourComesFromItsKind) {
    struct Case {
        // The files here give no armour, so the expected value follows from boss_class alone. Kind
        // 9 has no armour of its own and ends with 0, yet still loads as a boss.
        int bossClass, armour;
    } cases[] = {{1, 16}, {2, 20}, {3, 20}, {4, 32}, {5, 17}, {6, 52}, {7, 6}, {9, 0}};
    for (const Case& c : cases) {
        ResetBlockGlobals();
        ASSERT_EQ(LoadText("<blocks>\n<block class=\"11\" boss_class=\"" + std::to_string(c.bossClass) +
                           "\" scale=\"1.0\">\n"),
                  1);
        auto b = gBlockList.First();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->class_, TBlock::BOSS);
        EXPECT_EQ(b->armor, c.armour) << c.bossClass;
        EXPECT_EQ(b->max_armor, c.armour) << c.bossClass;
        EXPECT_EQ(b->Group->boss_class, c.bossClass);
        // Loading a brownie also sets the global pointer to it; another kind must not be taken for
        // it.
        EXPECT_EQ(gBrownieBoss == b, c.bossClass == TBlock::BROWNIE);
    }
}

TEST_F(BlocksFileTest, TimeFreezeIsReplacedAfterAClearingLevel) {
    struct Case {
        int previousType, level;
        // After game type 1, levels 50, 51, 56 and 61 swap the bonus for something else, while
        // level 52 keeps it, as do types 0 and 2 even at level 56. Only the chest rewrites
        // bonus_class and brings money; a box turned into a colour keeps TIME_FREEZE there, so
        // class_ is what tells them apart.
        int kind, bonus, armour, money;
    } cases[] = {
        {1, 50, TBlock::RED, TBlock::TIME_FREEZE, 1, 0},   {1, 51, TBlock::GREEN, TBlock::TIME_FREEZE, 1, 0},
        {1, 56, TBlock::BONUS, TBlock::CHEST_01, 1, 100},  {1, 61, TBlock::BLUE, TBlock::TIME_FREEZE, 2, 0},
        {1, 52, TBlock::BONUS, TBlock::TIME_FREEZE, 0, 0}, {2, 56, TBlock::BONUS, TBlock::TIME_FREEZE, 0, 0},
        {0, 56, TBlock::BONUS, TBlock::TIME_FREEZE, 0, 0},
    };
    for (const Case& c : cases) {
        ResetBlockGlobals();
        gGame->GameType = c.previousType;
        gGame->Level = c.level;
        // The indent and the \r\n endings are part of the test: the same tags must be recognised
        // with them.
        ASSERT_EQ(LoadText("<blocks>\r\n  <block class=\"9\" bonus_class=\"6\" scale=\"0.55\">\r\n"), 1);
        auto b = gBlockList.First();
        const std::string where = std::to_string(c.previousType) + "/" + std::to_string(c.level);
        EXPECT_EQ(b->class_, c.kind) << where;
        EXPECT_EQ(b->Group->class_, c.kind) << where;
        EXPECT_EQ(b->bonus_class, c.bonus) << where;
        EXPECT_EQ(b->armor, c.armour) << where;
        EXPECT_EQ(b->max_armor, c.armour) << where;
        EXPECT_EQ(b->Money, c.money) << where;
    }
}

TEST_F(BlocksFileTest, RefusalsAndEarlyStops) {
    struct Case {
        const char* text;
        int result;
        size_t boxes;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<blocks>\n<block class=\"1\" scale=\"1\">\n", 0, 0},
        {"<block class=\"1\" scale=\"1\">\n", 0, 0},
        {"", 0, 0},
        {"<blocks>\n<world>\n<block class=\"1\" scale=\"1\">\n", 1, 0},
        {"<blocks>\n<center x=\"5\" y=\"5\" static=\"1\"/>\n<block class=\"2\" scale=\"1\">\n", 1, 1},
        {"<blocks>\n<block class=\"2\" scale=\"1\">\n</block>\n<!-- c -->\n<block class=\"3\" scale=\"1\">\n"
         "</blocks>\n",
         1, 2},
        {"<blocks>\n<block class=\"2\" scale=\"1\">\n<center x=\"5\" y=\"oops\" static=\"x\"/>\n<junk>\n"
         "<block class=\"3\" scale=\"1\">\n",
         1, 1},
    };
    for (const Case& c : cases) {
        ResetBlockGlobals();
        gWorld = std::make_shared<TWorld>();
        EXPECT_EQ(LoadText(c.text), c.result) << c.text;
        EXPECT_EQ(gBlockList.Count(), c.boxes) << c.text;
    }
    // A null stream and a path with no file behind it give the same 0 as a wrong first tag.
    EXPECT_EQ(TBlock::LoadBlocks(TStreamPtr()), 0);
    EXPECT_EQ(TBlock::LoadBlocks(dir_.File("missing_blocks.xml")), 0);
}

TEST_F(BlocksFileTest, BadKindsAndSizesAreMendedWithALogLine) {
    // No scale: the default size instead of a body shrunk to nothing; no
    // kind or a negative one: a plain red box.
    struct Case {
        const char* line;
        int kind;
        // The nan row matters because NaN fails every ordered comparison, so a test for scale <= 0
        // alone would let it through to the body.
        float scale;
    } cases[] = {{"<block class=\"3\">", TBlock::BLUE, 0.55f},
                 {"<block class=\"3\" scale=\"-2\">", TBlock::BLUE, 0.55f},
                 {"<block class=\"3\" scale=\"nan\">", TBlock::BLUE, 0.55f},
                 {"<block class=\"3\" scale=\"inf\">", TBlock::BLUE, 0.55f},
                 {"<block scale=\"0.5\">", TBlock::RED, 0.5f},
                 {"<block class=\"-40\" scale=\"0.5\">", TBlock::RED, 0.5f}};
    for (const Case& c : cases) {
        ResetBlockGlobals();
        ASSERT_EQ(LoadText(std::string("<blocks>\n") + c.line + "\n"), 1);
        auto b = gBlockList.First();
        EXPECT_EQ(b->class_, c.kind) << c.line;
        EXPECT_FLOAT_EQ(b->scale, c.scale) << c.line;
        // Checks that the mended scale reached the body and not just the field: 48 * 0.5 gives 24.
        EXPECT_FLOAT_EQ(b->Center->radius, 48 * c.scale) << c.line;
    }
}

}  // namespace
