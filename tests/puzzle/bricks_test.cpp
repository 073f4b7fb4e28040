// The brick wall: the bricks file, damage and bursts, dropping and landing,
// damage frames and the count the completion check reads.
#include <limits>
#include <string>
#include <vector>

#include "platform/stream.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/puzzle_globals.h"
#include "puzzle/world/bricks.h"
#include "support/test_env.h"
#include "village/screen/village_screen.h"

namespace {

// Counts standing bricks only. A burst brick leaves a null pointer in its cell, while a cell
// marked empty still has an object, so both have to be passed over.
int CountBricks() {
    int n = 0;
    for (const auto& column : gBrickWall)
        for (const auto& b : column)
            if (b && !b->empty) ++n;
    return n;
}

class Bricks : public ::testing::Test {
protected:
    // The wall lives in globals, so it is reset before the test as well as after it: neither an
    // earlier test in the same process nor a later one shares its state.
    void SetUp() override {
        SeedTestRandom();
        ResetBrickGlobals();
        gVillageType = 1;
    }
    void TearDown() override { ResetBrickGlobals(); }
    TFakeClockScope clock_;
};

TEST_F(Bricks, LoadReadsTheWallAndRefusesBadFiles) {
    struct Case {
        const char* name;
        std::string text;
        int bricks;  // -1: no wall at all
        int active;
    } cases[] = {
        {"root only", "<bricks>\n</bricks>\n", 64, 1},
        {"nodes override", "<bricks>\n <node x=\"0\" y=\"0\" hp=\"7\" empty=\"0\"/>\n"
                           " <node x=\"7\" y=\"7\" hp=\"40\" empty=\"1\"/>\n</bricks>\n", 63, 1},
        {"outside the wall", "<bricks>\n <node x=\"8\" y=\"0\" hp=\"1\" empty=\"1\"/>\n"
                             " <node x=\"-1\" y=\"3\" hp=\"1\" empty=\"1\"/>\n</bricks>\n", 64, 1},
        {"wrong first tag", "<walls>\n <node x=\"0\" y=\"0\" hp=\"7\" empty=\"0\"/>\n", -1, 0},
        {"empty file", "", -1, 0},
        {"garbage values", "<bricks>\n <node x=\"zz\" y=\"9999999999999\" hp=\"\" empty=\"x\"/>\n", 64, 1},
        {"stops at a foreign tag", "<bricks>\n<other/>\n <node x=\"0\" y=\"0\" hp=\"1\" empty=\"1\"/>\n", 64, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetBrickGlobals();
        TBrick::Load(TextStream(c.text));
        if (c.bricks < 0) {
            EXPECT_TRUE(gBrickWall.empty());
        } else {
            ASSERT_EQ(gBrickWall.size(), 8u);
            EXPECT_EQ(CountBricks(), c.bricks);
            EXPECT_EQ(gBrickOriginY, 210);
        }
        EXPECT_EQ(gBrickWallActive, c.active);
    }
    // A node sets both the hit points and the whole-brick hit points.
    TBrick::Load(TextStream("<bricks>\n <node x=\"2\" y=\"3\" hp=\"7\" empty=\"0\"/>\n"));
    EXPECT_EQ(gBrickWall[2][3]->hp, 7);
    EXPECT_EQ(gBrickWall[2][3]->max_hp, 7);
    // The wall is indexed by column, then row, with cells of 48 pixels: column 2 starts at x 281
    // and row 3 at y 354.
    EXPECT_EQ(gBrickWall[2][3]->x, 2 * 48 + 185);
    EXPECT_EQ(gBrickWall[2][3]->y, 3 * 48 + 210);
    // A cell without a node keeps the default of 40.
    EXPECT_EQ(gBrickWall[0][0]->hp, 40);
}

// Hit points a file gives past the limit either way are brought to it, and
// hits stop at the lowest an int holds: a pack never makes them wrap.
TEST_F(Bricks, HitPointsStayWithinTheirLimits) {
    const struct {
        const char* hp;
        int kept;
    } rows[] = {{"2147483647", kPackMaxBrickHp},  {"-2147483648", -kPackMaxBrickHp}, {"1000000", 1000000},
                {"-1000001", -kPackMaxBrickHp}, {"40", 40},                          {"-5", -5}};
    for (const auto& r : rows) {
        ResetBrickGlobals();
        // The cell is marked empty so that the hit further down only lowers its points. A standing
        // brick this far below zero would burst instead.
        TBrick::Load(TextStream(std::string("<bricks>\n <node x=\"0\" y=\"0\" hp=\"") + r.hp + "\" empty=\"1\"/>\n"));
        ASSERT_EQ(gBrickWall.size(), 8u) << r.hp;
        EXPECT_EQ(gBrickWall[0][0]->hp, r.kept) << r.hp;
        EXPECT_EQ(gBrickWall[0][0]->max_hp, r.kept) << r.hp;
    }
    TBrickPtr b = gBrickWall[0][0];
    // Taking 10 from five above the minimum would overflow a signed int, which is undefined in
    // C++, so the subtraction has to stop at the minimum.
    b->hp = std::numeric_limits<int>::min() + 5;
    TBrick::Hit(static_cast<int>(b->x) + 24, static_cast<int>(b->y) + 24, 10);
    EXPECT_EQ(b->hp, std::numeric_limits<int>::min());
}

TEST_F(Bricks, AWallMarkedAllEmptyIsNotActive) {
    std::string text = "<bricks>\n";
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            text += " <node x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" hp=\"40\" empty=\"1\"/>\n";
    // The wall itself is still built. It is inactive because none of its 64 cells holds a standing
    // brick.
    TBrick::Load(TextStream(text + "</bricks>\n"));
    EXPECT_EQ(CountBricks(), 0);
    EXPECT_EQ(gBrickWallActive, 0);
}

TEST_F(Bricks, DamageFramesFollowTheHitPoints) {
    struct Case {
        int hp, max_hp, frame;
    } cases[] = {{40, 40, 0}, {30, 40, 0}, {26, 40, 0}, {25, 40, 1}, {20, 40, 1},
                 {14, 40, 1}, {13, 40, 2}, {10, 40, 2}, {0, 40, 2}, {-5, 40, 2}};
    for (const auto& c : cases) {
        TBrick b;
        b.hp = c.hp;
        b.max_hp = c.max_hp;
        EXPECT_EQ(b.DamageFrame(), c.frame) << c.hp << "/" << c.max_hp;
    }
}

TEST_F(Bricks, FourHitsOfTenBurstAWholeBrick) {
    TBrick::CreateWall(8, 8);
    TBrickPtr b = gBrickWall[3][4];
    // Half of the 48 pixel cell: from the centre a hit stays well inside one brick, so the
    // neighbours lose nothing.
    const int cx = static_cast<int>(b->x) + 24, cy = static_cast<int>(b->y) + 24;
    for (int i = 0; i < 3; ++i) TBrick::Hit(cx, cy, 10);
    EXPECT_EQ(b->hp, 10);
    EXPECT_EQ(gBrickWall[3][4], b);
    TBrick::Hit(cx, cy, 10);
    // The fourth hit brings 40 down to 0. The burst clears the cell at once, without waiting for
    // an update, and the local pointer is what keeps the brick object alive.
    EXPECT_EQ(gBrickWall[3][4], nullptr);
    EXPECT_EQ(CountBricks(), 63);
    EXPECT_EQ(gBrickWallActive, 1);
}

TEST_F(Bricks, AHitReachesFivePixelsPastTheCell) {
    TBrick::CreateWall(8, 8);
    // The corner shared by four cells damages all four.
    const int corner_x = 185 + 2 * 48, corner_y = 208 + 3 * 48;
    TBrick::Hit(corner_x, corner_y, 10);
    for (auto [c, r] : std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {1, 3}, {2, 3}})
        EXPECT_EQ(gBrickWall[c][r]->hp, 30) << c << "," << r;
    EXPECT_EQ(gBrickWall[0][0]->hp, 40);
    // 5 pixels left of the wall still reaches the first column; 6 does not.
    TBrick::Hit(185 - 5, 208 + 10, 1);
    EXPECT_EQ(gBrickWall[0][0]->hp, 39);
    TBrick::Hit(185 - 6, 208 + 10, 1);
    EXPECT_EQ(gBrickWall[0][0]->hp, 39);
}

TEST_F(Bricks, AnEmptyCellLosesHitPointsButNeverBursts) {
    TBrick::CreateWall(8, 8);
    TBrickPtr b = gBrickWall[0][0];
    b->empty = 1;
    TBrick::Hit(static_cast<int>(b->x) + 24, static_cast<int>(b->y) + 24, 100);
    // Points are not held at zero: 40 less 100 leaves -60, and the cell keeps its object.
    EXPECT_EQ(b->hp, -60);
    EXPECT_EQ(gBrickWall[0][0], b);
}

TEST_F(Bricks, BricksDropOneCellPerBrickPerUpdate) {
    TBrick::CreateWall(8, 8);
    TBrickPtr row4 = gBrickWall[2][4], row3 = gBrickWall[2][3];
    gBrickWall[2][5] = nullptr;
    // The column is walked from the top down. Row 3 is visited while row 4 is still below it, then
    // row 4 moves into the gap, so row 3 has to wait for the second update.
    TBrick::UpdateBricks(1);
    EXPECT_EQ(gBrickWall[2][5], row4);
    EXPECT_EQ(row4->wall_y, 5);
    EXPECT_EQ(gBrickWall[2][4], nullptr);
    EXPECT_EQ(gBrickWall[2][3], row3);  // met before the gap opened under it
    TBrick::UpdateBricks(1);
    EXPECT_EQ(gBrickWall[2][4], row3);
}

TEST_F(Bricks, ABrickFallsThroughSeveralGapsInOnePass) {
    TBrick::CreateWall(8, 8);
    TBrickPtr row4 = gBrickWall[5][4];
    const float y0 = row4->y;
    gBrickWall[5][5] = nullptr;
    gBrickWall[5][6] = nullptr;
    TBrick::UpdateBricks(1);
    // The walk goes downwards, so the brick handed to row 5 is met again there and passed on to
    // row 6 within the same update.
    EXPECT_EQ(gBrickWall[5][6], row4);
    // It changed cells twice but gained speed once: 1.35 * 1.06 is 1.431. The drawn position moves
    // by just that much and lags behind the cell the brick already occupies.
    EXPECT_FLOAT_EQ(row4->dy, 1.35f * 1.06f);
    EXPECT_FLOAT_EQ(row4->y, y0 + 1.35f * 1.06f);
}

TEST_F(Bricks, AFallingBrickLandsOnItsCellAndBounces) {
    TBrick::CreateWall(8, 8);
    TBrickPtr row6 = gBrickWall[1][6];
    gBrickWall[1][7] = nullptr;
    // The brick owns its new cell after the first update, but its y takes many more to get there.
    // The limit of 200 ends the loop if it never lands.
    for (int i = 0; i < 200 && row6->y < 7 * 48 + gBrickOriginY; ++i) TBrick::UpdateBricks(1);
    EXPECT_EQ(row6->y, 7 * 48 + gBrickOriginY);  // lands exactly on its cell
    EXPECT_EQ(row6->impulse_flag, 1);
    // Landing also leaves an impulse in the entry for the brick's column, here column 1.
    ASSERT_TRUE(gBrickImpulses[1]);
    EXPECT_LE(row6->dy, 10.0f);
}

TEST_F(Bricks, TheCountReachesZeroOnceEveryBrickHasBurst) {
    TBrick::CreateWall(8, 8);
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            TBrickPtr b = gBrickWall[c][r];
            // One point left, so a single hit of 10 at the centre bursts the brick without
            // touching the cells around it.
            b->hp = 1;
        }
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) TBrick::Hit(185 + c * 48 + 24, 208 + r * 48 + 24, 10);
    EXPECT_EQ(gBrickWallActive, 0);
    // The active flag is already 0 after the last hit, while the count is checked only once an
    // update has run.
    TBrick::UpdateBricks(1);
    EXPECT_EQ(gBrickCount, 0);
}

TEST_F(Bricks, SaveWritesWhatLoadReads) {
    TTempDir dir;
    TBrick::Load(TextStream("<bricks>\n <node x=\"1\" y=\"2\" hp=\"17\" empty=\"0\"/>\n"
                      " <node x=\"6\" y=\"0\" hp=\"40\" empty=\"1\"/>\n</bricks>\n"));
    const std::string path = dir.File("wall");
    ASSERT_EQ(TBrick::Save(path), 1);
    // Save was given a path without an extension and wrote to wall.xml, so that is the name to
    // read back.
    TStreamPtr s = ReadStream(path + ".xml");
    ASSERT_TRUE(s);
    // The wall is dropped first, so the values checked below can only come from the saved file.
    ResetBrickGlobals();
    TBrick::Load(s);
    ASSERT_EQ(gBrickWall.size(), 8u);
    EXPECT_EQ(gBrickWall[1][2]->hp, 17);
    EXPECT_EQ(gBrickWall[6][0]->empty, 1);
    EXPECT_EQ(CountBricks(), 63);
    // Save does not create folders on the way: a path inside a folder that is not there gives 0.
    EXPECT_EQ(TBrick::Save(dir.File("missing/folder/wall.xml")), 0);
}

}  // namespace
