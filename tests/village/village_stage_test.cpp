// Visits to the village: newcomers, resume against a new stage, the stage
// table, Load and the visit's play time.
#include <algorithm>
#include <cmath>

#include "framework/resources/archive.h"
#include "puzzle/level/level.h"
#include "shell/app/startup.h"
#include "shell/dialogs/widget_updater.h"
#include "support/data_set.h"
#include "support/test_env.h"
#include "village/buildings/upgrades.h"
#include "village/screen/stage_table.h"
#include "village/walk/walk_graph.h"
#include "village_fixture.h"

namespace {

using village_stage = VillageScreenTest;

// Opens the village at chosen stages, often twice with a hide between, and checks what a visit
// brings: villagers, a story dialog, panel locks, a save or a resume. The fixture's progress
// decides whether a showing counts as a new stage or a resumed one, and saves and loads count the
// outcome. SetHided(1) ends a visit and drops its panel, but villagers can outlive it, so tables
// that count them call LoadClear first. The last tests cover Load and what hiding adds up and
// clears away.
TEST_F(village_stage, NewcomersByStageTypeAndDamage) {
    struct {
        int stage, type, damage, newcomers, damageAfter;
    } const cases[] = {
        {3, 1, 0, 2, 0},  {9, 1, 0, 2, 0},  {10, 1, 0, 1, 0},  {2, 1, 0, 1, 0},  {19, 2, 0, 2, 0},
        {22, 2, 0, 2, 0}, {23, 2, 0, 1, 0}, {36, 2, 0, 0, 0},  {5, 1, 3, 4, 0},  {5, 1, 1, 2, 1},
        {12, 1, 2, 2, 0},
    };
    // At stage 5, damage 3 raises the 2 newcomers to 4 and is used up, while damage 1 adds nobody
    // and stays at 1.
    for (const auto& c : cases) {
        gVillage->SetHided(1);
        gVillage->Load(c.type);
        gVillage->LoadClear();
        // Set between clearing and showing, because the showing is what turns damage into
        // newcomers.
        gVillage->State.Data.ParaziteDamage = c.damage;
        Show(c.stage, c.type);
        EXPECT_EQ(Ordinary(), c.newcomers) << "stage " << c.stage << " type " << c.type << " damage " << c.damage;
        EXPECT_EQ(gVillage->State.Data.ParaziteDamage, c.damageAfter) << "stage " << c.stage;
        for (const auto& v : *gCreatureList) {
            // Ids from 1000 up are passed over except the two guides, and so are good brownies;
            // the cave check is for those who arrive through it.
            if (v->ID >= 1000 && v->ID != TVillageCreature::Red_id && v->ID != TVillageCreature::Ell_id) continue;
            if (v->creature_color == TVillageCreature::BROWNIE_GOOD) continue;
            EXPECT_LE(std::fabs(v->x - gVillage->Cave_x), 10) << "out of the cave, stage " << c.stage;
            EXPECT_LE(std::fabs(v->y - gVillage->Cave_y), 5);
            EXPECT_TRUE(v->hided) << "each waits in the cave for its turn";
        }
    }
}

TEST_F(village_stage, ANewStageSavesOnceAResumeNeverAndBothReplayTheDialog) {
    gLevelCount = 10;
    const int level = 7;  // a level of stage 5
    gLevelInfo[level][0] = 5;
    // The saved stage 4 is below the shown 5, which makes the first visit a new stage. Level 7
    // lies within the count of 10 and is entered above as a level of stage 5.
    progress = {true, true, 4, level};
    Show(5);  // the save is behind: a new stage
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(loads, 0);
    gVillage->SetHided(1);
    progress.Stage = 5;
    Show(5);  // saved at this stage: resumed
    gVillage->SetHided(1);
    Show(5);
    EXPECT_EQ(saves, 1) << "a resumed visit is not saved again";
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(gGame->Level, level) << "the saved level is played next";
    ASSERT_EQ(gDialogVillageRequests.size(), 3u);
    for (const auto& r : gDialogVillageRequests) EXPECT_EQ(r.id, 1016) << "every showing replays the stage's line";
}

TEST_F(village_stage, WithoutAPlayerOrProgressNothingIsResumedOrSaved) {
    struct {
        TVillageProgress p;
        const char* log;
    } const cases[] = {{{false, false, 0, 0}, "No current player"},
                       {{true, false, 0, 0}, "has no saved progress"}};
    for (const auto& c : cases) {
        progress = c.p;
        Show(5);
        gVillage->SetHided(1);
        EXPECT_EQ(saves + loads, 0);
        EXPECT_NE(h.LogText().find(c.log), std::string::npos) << c.log;
    }
}

TEST_F(village_stage, EveryRowOfTheStageTable) {
    struct {
        int stage, dialog, delay, locked;
    } const rows[] = {
        {1, 1001, 3000, 0},  {2, 1003, 3000, 0},  {3, 1011, 2000, 0},  {4, 1014, 2000, 1},  {5, 1016, 2000, 0},
        {6, 1019, 4000, 0},  {7, 1024, 2000, 1},  {8, 1025, 2000, 0},  {9, 1028, 2000, 1},  {10, 1030, 2000, 1},
        {11, 0, 0, 0},       {12, 1037, 2000, 0}, {13, 0, 0, 0},       {15, 1038, 2000, 1}, {16, 1041, 4000, 1},
        {17, 1047, 2000, 1}, {18, 2009, 3000, 0}, {19, 2034, 2000, 0}, {20, 2011, 2000, 1}, {21, 0, 0, 0},
        {22, 2013, 2000, 0}, {23, 2014, 2000, 1}, {25, 2016, 2000, 0}, {26, 2017, 2000, 0}, {27, 2018, 2000, 0},
        {28, 2019, 1500, 0}, {31, 2022, 2000, 1}, {33, 0, 0, 0},       {35, 2032, 2000, 0}, {36, 2040, 8000, 1},
    };
    for (const auto& r : rows) {
        gDialogVillageRequests.clear();
        gVillage->SetHided(1);
        Show(r.stage, r.stage >= 18 ? VILLAGE_SNOW : VILLAGE_DESERT);
        if (r.dialog) {
            ASSERT_EQ(gDialogVillageRequests.size(), 1u) << "stage " << r.stage;
            EXPECT_EQ(gDialogVillageRequests[0].id, r.dialog);
            EXPECT_EQ(gDialogVillageRequests[0].delay, r.delay) << "stage " << r.stage;
            EXPECT_EQ(gDialogVillageRequests[0].locked, r.locked) << "stage " << r.stage;
        } else {
            EXPECT_TRUE(gDialogVillageRequests.empty()) << "stage " << r.stage;
        }
        // The panel gives way where the stage has a row, even one without a dialog, as at 11 and
        // 33. Stages 13 and 21 have no row, and there the panel stays.
        const bool slides = r.dialog || r.stage == 11 || r.stage == 33;
        EXPECT_EQ(gVillage->Panel->Updater->IsHiding(), slides ? 1 : 0) << "stage " << r.stage;
        EXPECT_EQ(FindStageRow(r.stage) != nullptr, r.dialog || r.stage == 11 || r.stage == 33);
    }
}

TEST_F(village_stage, RelaxedStage26DoesNothing) {
    // Set before the showing, which depends on it: in the ordinary game the same stage requests
    // dialog 2017 and sends the panel away.
    gGame->GameMode = TGame::RELAXED;
    Show(26, VILLAGE_SNOW);
    EXPECT_TRUE(gDialogVillageRequests.empty());
    EXPECT_EQ(gVillage->Panel->Updater->IsShowing(), 1) << "the panel stays";
}

TEST_F(village_stage, PanelLocksByStage) {
    struct {
        int stage, build, trophy, play;
    } const cases[] = {{1, 1, 1, 0}, {2, 0, 1, 0}, {3, 0, 1, 0}, {17, 1, 1, 1}};
    for (const auto& c : cases) {
        gVillage->SetHided(1);
        Show(c.stage);
        // Taken anew for each row, as hiding dropped the panel of the row before.
        const TPanelPtr& p = gVillage->Panel;
        EXPECT_EQ(p->Button_BUILD->locked, c.build) << "stage " << c.stage;
        EXPECT_EQ(p->Button_TROPHY->locked, c.trophy) << "stage " << c.stage;
        EXPECT_EQ(p->Button_PLAY->locked, c.play) << "stage " << c.stage;
    }
}

TEST_F(village_stage, StageOneKeepsOnlyLowIdsAndBringsBothGuides) {
    // The ids are set by hand to 1 and 2, either side of the limit: stage 1 keeps the first
    // villager and removes the second.
    auto low = TVillageCreature::Create(100, 100, 2, 1);
    low->ID = 1;
    auto other = TVillageCreature::Create(100, 100, 2, 1);
    other->ID = 2;
    Show(1);
    gVillage->SetHided(1);
    Show(1);
    EXPECT_EQ(WithId(1), 1) << "an ID of 1 survives";
    EXPECT_EQ(WithId(2), 0);
    EXPECT_EQ(WithId(TVillageCreature::Red_id), 1) << "made again at each showing, never twice";
    EXPECT_EQ(WithId(TVillageCreature::Ell_id), 1);
    auto red = TVillageCreature::SearchByID(TVillageCreature::Red_id);
    EXPECT_EQ(red->Brainless, 1);
    EXPECT_EQ(red->ConstantMove[1], 425);
    EXPECT_EQ(gVillage->State.Data.DayTime, TVillageMode::NIGHT);
    EXPECT_EQ(gVillage->TimeStop, 1) << "the first night stands still";
}

TEST_F(village_stage, TheYetiAtEveryVisitOf25AndOnceAt28And33) {
    struct {
        int stage, yetis;
    } const cases[] = {{25, 2}, {28, 1}, {33, 1}};
    for (const auto& c : cases) {
        gVillage->SetHided(1);
        // Without this the two yetis of stage 25 would still be counted at 28. The two visits per
        // row then tell a yeti per visit, 2 in all, from one that is not repeated.
        gVillage->LoadClear();
        Show(c.stage, VILLAGE_SNOW);
        gVillage->SetHided(1);
        Show(c.stage, VILLAGE_SNOW);
        EXPECT_EQ(WithId(TVillageCreature::Yeti_id), c.yetis) << "stage " << c.stage;
    }
}

TEST_F(village_stage, LoadOfNoneOrTheCurrentTypeChangesNothing) {
    ASSERT_EQ(gVillageType, VILLAGE_DESERT);
    const TUpgradePtr first = gUpgradeList.First();
    ASSERT_TRUE(first) << "the desert's buildings are loaded";
    // 0 is no type and 1 the desert already loaded. Comparing pointers rather than names catches a
    // reload that fills the list with new objects.
    for (int type : {0, 1}) {
        gVillage->Load(type);
        EXPECT_EQ(gUpgradeList.First(), first) << "type " << type;
        EXPECT_EQ(gVillageType, VILLAGE_DESERT);
    }
}

TEST_F(village_stage, LoadWithMissingFilesKeepsTheOldGraphAndBuildings) {
    const TUpgradePtr first = gUpgradeList.First();
    const int nodes = gNodeList ? gNodeList->Count() : 0;
    ASSERT_GT(nodes, 0);
    TTempDir empty;
    {
        // The empty folder serves as the data set for this Load alone; the scope ends before the
        // checks. The type still changes to snow although neither graph nor buildings are
        // replaced.
        TDataSetScope nowhere(empty.Path());
        gVillage->Load(VILLAGE_SNOW);
    }
    EXPECT_EQ(gVillageType, VILLAGE_SNOW);
    EXPECT_EQ(gUpgradeList.First(), first);
    EXPECT_EQ(gNodeList->Count(), nodes);
    EXPECT_NE(h.LogText().find("previous graph stays"), std::string::npos);
}

TEST_F(village_stage, HidingLogsTheVisitsLengthOnlyAfterAShowing) {
    // The total is a running global, so the visit is checked as a difference from this value.
    const int total = gTotalPlayTime;
    gVillage->SetHided(1);
    EXPECT_EQ(h.LogText().find("Time:"), std::string::npos) << "never shown: no visit";
    Show(5);
    // 125000 ms is 2 times 60000 plus 5000, hence 2 Min 5 sec. The clock is moved by hand, which
    // keeps the sum exact.
    gTime += 125000;
    gVillage->SetHided(1);
    EXPECT_NE(h.LogText().find("Time: 2 Min 5 sec"), std::string::npos);
    EXPECT_EQ(gTotalPlayTime, total + 125000);
    gVillage->SetHided(1);
    EXPECT_EQ(gTotalPlayTime, total + 125000) << "a second hide adds nothing";
}

TEST_F(village_stage, ShowHideTwiceLeavesWidgetsAndEmittersAtTheirBaseline) {
    // Counted once, before the first showing, and used for both rounds, so leftovers of the first
    // visit cannot slip into a newer baseline.
    const int widgets = gWidgetManager->WidgetsList.Count();
    for (int round = 0; round < 2; ++round) {
        Show(5);
        Frames(3);
        EXPECT_GT(gWidgetManager->WidgetsList.Count(), widgets);
        gVillage->SetHided(1);
        EXPECT_EQ(gWidgetManager->WidgetsList.Count(), widgets) << "round " << round;
        EXPECT_EQ(gVillage->State.Emitters.Count(), 0) << "round " << round;
        EXPECT_FALSE(gVillage->Panel);
    }
}

}  // namespace
