// The puzzle world: loading a level's world file and what comes with it,
// refusals that change nothing, clearing, the order of the frame's steps and
// which groups are drawn as ropes.
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "platform/files.h"
#include "platform/pixmap.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/floors.h"
#include "puzzle/world/player.h"
#include "puzzle/world/pushers.h"
#include "puzzle/world/trolleys.h"
#include "puzzle/world/water.h"
#include "puzzle/world/world.h"
#include "shell/app/resource_binding.h"
#include "shell/visuals/chain_lights.h"
#include "support/data_set.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

// Loads a fixture level into a new TWorld and checks what loading, refusing, clearing, stepping
// and drawing do to the world and to the global lists beside it. World, player, game and clock are
// globals shared with other tests, so SetUp saves them before replacing them and TearDown puts
// them back. The data set's scope is entered first and left last, so the cleanup still runs inside
// it.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no generated data set";
        data_ = std::make_unique<TDataSetScope>(LUMO_GAME_DIR);
        saved_ = {gWorld, gPlayer, gGame, gTime};
        gWorld = std::make_shared<TWorld>();
        gPlayer = std::make_shared<TPlayer>();
        gGame = std::make_shared<TGame>();
        gTime = 100000;
        TChainLights::Clear();
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp. Then nothing was saved, and going on would
        // overwrite the globals with empty values.
        if (!data_) return;
        // Blocks and world are cleared while gWorld is still the test's own; after the swap below,
        // Clear would empty the saved world instead.
        TBlock::ClearBlocks();
        gWorld->Clear();
        TChainLights::Clear();
        gWorld = saved_.world;
        gPlayer = saved_.player;
        gGame = saved_.game;
        gTime = saved_.time;
        data_.reset();
    }
    struct Saved {
        std::shared_ptr<TWorld> world;
        std::shared_ptr<TPlayer> player;
        std::shared_ptr<TGame> game;
        int time;
    } saved_;
    std::unique_ptr<TDataSetScope> data_;
    const std::string level_ = FixturePath("world/pile_world.xml");
};

TEST_F(WorldTest, LoadSetsUpTheLevel) {
    ASSERT_EQ(gWorld->LoadOld(level_), 1);
    EXPECT_EQ(gWorld->CriticalLine, 200);
    EXPECT_EQ(gPusherList.Count(), 1u);
    ASSERT_TRUE(gPlayer->Handle && gPlayer->Handle->Connector);
    EXPECT_FLOAT_EQ(gPlayer->Handle->Connector->x, 390);
    EXPECT_EQ(gChainLightsList.Count(), 17u);
    // 3 level statics and the pusher's 2.
    EXPECT_EQ(gWorld->Physics->Statics.Count(), 5u);
}

TEST_F(WorldTest, ARefusedFileChangesNothing) {
    ASSERT_EQ(gWorld->LoadOld(level_), 1);
    // The level file sets 200, so 123 would be lost if a refused file were applied even in part.
    gWorld->CriticalLine = 123;
    const auto claw = gPlayer->Handle;
    const size_t groups = gWorld->Physics->Groups.Count();
    TTempDir dir;
    const std::string wrongTag = dir.File("wrong.xml");
    {
        TStreamPtr s = WriteStream(wrongTag);
        ASSERT_TRUE(s);
        // This file opens and reads, but its first tag is not a world's, so it must be turned down
        // for its content. It is closed before the load so that the text is on disk.
        WriteLine(*s, "<group name=\"x\">");
        CloseStream(s);
    }
    for (const std::string& url : {dir.File("missing.xml"), wrongTag}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(gWorld->LoadOld(url), 0);
        EXPECT_EQ(gWorld->CriticalLine, 123);
        EXPECT_EQ(gPusherList.Count(), 1u);
        // The claw must be the very same object, not an equal one built anew.
        EXPECT_EQ(gPlayer->Handle, claw);
        EXPECT_EQ(gChainLightsList.Count(), 17u);
        EXPECT_EQ(gWorld->Physics->Groups.Count(), groups);
    }
    EXPECT_EQ(gWorld->LoadOld(TStreamPtr()), 0);
}

TEST_F(WorldTest, ASecondLoadWithoutClearKeepsOnePusher) {
    ASSERT_EQ(gWorld->LoadOld(level_), 1);
    ASSERT_EQ(gWorld->LoadOld(level_), 1);
    EXPECT_EQ(gPusherList.Count(), 1u);
    // Five again and not ten: a second load replaces the first level's statics and does not add to
    // them.
    EXPECT_EQ(gWorld->Physics->Statics.Count(), 5u);
}

