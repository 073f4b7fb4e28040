// The state the playthrough compares across a restart: every part of a
// stage save it claims to hold must move the hash when it changes, or a
// resume that loses it would pass unseen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/app_reset.h"
#include "driver/fake_clock.h"
#include "driver/level_start.h"
#include "driver/village_start.h"
#include "frontend/persistence/profile.h"
#include "frontend/trophies/trophy.h"
#include "platform/files.h"
#include "playthrough/state_hash.h"
#include "puzzle/world/player.h"
#include "support/test_env.h"
#include "village/buildings/upgrades.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager.h"

namespace {

struct TChange {
    const char* what;
    const char* shownAs;  // a word of the line that differs
    std::function<void()> apply;
};

TEST(PlaythroughState, EveryPartOfTheSaveMovesTheHash) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempHome home;
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    TFakeClockScope clock;
    ASSERT_GE(OpenGameScreens(), 0);
    TVillageStart start;
    start.stage = 13;
    start.everyBuilding = true;
    start.villagers = 4;
    OpenVillageStage(start);
    TUpgrade::SettleAllCreatures();
    ASSERT_TRUE(gCreatureList && gCreatureList->Count() > 0);
    ASSERT_GE(gTrophyList.Count(), 1);

    const TSavedState base = TakeSavedState();
    EXPECT_EQ(TakeSavedState().hash, base.hash) << "the same state hashes the same";
    EXPECT_EQ(StateDifference(base, TakeSavedState()), "");

    TVillageCreaturePtr someone;
    for (const TVillageCreaturePtr& c : *gCreatureList)
        if (!someone && c->sweet_home.lock()) someone = c;
    ASSERT_TRUE(someone) << "somebody has a home";
    TUpgradePtr built;
    for (const TUpgradePtr& u : gUpgradeList)
        if (!built && u->built) built = u;
    ASSERT_TRUE(built);

    const TChange changes[] = {
        {"coins", "coins", [] { gPlayer->money += 1; }},
        {"score", "score", [] { gPlayer->scores += 10; }},
        {"stage", "stage", [] { gPlayer->Profile->data->Stage += 1; }},
        {"village type", "village", [] { gVillageType = gVillageType == 1 ? 2 : 1; }},
        {"a villager's name", "villager", [&] { someone->name += "x"; }},
        {"a villager's home", "villager", [&] { someone->sweet_home.reset(); }},
        {"a building", "building", [&] { built->built = 0; }},
        {"a trophy", "trophy", [] { TTrophy::Enable(gTrophyList.First()->name); }},
    };
    // Each change on top of the ones before, each compared with the state just before it.
    TSavedState last = base;
    for (const TChange& c : changes) {
        c.apply();
        const TSavedState changed = TakeSavedState();
        EXPECT_NE(changed.hash, last.hash) << c.what;
        EXPECT_NE(StateDifference(last, changed).find(c.shownAs), std::string::npos) << c.what;
        last = changed;
    }
    ResetAllGlobals();
    ChangeDir(previous);
}

}  // namespace
