// The village resumes from its stage save in the real game: a new stage's
// visit is saved, every global is put back, the profiles are read again and
// the village is shown: the same villagers (ids, names, homes), the same
// buildings with their residents, the same trophies and coins. The resumed
// village is saved as build/artefacts/village_restored.png. A resumed visit
// that asks for a building before the level lets a player who cannot buy
// one play on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "app/app_reset.h"
#include "driver/dialog_record.h"
#include "driver/fake_clock.h"
#include "driver/level_start.h"
#include "driver/village_start.h"
#include "framework/core/main_loop.h"
#include "framework/text/log.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/persistence/profile.h"
#include "frontend/persistence/save_codec.h"
#include "frontend/trophies/trophy.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/level/level.h"
#include "puzzle/world/player.h"
#include "shell/app/startup.h"
#include "shell/visuals/count.h"
#include "support/frame_steps.h"
#include "support/frontend_screens.h"
#include "support/program_folder.h"
#include "support/test_env.h"
#include "village/buildings/build_dialog.h"
#include "village/buildings/upgrades.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"
#include "village/villagers/villager.h"
#include "village/village_state.h"

namespace {

std::string NameOf(const std::weak_ptr<TUpgrade>& b) {
    const TUpgradePtr u = b.lock();
    return u ? u->upgrade_name : "";
}

// What a resume must give back, in a form that compares.
struct TVillageState {
    std::vector<std::tuple<int, std::string, std::string>> villagers;  // id, name, home
    std::vector<std::pair<std::string, std::vector<int>>> buildings;    // built, with residents
    std::vector<std::string> trophies;                                  // won
    std::vector<int> flags;                                             // the village's Buildings flags
    int money = 0, scores = 0, type = 0;

    static TVillageState Take() {
        TVillageState s;
        if (gCreatureList)
            for (const TVillageCreaturePtr& c : *gCreatureList)
                s.villagers.emplace_back(c->ID, c->name, NameOf(c->sweet_home));
        std::sort(s.villagers.begin(), s.villagers.end());
        for (const TUpgradePtr& u : gUpgradeList) {
            if (!u->built) continue;
            std::vector<int> residents;
            for (const TVillageCreaturePtr& c : u->LivingCreatureList) residents.push_back(c->ID);
            std::sort(residents.begin(), residents.end());
            s.buildings.emplace_back(u->upgrade_name, residents);
        }
        for (const TTrophyPtr& t : gTrophyList)
            if (t->enabled) s.trophies.push_back(t->name);
        s.flags.assign(std::begin(VillageState().Data.Buildings), std::end(VillageState().Data.Buildings));
        s.money = gPlayer ? gPlayer->money : -1;
        s.scores = gPlayer ? gPlayer->scores : -1;
        s.type = gVillageType;
        return s;
    }
    bool operator==(const TVillageState& o) const {
        return villagers == o.villagers && buildings == o.buildings && trophies == o.trophies && flags == o.flags &&
               money == o.money && scores == o.scores && type == o.type;
    }
};

void ClickOn(const TWidgetPtr& w) {
    ClickScreenAt(static_cast<int>(w->_x) + w->_width / 2, static_cast<int>(w->_y) + w->_height / 2);
}

// Plays the visit's story as a player would until the village waits for
// PLAY (at most `limit` frames): each phrase skipped with the dialog's Skip
// button, a villager with a quest clicked on its bubble. Whether it waits.
bool PlayTheStoryOut(int limit) {
    auto waiting = [] {
        const TPanelPtr& p = gVillage->Panel;
        return !gQuestPending && !gVillageDialogActive && !FindListed<TDialogVillage>() &&
               gVillage->State.UserInputEnable && p && p->Visible && static_cast<int>(p->_x) == TPanel::SHOWN_X;
    };
    for (int i = 0; i < limit && !waiting(); i += 20) {
        if (auto d = FindListed<TDialogVillage>(); d && d->Phrase && d->Death == 0 && d->ButtonSkip) {
            ClickOn(d->ButtonSkip);
        } else if (gVillage->State.UserInputEnable && gCreatureList) {
            for (const TVillageCreaturePtr& c : *gCreatureList)
                if (c->Emotion == static_cast<int>(TActivity::QUEST) && !c->hided)
                    ClickScreenAt(static_cast<int>(c->x + gVillage->Scroll_x), static_cast<int>(c->y + c->jump_h - 10));
        }
        LoopFrames(15, false);
    }
    return waiting();
}

// The real game started headless on the program folder, with a per-user
// folder and a clock of its own.
class village_resume : public TGameFolderTest {
protected:
    void SetUp() override {
        TGameFolderTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_GE(OpenGameScreens(), 0);
    }
    void TearDown() override {
        if (!IsSkipped()) ResetAllGlobals();
        TGameFolderTest::TearDown();
    }