TEST_F(WorldTest, ClearEmptiesTheWorldButKeepsTheGoal) {
    ASSERT_EQ(gWorld->LoadOld(level_), 1);
    gWorld->CreaturesToRelease = 12;
    // Water and a moving floor are added by hand so that Clear has them to remove.
    gWorld->Water = TWater::Create(TWater::WaterArray(0, 40, 21), 500);
    gWorld->MovingFloor = TFloor::Create(0, -0.1f);
    gWorld->Clear();
    EXPECT_EQ(gWorld->Physics->Groups.Count(), 0u);
    EXPECT_EQ(gWorld->Physics->Particles.Count(), 0u);
    EXPECT_EQ(gWorld->Physics->Statics.Count(), 0u);
    EXPECT_EQ(gPusherList.Count(), 0u);
    EXPECT_FALSE(gWorld->Water);
    EXPECT_FALSE(gWorld->MovingFloor);
    EXPECT_EQ(gTrolleyList.Count(), 0u);
    EXPECT_EQ(gWorld->CriticalLine, 200);
    EXPECT_EQ(gWorld->CreaturesToRelease, 12);
    // An empty world still steps and draws.
    gWorld->Update(1);
}

TEST_F(WorldTest, MoversRunBeforeThePhysicsStep) {
    ASSERT_EQ(gWorld->LoadOld(level_), 1);
    // A ball resting on a floor that rises every frame stays on it in the same frame.
    auto floor = TFloor::Create(0, -1);
    // The ball of radius 8 starts at y 390, so its lower edge at 398 is just above the floor at
    // 400. The first 60 frames let it settle before anything is checked.
    floor->Add(250, 400, 450, 400);
    gWorld->MovingFloor = floor;
    auto g = TPhysEngine_Group::Create(gWorld->Physics.get());
    auto p = TPhysEngine_Particle::Create(g, 350, 390, gWorld->Physics.get());
    p->radius = 8;
    for (int i = 0; i < 60; ++i) gWorld->Update(1);
    auto seg = floor->Static.ValueAtIndex(0);
    ASSERT_TRUE(seg);
    for (int i = 0; i < 10; ++i) {
        gWorld->Update(1);
        // Y grows downwards, so the ball's centre may lie no lower than the segment's height less
        // both radii, with half a pixel to spare. If the floor moved after the physics step, its
        // rise in that frame would not be answered until the next one.
        EXPECT_LE(p->y, seg->y1 - seg->radius - p->radius + 0.5f) << "frame " << i;
    }
}

TEST_F(WorldTest, OnlyAGroupNamedExactlyRopeIsDrawnAsARope) {
    if (!OpenTestScreen()) GTEST_SKIP() << "no display";
    ASSERT_EQ(gWorld->LoadOld(level_), 1);
    auto saved = gImageRopeTex;
    // Solid red makes rope pixels easy to tell from the rest. The fixture does not save this
    // texture, so the test restores it at the end.
    gImageRopeTex = SolidImage(8, 8, 0xFFFF0000u);
    // Builds a vertical rope of two particles at y 300 and 400 joined by one constraint; the
    // checks look at its middle, y 350.
    auto addRope = [&](const char* name, float x) {
        auto g = TPhysEngine_Group::Create(gWorld->Physics.get());
        g->name = name;
        auto a = TPhysEngine_Particle::Create(g, x, 300, gWorld->Physics.get());
        auto b = TPhysEngine_Particle::Create(g, x, 400, gWorld->Physics.get());
        TPhysEngine_Constraint::Create(g, a, b, gWorld->Physics.get());
        return g;
    };
    // One name differs in case and the other by a suffix, so neither a caseless nor a prefix
    // comparison would pass.
    addRope("Rope", 500);
    addRope("rope2", 600);
    auto empty = TPhysEngine_Group::Create(gWorld->Physics.get());
    empty->name = "rope";  // no constraints: nothing to draw, no crash
    Cls();
    gWorld->Draw();
    TPixmapPtr shot = GrabScreen();
    auto red = [&](int x, int y) { return (shot->ReadPixel(x, y) & 0xFFFFFF) == 0xFF0000u; };
    // This positive check gives the next two their meaning: red does appear where a rope is drawn.
    EXPECT_TRUE(red(100, 150)) << "the level's rope";
    EXPECT_FALSE(red(500, 350));
    EXPECT_FALSE(red(600, 350));
    gImageRopeTex = saved;
}

}  // namespace
