// The named scenes of tools/driver/scenes.h: the box pile is made of the
// game's own boxes, and the busy level starts with every one of its boxes on
// the field.
#include <gtest/gtest.h>

#include <string>

#include "driver/fake_clock.h"
#include "driver/level_start.h"
#include "driver/scenes.h"
#include "framework/core/main_loop.h"
#include "platform/files.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "support/test_env.h"

namespace {

TEST(Scenes, TheBoxPileIsMadeOfTheGamesBoxes) {
    TPhysEngine pile;
    TBoxPileLayout layout;
    layout.boxes = 6;
    layout.columns = 3;
    BuildBoxPile(pile, layout);
    TPhysEngine game;
    const TPhysGroupPtr model = TBlock::CreateBlockGroupIn(&game);
    ASSERT_EQ(pile.Groups.Count(), 6);
    for (const TPhysGroupPtr& g : pile.Groups) {
        // The same particles and links, by name, as the builder makes.
        auto p = g->frstp, q = model->frstp;
        for (; p && q; p = p->nxt, q = q->nxt) {
            EXPECT_EQ(p->name, q->name);
            EXPECT_FLOAT_EQ(p->radius, q->radius);
            EXPECT_EQ(p->sticky, 1);
        }
        EXPECT_FALSE(p || q) << "as many particles as a game box";
        auto c = g->frstc, d = model->frstc;
        for (; c && d; c = c->nxt, d = d->nxt) EXPECT_FLOAT_EQ(c->length, d->length);
        EXPECT_FALSE(c || d) << "as many links as a game box";
    }
}

TEST(Scenes, TheBusyLevelStartsWithAllItsBoxes) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempHome home;
    const std::string previous = CurrentDir();
    TLevelFolder folder(LUMO_GAME_DIR);
    const int level = AddBusyLevel(folder);
    ASSERT_GT(level, 0);
    ASSERT_TRUE(ChangeDir(folder.Path()));
    TFakeClockScope clock;
    ASSERT_GE(OpenGameScreens(), level);
    StartLevelScreen(level, true);
    for (int i = 0; i < 5; ++i) {
        RunLoopHooks();
        FinishFrame(BeginFrame(false), false);
    }
    ChangeDir(previous);
    EXPECT_EQ(gGame->Level, level);
    int onField = 0;
    for (const TBlockPtr& b : gBlockList) onField += b->Released ? 1 : 0;
    EXPECT_EQ(onField, kBusyLevelBoxes) << "besides the claw's box";
}

}  // namespace