    // Plays stage 13's visit for a moment, saves it, and gives the save's
    // bytes (empty when there was no save to read).
    std::vector<uint8_t> SavedStage13() {
        TVillageStart start;
        start.stage = 13;
        OpenVillageStage(start);
        LoopFrames(2, false);
        if (!gPlayer->Profile || gPlayer->Profile->Save() != 1) return {};
        TStreamPtr in = ReadStream(gPlayer->Profile->path);
        return in ? ReadAllBytes(*in) : std::vector<uint8_t>{};
    }

    // The game starts again from the files and resumes Tester's saved visit.
    static bool ResumeSavedVisit() {
        ResetAllGlobals();
        if (OpenGameScreens() < 0) return false;
        TProfilePtr player = TProfile::SearchByName("Tester");
        if (!player || !player->data) return false;
        gPlayer->Profile = player;
        player->SetUser();
        gMainMenu->SetHided(1);
        gGame->Stage = player->data->Stage;
        TLevel::SetLevel(player->data->Level);
        gVillage->Load(player->data->Island);
        gVillage->SetHided(0);
        return true;
    }

    TTempHome home_;
    TFakeClockScope clock_;
};

TEST_F(village_resume, AStageSaveComesBackAfterEveryGlobalIsReset) {
    // A new stage's visit with a built village, its own villagers and
    // newcomers settled in, two trophies won and some coins.
    TVillageStart start;
    start.stage = 13;
    start.everyBuilding = true;
    start.villagers = 8;
    start.dayPhase = TVillageMode::DAY;
    OpenVillageStage(start);
    LoopFrames(60, false);
    TUpgrade::SettleAllCreatures();
    ASSERT_GE(gTrophyList.Count(), 2);
    std::vector<std::string> won;
    for (const TTrophyPtr& t : gTrophyList)
        if (won.size() < 2) won.push_back(t->name);
    for (const std::string& n : won) TTrophy::Enable(n);
    gPlayer->money = 777;
    gPlayer->scores = 43210;
    TProfilePtr player = gPlayer->Profile;
    ASSERT_TRUE(player && player->data);
    // The save names the stage's first level, as a stage's end leaves it.
    int level = 1;
    while (level < 67 && TLevel::GetInfo(level, 0) < 13) ++level;
    ASSERT_EQ(TLevel::GetInfo(level, 0), 13);
    TLevel::SetLevel(level);
    gGame->Stage = 13;
    ASSERT_EQ(player->Save(), 1) << "the stage save is written";
    const TVillageState saved = TVillageState::Take();
    ASSERT_GT(saved.villagers.size(), 8u);
    ASSERT_FALSE(saved.buildings.empty());
    bool someoneHasAHome = false;
    for (const auto& v : saved.villagers) someoneHasAHome = someoneHasAHome || !std::get<2>(v).empty();
    EXPECT_TRUE(someoneHasAHome);

    // Everything in memory goes; the game starts again from the files.
    ResetAllGlobals();
    ASSERT_GE(OpenGameScreens(), 0);
    EXPECT_TRUE(!gCreatureList || gCreatureList->Count() == 0);
    TProfilePtr again = TProfile::SearchByName("Tester");
    ASSERT_TRUE(again) << "the save file is found";
    gPlayer->Profile = again;
    again->SetUser();
    ASSERT_TRUE(again->data);
    EXPECT_EQ(again->data->Stage, 13);
    EXPECT_EQ(again->data->Level, level);
    gMainMenu->SetHided(1);
    gGame->Stage = again->data->Stage;
    TLevel::SetLevel(again->data->Level);
    gVillage->Load(again->data->Island);
    gVillage->SetHided(0);
    LoopFrames(2, false);

    const TVillageState resumed = TVillageState::Take();
    EXPECT_TRUE(resumed == saved);
    EXPECT_EQ(resumed.villagers, saved.villagers);
    EXPECT_EQ(resumed.buildings, saved.buildings);
    EXPECT_EQ(resumed.trophies, won);
    // Built paving comes back as paving: roads finished later are paved and
    // the build dialog offers no paving again.
    EXPECT_EQ(resumed.flags, saved.flags);
    EXPECT_EQ(resumed.flags[UPGRADE_FLAG_ROADS], 1);
    ASSERT_TRUE(gVillage->State.UpgradeDialog);
    for (const TUpgradePtr& u : gVillage->State.UpgradeDialog->AvailUpgrades) EXPECT_NE(u->Class, "road2");
    EXPECT_EQ(resumed.money, 777);
    EXPECT_EQ(resumed.scores, 43210);

    LoopFrames(120, false);
    EXPECT_TRUE(SaveLoopFrame("village_restored.png"));
}

// A save whose raid damage, stage or level no village reaches is refused
// (its player is not listed) and kept beside the save: the visits that follow
// are new stages of the usual size, and the game's stage and level stay
// those of a game. Both villages' own lists fit the bounds a save is read
// with.
TEST_F(village_resume, ASaveWithValuesNoVillageReachesIsRefused) {
    for (int type : {1, 2}) {
        gVillage->Load(type);
        int residents = 0;
        for (const TUpgradePtr& u : gUpgradeList)
            if (IsHut(u->Class)) residents += u->capacity;
        EXPECT_LE(static_cast<int>(gUpgradeList.Count()), kMaxSavedBuildings) << type;
        // Homeless newcomers, story characters and a raid's parasites come
        // on top of the residents.
        EXPECT_LE(2 * residents, kMaxSavedVillagers) << type;
    }
    const std::vector<uint8_t> saved = SavedStage13();
    ASSERT_FALSE(saved.empty());
    const std::string path = gPlayer->Profile->path;
    // The header follows the version text and the name, each after its length byte.
    const size_t header = 1 + saved[0] + 1 + saved[1 + saved[0]] + 1;
    const struct {
        const char* what;
        size_t at;
        std::vector<int32_t> values;
    } cases[] = {{"raid damage 20000", header + 37, {20000}},
                 {"raid damage 2147483647", header + 37, {INT32_MAX}},
                 {"stage and level 2147483647", header + 4, {INT32_MAX, INT32_MAX}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = saved;
        for (size_t k = 0; k < c.values.size(); ++k)
            std::memcpy(&bytes[c.at + 4 * k], &c.values[k], 4);
        DeleteFile(path + ".bad");
        ASSERT_TRUE(WriteFileAtomic(path, [&](TStream& s) { WriteBytes(s, bytes.data(), bytes.size()); }));
        ResetAllGlobals();
        ASSERT_GE(OpenGameScreens(), 0);
        // A refused save is no player: the game goes on with a new one.
        EXPECT_FALSE(TProfile::SearchByName("Tester"));
        EXPECT_EQ(FileType(path + ".bad"), FILETYPE_FILE) << "the refused save is kept";
        // The stage's visit, then the next stage's.
        for (int stage : {13, 14}) {
            gMainMenu->SetHided(1);
            gGame->Stage = stage;
            gVillage->Load(1);
            gVillage->SetHided(0);
            LoopFrames(2, false);
            gVillage->SetHided(1);
        }
        ASSERT_TRUE(gCreatureList);
        EXPECT_LT(static_cast<int>(gCreatureList->Count()), 40);
        EXPECT_GE(gGame->Stage, 0);
        EXPECT_LE(gGame->Stage, kMaxSavedStage);
        EXPECT_LE(gGame->Level, kMaxSavedLevel);
    }
}

// A save at the bounds a save may hold is resumed, and the game plays on
// from it: the next stage's visit brings the newcomers of a raid only while
// the village holds fewer villagers than a save keeps, and saves; the game
// starts again and finds the same player with the village it saved. A
// villager saved with the largest finite pace and at the farthest position
// comes back with a pace that is a number, so the save is read again too.
TEST_F(village_resume, ASaveAtTheBoundsIsPlayedOnAndComesBack) {
    const std::vector<uint8_t> saved = SavedStage13();
    ASSERT_FALSE(saved.empty());
    const std::string path = gPlayer->Profile->path;
    TSaveFile base;
    DecodeSaveFile(saved, gVersionText, base);
    ASSERT_TRUE(base.head.hasData);
    // The save names the stage's first level, as a stage's end leaves it.
    while (base.header.Level < 67 && TLevel::GetInfo(base.header.Level, 0) < 13) ++base.header.Level;
    ASSERT_EQ(TLevel::GetInfo(base.header.Level, 0), 13);
    ASSERT_FALSE(base.village.villagers.empty());
    const TVillagerRecord& someone = base.village.villagers.front();

    const struct {
        const char* what;
        int villagers;  // 0 keeps the stage's own
        int raidDamage;
        bool farVillager;  // the first added villager at the far bounds
        bool atReadLimit = false;  // no trophies, a villager's name filling the file to the reader's limit
    } cases[] = {{"255 villagers", 255, 0, false},
                 {"256 villagers", kMaxSavedVillagers, 0, false},
                 {"raid damage 256", 0, kMaxSavedVillagers, false},
                 {"256 villagers and raid damage 256", kMaxSavedVillagers, kMaxSavedVillagers, true},
                 {"a villager at the far bounds", 0, 0, true},
                 {"a file as long as a save may be", 40, 0, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSaveFile file = base;
        std::vector<TVillagerRecord>& villagers = file.village.villagers;
        const size_t count = std::max<size_t>(villagers.size() + (c.farVillager ? 1 : 0), c.villagers);
        for (int32_t id = 100; villagers.size() < count; ++id) {
            TVillagerRecord v;
            v.ID = id;
            v.x = someone.x;
            v.y = someone.y;
            v.speed = 2;
            v.name = "Nr" + std::to_string(id);
            v.creature_color = 1 + id % 5;
            villagers.push_back(v);
        }
        if (c.farVillager) {
            TVillagerRecord& far = villagers.back();
            far.speed = FLT_MAX;
            far.x = kMaxSavedCoordinate;
            far.y = -kMaxSavedCoordinate;
        }
        file.village.ParaziteDamage = c.raidDamage;
        if (c.atReadLimit) {
            file.village.trophies.clear();
            for (TVillagerRecord& v : villagers) v.name.clear();
            // Two bytes a letter in a villager's name, each name within what
            // one text may be.
            size_t letters = (kMaxSaveFileSize - EncodeSaveFile(file).size()) / 2;
            const size_t each = letters / villagers.size() + 1;
            for (TVillagerRecord& v : villagers) {
                v.name.assign(std::min(each, letters), 'n');
                letters -= v.name.size();
            }
            ASSERT_GE(EncodeSaveFile(file).size() + 1, static_cast<size_t>(kMaxSaveFileSize));
        }
        DeleteFile(path + ".bad");
        ASSERT_TRUE(WriteFileAtomic(path, [&](TStream& s) {
            const std::vector<uint8_t> bytes = EncodeSaveFile(file);
            WriteBytes(s, bytes.data(), bytes.size());
        }));

        // The game starts from the save and resumes its stage, then the next
        // stage's visit is played and saved.
        ResetAllGlobals();
        ASSERT_GE(OpenGameScreens(), 0);
        TProfilePtr player = TProfile::SearchByName("Tester");
        ASSERT_TRUE(player) << "the save at the bounds is read";
        gPlayer->Profile = player;
        player->SetUser();
        gMainMenu->SetHided(1);
        for (int stage : {13, 14}) {
            if (stage == 13) TLevel::SetLevel(player->data->Level);
            gGame->Stage = stage;
            gVillage->Load(player->data->Island);
            gVillage->SetHided(0);
            LoopFrames(2, false);
            if (stage == 14) break;
            ASSERT_EQ(gCreatureList->Count(), count) << "the whole village is resumed";
            gVillage->SetHided(1);
        }
        ASSERT_LE(static_cast<int>(gCreatureList->Count()), kMaxSavedVillagers);
        for (const TVillageCreaturePtr& v : *gCreatureList) ASSERT_TRUE(std::isfinite(v->speed)) << v->ID;
        ASSERT_EQ(player->data->Stage, 14) << "the next stage's visit is saved";
        const TVillageState saved = TVillageState::Take();

        ResetAllGlobals();
        ASSERT_GE(OpenGameScreens(), 0);
        TProfilePtr again = TProfile::SearchByName("Tester");
        ASSERT_TRUE(again) << "the save the game wrote is read again";
        EXPECT_NE(FileType(path + ".bad"), FILETYPE_FILE);
        gPlayer->Profile = again;
        again->SetUser();
        ASSERT_EQ(again->data->Stage, 14);
        gMainMenu->SetHided(1);
        TLevel::SetLevel(again->data->Level);
        gGame->Stage = 14;
        gVillage->Load(again->data->Island);
        gVillage->SetHided(0);
        LoopFrames(2, false);
        const TVillageState resumed = TVillageState::Take();
        EXPECT_EQ(resumed.villagers, saved.villagers);
        EXPECT_EQ(resumed.buildings, saved.buildings);
        EXPECT_TRUE(resumed == saved);
    }
}

// Points and coins a save holds at the top of the int range: the game holds
// them at their bounds, and a level played from them (a chest opened, boxes
// matched) adds nothing past the bounds, in the player and on the counters.
TEST_F(village_resume, PointsAndCoinsAtTheIntLimitStayInBoundsThroughALevel) {
    const std::vector<uint8_t> saved = SavedStage13();
    ASSERT_FALSE(saved.empty());
    TSaveFile file;
    DecodeSaveFile(saved, gVersionText, file);
    file.header.Scores = file.header.Money = INT32_MAX;
    ASSERT_TRUE(WriteFileAtomic(gPlayer->Profile->path, [&](TStream& s) {
        const std::vector<uint8_t> bytes = EncodeSaveFile(file);
        WriteBytes(s, bytes.data(), bytes.size());
    }));

    ResetAllGlobals();
    ASSERT_GE(OpenGameScreens(), 1);
    TProfilePtr player = TProfile::SearchByName("Tester");
    ASSERT_TRUE(player);
    gPlayer->Profile = player;
    player->SetUser();
    gMainMenu->SetHided(1);
    gGame->Stage = 13;
    gVillage->Load(player->data->Island);
    gVillage->SetHided(0);
    LoopFrames(2, false);
    EXPECT_EQ(gPlayer->scores, kMaxPlayerScores);
    EXPECT_EQ(gPlayer->money, kMaxPlayerMoney);
    gVillage->SetHided(1);

    // Level 5 holds a chest: opened, and the boxes beside it taken as a match takes them.
    ASSERT_TRUE(StartLevelScreen(5, false));
    for (int f = 0; f < 400 && (gGame->PauseState != 0 || gGame->Paused != 0 || !gPlayer->box); ++f) LoopFrames(1, false);
    EXPECT_EQ(gPlayer->scores, kMaxPlayerScores);
    TBlockPtr chest;
    std::vector<TBlockPtr> boxes;
    for (const TBlockPtr& b : gBlockList) {
        if (b == gPlayer->box) continue;
        if (b->class_ == TBlock::BONUS && b->Money > 0 && !chest) chest = b;
        else if (b->class_ >= TBlock::RED && b->class_ <= TBlock::BLUE && boxes.size() < 3) boxes.push_back(b);
    }
    ASSERT_TRUE(chest) << "level 5's chest";
    ASSERT_EQ(boxes.size(), 3u);
    for (int k = 0; k < 10 && gBlockList.Contains(chest); ++k) TBlock::Remove(chest);
    ASSERT_FALSE(gBlockList.Contains(chest));
    for (const TBlockPtr& b : boxes) TBlock::Remove(b);
    LoopFrames(120, false);
    EXPECT_EQ(gPlayer->scores, kMaxPlayerScores);
    EXPECT_EQ(gPlayer->money, kMaxPlayerMoney);
    ASSERT_TRUE(gGameInterface && gGameInterface->Points && gGameInterface->Money);
    EXPECT_EQ(gGameInterface->Points->TargetAmmount, kMaxPlayerScores);
    EXPECT_EQ(gGameInterface->Money->TargetAmmount, kMaxPlayerMoney);
    CreateDir(ArtefactPath("player_view"), true);
    EXPECT_TRUE(SaveLoopFrame("player_view/level_at_most_points.png"));
}

// The save checks the village before it writes it: a value outside what a
// save holds (here forced into the running village) is logged and brought
// inside the bounds, so the file written is one the game reads back.
TEST_F(village_resume, ValuesOutsideTheBoundsAreSavedInsideThemWithALogLine) {
    TVillageStart start;
    start.stage = 13;
    OpenVillageStage(start);
    LoopFrames(2, false);
    ASSERT_TRUE(gCreatureList && gCreatureList->Count() > 0);
    TTempDir logs;
    LogOpen(logs.Path());
    VillageState().Data.ParaziteDamage = 100000;
    const TVillageCreaturePtr far = gCreatureList->First();
    far->x = 5e9f;
    far->y = -INFINITY;
    far->speed = NAN;
    ASSERT_EQ(gPlayer->Profile->Save(), 1);
    LogClose();
    TSaveFile file;
    TStreamPtr in = ReadStream(gPlayer->Profile->path);
    ASSERT_TRUE(in);
    ASSERT_NO_THROW(DecodeSaveFile(ReadAllBytes(*in), gVersionText, file));
    EXPECT_EQ(file.village.ParaziteDamage, kMaxSavedVillagers);
    const TVillagerRecord& saved = file.village.villagers.front();
    EXPECT_EQ(saved.ID, far->ID);
    EXPECT_EQ(saved.x, kMaxSavedCoordinate);
    EXPECT_EQ(saved.y, -kMaxSavedCoordinate);
    EXPECT_EQ(saved.speed, 0.0f);
    const std::string log = ReadTextFile(logs.File("log.xml"));
    for (const char* fault : {"raid damage 100000", "villager x 2147483647", "villager y -2147483648",
                              "villager speed that is no number"})
        EXPECT_NE(log.find(fault), std::string::npos) << fault;
}

// A visit that asks for a building before the level (the desert's stage 6,
// resumed from its save) asks only while the player's coins buy one of its
// offers: with fewer coins than the cheapest, a click on PLAY starts the
// level; with the cheapest offer's price, PLAY still asks.
TEST_F(village_resume, PlayAsksForABuildingOnlyWhileOneCanBeBought) {
    const struct {
        const char* what;
        int short_of;  // coins below the cheapest offer
        bool levelStarts;
    } cases[] = {{"fewer coins than the cheapest offer", 20, true}, {"coins for the cheapest offer", 0, false}};
    // The stage's first level, which its save names, and its cheapest offer.
    int level = 1;
    while (level < 67 && TLevel::GetInfo(level, 0) < 6) ++level;
    TVillageStart start;
    start.stage = 6;
    OpenVillageStage(start);
    int cheapest = 0;
    for (const TUpgradePtr& u : gVillage->State.UpgradeDialog->AvailUpgrades)
        if (!u->locked && (cheapest == 0 || u->cost < cheapest)) cheapest = u->cost;
    ASSERT_GT(cheapest, 20) << "the visit has an offer";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The visit's own save, made as the stage begins, holds the coins.
        ResetAllGlobals();
        ASSERT_GE(OpenGameScreens(), 0);
        gPlayer->money = cheapest - c.short_of;
        TLevel::SetLevel(level);
        OpenVillageStage(start);
        LoopFrames(2, false);
        ASSERT_TRUE(ResumeSavedVisit());
        ASSERT_EQ(gGame->Stage, 6);
        ASSERT_EQ(gPlayer->money, cheapest - c.short_of);
        ASSERT_TRUE(PlayTheStoryOut(6000)) << "the story leaves the village waiting for PLAY";
        EXPECT_EQ(gBuiltThisVisit, 0);
        const size_t asked = gDialogVillageRequests.size();
        ClickOn(gVillage->Panel->Button_PLAY);
        LoopFrames(400, false);
        std::vector<int> dialogs;
        for (size_t i = asked; i < gDialogVillageRequests.size(); ++i) dialogs.push_back(gDialogVillageRequests[i].id);
        if (c.levelStarts) {
            EXPECT_TRUE(dialogs.empty());
            EXPECT_TRUE(gGame->Visible) << "the level starts";
            EXPECT_FALSE(gVillage->Visible);
        } else {
            EXPECT_EQ(dialogs, std::vector<int>{1007});
            EXPECT_TRUE(gVillage->Visible) << "the visit goes on";
            EXPECT_FALSE(gGame->Visible);
        }
    }
}

}  // namespace
