// The level catalogue on small fixture packs: counting, stage and island
// lookups, rounds and backgrounds, the level description, advancing after a
// won level and the skill a won level leaves.
#include <cmath>
#include <functional>
#include <limits>

#include "app/app.h"
#include "framework/text/log.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/persistence/profile.h"
#include "platform/files.h"
#include "platform/pixmap.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/level/level.h"
#include "puzzle/level/level_pack.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/level/static_path.h"
#include "puzzle/level/world_image.h"
#include "puzzle/physics/phys_engine.h"
#include "puzzle/world/floors.h"
#include "puzzle/world/player.h"
#include "puzzle/world/trolleys.h"
#include "puzzle/world/water.h"
#include "puzzle/world/world.h"
#include "shell/app/startup.h"
#include "shell/visuals/visuals.h"
#include "support/hostile_seed.h"
#include "support/program_folder.h"
#include "village/screen/village_screen.h"

namespace {

// Records what the catalogue asks of the screens around it.
struct TRecordingGame : TGame {
    int starts = 0;
    int SetHided(int hidden) override { return TWidget::SetHided(hidden); }
    int Start() override { return ++starts, 0; }
    int Pause(int on) override { return Paused = on, 0; }
};
struct TRecordingVillage : TVillageMode {
    int shown = 0, loaded = 0;
    int SetHided(int hidden) override { return shown += hidden == 0, 0; }
    int Load(int type) override { return loaded = type, 0; }
};
struct TRecordingMenu : TMainMenu {
    int shown = 0;
    int SetHided(int hidden) override { return shown += hidden == 0, 0; }
};

const char kEmptyWorld[] = "<world gravity=\"100\">\n";

// Runs in a fresh program folder with the catalogue's globals reset and
// recording screens in place.
class Level : public ::testing::Test {
protected:
    void SetUp() override {
        BindHooks();  // the game's wiring: these read the village and the profile
        ResetLevelPacks();
        ResetLevelGlobals();
        game_ = std::make_shared<TRecordingGame>();
        village_ = std::make_shared<TRecordingVillage>();
        menu_ = std::make_shared<TRecordingMenu>();
        gGame = game_;
        gVillage = village_;
        gMainMenu = menu_;
        gFade = std::make_shared<TFade>();
        gPlayer = std::make_shared<TPlayer>();
        gLevel = std::make_shared<TLevel>();
        gStaticPath = TStaticPath::Create();
        startLevel_ = gStartLevel;
        gStartLevel = 1;
        LogOpen(logDir_.Path());
    }
    void TearDown() override {
        LogClose();
        gGame.reset();
        gVillage.reset();
        gMainMenu.reset();
        gFade.reset();
        gPlayer.reset();
        gLevel.reset();
        ResetStaticPathGlobals();
        gStaticPath.reset();
        ResetWorldImageGlobals();
        ResetLevelGlobals();
        ResetLevelPacks();
        gStartLevel = startLevel_;
    }
    // Level n's pack holding its description and any further members; an
    // empty world and an empty box list unless given (or `bare`).
    void MakeLevel(int n, const std::string& description,
                   const std::vector<std::pair<std::string, std::string>>& more = {}, bool bare = false) {
        const std::string pack = LevelPackPath(n), base = pack.substr(0, pack.size() - 4);
        std::vector<std::pair<std::string, std::string>> members = {{base + ".xml", description}};
        for (const auto& [suffix, text] : more) members.push_back({base + suffix, text});
        for (const auto& [suffix, text] : {std::pair<std::string, std::string>{"_world.xml", kEmptyWorld},
                                           {"_blocks.xml", "<blocks>\n"}}) {
            bool given = bare;
            for (const auto& m : more) given = given || m.first == suffix;
            if (!given) members.push_back({base + suffix, text});
        }
        for (const auto& [name, text] : members) {
            ASSERT_TRUE(WriteTextFile(name, text));
            TFile::AddFile(name);
        }
        ASSERT_EQ(TFile::Pack(pack), 0);
        for (const auto& m : members) DeleteFile(m.first);
    }
    static std::string Params(int stage, const std::string& tileset) {
        return "<level>\n<params num=\"1\" stage=\"" + std::to_string(stage) + "\" time=\"60000\" tileset=\"" +
               tileset + "\"/>\n";
    }
    // Levels 1 to stages.size(), each of the given stage, desert.
    void MakeStages(const std::vector<int>& stages) {
        for (size_t i = 0; i < stages.size(); ++i) MakeLevel(static_cast<int>(i) + 1, Params(stages[i], "desert"));
        TLevel::CountLevels();
    }
    std::string Log() { return TakeLog(logDir_.Path()); }

    TProgramFolder folder_;
    TTempDir logDir_;
    int startLevel_ = 1;
    std::shared_ptr<TRecordingGame> game_;
    std::shared_ptr<TRecordingVillage> village_;
    std::shared_ptr<TRecordingMenu> menu_;
};

TEST_F(Level, CountingThreePacksNeedsNoGameScreen) {
    MakeLevel(1, Params(1, "desert"));
    MakeLevel(2, Params(1, "SNOW"));
    MakeLevel(3, Params(2, "Desert"));
    MakeLevel(5, Params(3, "snow"));  // after the gap: not counted
    gGame.reset();
    EXPECT_EQ(TLevel::CountLevels(), 4);
    EXPECT_EQ(gLevelCount, 4);
    const int rows[][3] = {{1, 1, 1}, {2, 1, 2}, {3, 2, 1}, {4, 1, 0}, {5, 1, 0}, {32, 1, 1}, {67, 1, 0}};
    for (const auto& r : rows) {
        EXPECT_EQ(gLevelInfo[r[0]][0], r[1]) << "stage of " << r[0];
        EXPECT_EQ(gLevelInfo[r[0]][1], r[2]) << "island of " << r[0];
    }
    EXPECT_EQ(gLevelInfo[68][0], 0);
}

TEST_F(Level, StageAndIslandLookups) {
    MakeLevel(1, Params(1, "desert"));
    MakeLevel(2, Params(2, "snow"));
    MakeLevel(3, "<level>\n<image path=\"data/x.png\"/>\n<params stage=\"7\" tileset=\"snow\"/>\n");
    MakeLevel(4, "<params stage=\"7\"/>\n");
    MakeLevel(5, Params(4, "jungle"));
    TLevel::CountLevels();
    ASSERT_EQ(gLevelCount, 6);
    game_->Stage = 5;
    struct Case {
        int n, what, expected;
    } cases[] = {
        {0, 0, -1},  {-4, 0, -1}, {1, 0, 1},   {2, 0, 2},  {3, 0, 0},     {4, 0, 0},      {5, 0, 4},
        {6, 0, 6},   {99, 0, 6},  {100, 0, 6}, {1, 1, 1},  {2, 1, 2},     {3, 1, 0},      {5, 1, 0},
        {6, 1, 0},   {7, 1, 0},   {0, 1, 0},   {32, 1, 1}, {1000, 1, 0},  {2, 2, 0},      {2, -1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TLevel::GetInfo(c.n, c.what), c.expected) << c.n << "/" << c.what;
    EXPECT_EQ(TLevel::GetIsland(32), 1);
    EXPECT_EQ(TLevel::GetStage(6), 6);
    EXPECT_NE(Log().find("[Level ERROR] The file does not begin with a level tag!"), std::string::npos);

    // Rows past the table answer as unfilled rows do, however many packs.
    gLevelCount = 500;
    EXPECT_EQ(TLevel::GetInfo(150, 0), 0);
    EXPECT_EQ(TLevel::GetInfo(499, 1), 0);
    EXPECT_EQ(TLevel::GetInfo(INT32_MAX, 1), 0);
    EXPECT_EQ(TLevel::GetInfo(INT32_MAX, 0), 6);
}

// A pack's stage is held within what a save keeps, with a log line naming
// the pack, so that the stage the last level counts on to stays a number.
TEST_F(Level, StagesPastTheLimitAreHeldToIt) {
    MakeStages({3, 2147483647, -5, kPackMaxStage});
    Log();
    game_->Stage = TLevel::GetInfo(2, 0);
    EXPECT_EQ(game_->Stage, kPackMaxStage);
    EXPECT_EQ(TLevel::GetInfo(3, 0), 0);
    EXPECT_EQ(TLevel::GetInfo(4, 0), kPackMaxStage);
    EXPECT_EQ(TLevel::GetInfo(5, 0), kPackMaxStage + 1);  // past the last pack
    EXPECT_EQ(TLevel::GetStage(2), kPackMaxStage);
    const std::string log = Log();
    EXPECT_NE(log.find("data/levels/level002.xml gives a stage of 2147483647, outside 0.." +
                       std::to_string(kPackMaxStage) + ": " + std::to_string(kPackMaxStage) + " is used"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("level004.xml gives a stage"), std::string::npos) << log;
}

TEST_F(Level, RoundsFollowThePlaceInTheStage) {
    MakeStages({1, 1, 1, 1, 2, 2});
    const int expected[] = {0, 1, 2, 3, 3, 1, 2};
    for (int n = 1; n <= 6; ++n) {
        TLevel::SetLevel(n);
        EXPECT_EQ(game_->Level, n);
        EXPECT_EQ(game_->Round, expected[n]) << n;
    }
    EXPECT_EQ(game_->Stage, 2);
    EXPECT_EQ(village_->loaded, 0);
    // Level-select play loads the level's island.
    game_->CustomLevel = 1;
    TLevel::SetLevel(2);
    EXPECT_EQ(village_->loaded, 1);
}

TEST_F(Level, BackgroundsByLevelRange) {
    const std::pair<int, const char*> cases[] = {
        {1, "IMAGE_BACK"},       {20, "IMAGE_BACK"},        {21, "IMAGE_BACK_EVIL"},  {31, "IMAGE_BACK_EVIL"},
        {32, "IMAGE_SNOW_BACK"}, {46, "IMAGE_SNOW_BACK"},   {47, "IMAGE_SNOW_BACK2"}, {65, "IMAGE_SNOW_BACK2"},
        {66, "IMAGE_SNOW_BACK_EVIL"}, {67, "IMAGE_SNOW_BACK_EVIL"},
    };
    for (const auto& [n, id] : cases) EXPECT_EQ(LevelBackgroundId(n), id) << n;
}

TEST_F(Level, TheDescriptionSetsTheLevelsParameters) {
    struct Case {
        const char* what;
        std::string text;
        int mode, result, stage, time, genTime, village;
    } cases[] = {
        {"every field", "<level>\n<params stage=\"4\" time=\"70000\" gentime=\"1001\" tileset=\"Snow\"/>\n",
         TGame::NORMAL, 1, 4, 70000, 1001, 2},
        {"no time: a level without a clock", "<level>\n<params stage=\"4\"/>\n", TGame::NORMAL, 1, 4, 0, 0, 0},
        {"relaxed generation", "<level>\n<params gentime=\"1001\" tileset=\"desert\"/>\n", TGame::RELAXED, 1, 0,
         0, 1501, 1},
        {"a foreign tag ends the reading", "<level>\n<params stage=\"3\"/>\n<floor/>\n<params stage=\"9\"/>\n",
         TGame::NORMAL, 1, 3, 0, 0, 0},
        {"no level tag", "<params stage=\"3\"/>\n", TGame::NORMAL, 0, 1, 90000, 0, 0},
        {"empty", "", TGame::NORMAL, 0, 1, 90000, 0, 0},
    };
    for (const Case& c : cases) {
        TLevel level;
        village_->loaded = 0;
        game_->GameMode = c.mode;
        EXPECT_EQ(level.LoadLevel(CreateMemoryStream({c.text.begin(), c.text.end()})), c.result) << c.what;
        EXPECT_EQ(level.stage, c.stage) << c.what;
        EXPECT_EQ(level.time, c.time) << c.what;
        EXPECT_EQ(level.GenTime, c.genTime) << c.what;
        EXPECT_EQ(village_->loaded, c.village) << c.what;
    }
    TLevel level;
    EXPECT_EQ(level.LoadLevel(nullptr), 0);
    EXPECT_NE(Log().find("[LoadLevel ERROR] Failed to load the specified url!"), std::string::npos);
}

TEST_F(Level, ImageLinesMakeLayerImagesUntilAForeignTag) {
    CreateDir("data/img", true);
    TPixmapPtr p = CreatePixmap(2, 2);
    ASSERT_TRUE(SavePixmapPNG(p, "data/img/rock.png"));
    const std::string text =
        "<level>\n"
        "<image path=\"data/img/rock.png\" layer=\"3\" floor=\"1\" x=\"10\" y=\"20\" scale=\"0.5\" alpha=\"0.25\" "
        "angle=\"45\" obstacle=\"7\"/>\n"
        "<image path=\"/etc/rock.png\" layer=\"1\"/>\n"
        "<stop/>\n"
        "<image path=\"data/img/rock.png\"/>\n";
    TLevel level;
    EXPECT_EQ(level.LoadLevel(CreateMemoryStream({text.begin(), text.end()})), 1);
    ASSERT_EQ(gWorldImageList.Count(), 1u);
    const TWorldImage& img = *gWorldImageList.FirstLink()->Value();
    EXPECT_EQ(img.layer, 3);
    EXPECT_EQ(img.moving_floor, 1);
    EXPECT_FLOAT_EQ(img.x, 10);
    EXPECT_FLOAT_EQ(img.y, 20);
    EXPECT_FLOAT_EQ(img.scale, 0.5f);
    EXPECT_FLOAT_EQ(img.alpha, 0.25f);
    EXPECT_FLOAT_EQ(img.angle, 45);
    EXPECT_EQ(img.obstacle, 7);
}

TEST_F(Level, WinningALevelLeadsOnwards) {
    enum Outcome { START, VILLAGE, MENU };
    struct Case {
        const char* what;
        int custom, completed, saved, from;
        Outcome outcome;
    } cases[] = {
        {"same stage", 0, 0, 0, 1, START},
        {"stage end", 0, 0, 0, 2, VILLAGE},
        {"the last pack ends its stage", 0, 0, 0, 3, VILLAGE},
        {"past the last level", 0, 0, 0, 4, VILLAGE},
        {"level select within the progress", 1, 0, 3, 1, START},
        {"level select ignores stage ends", 1, 1, 0, 2, START},
        {"level select reaching the saved level", 1, 0, 2, 1, MENU},
        {"level select of the last level of a completed game", 1, 1, 0, 3, MENU},
    };
    MakeStages({1, 1, 2});
    ASSERT_EQ(gLevelCount, 4);
    for (const Case& c : cases) {
        game_->starts = 0;
        village_->shown = 0;
        menu_->shown = 0;
        gFade->pause = 0;
        game_->SetHided(0);
        game_->CustomLevel = c.custom;
        game_->Level = c.from;
        game_->Stage = TLevel::GetInfo(c.from, 0);
        game_->PlayTime = 1234;
        gPlayer->scores = 500;
        gPlayer->money = 70;
        gPlayer->Profile = std::make_shared<TProfile>();
        gPlayer->Profile->data = std::make_shared<TGameData>();
        gPlayer->Profile->data->GameCompleted = c.completed;
        gPlayer->Profile->data->Level = c.saved;
        gPlayer->Profile->data->Island = 2;
        EXPECT_EQ(TLevel::NextLevel(), 0);
        EXPECT_EQ(game_->Level, c.from + 1) << c.what;
        EXPECT_EQ(game_->starts, c.outcome == START ? 1 : 0) << c.what;
        EXPECT_EQ(village_->shown, c.outcome == VILLAGE ? 1 : 0) << c.what;
        EXPECT_EQ(gFade->pause, c.outcome == VILLAGE ? 1 : 0) << c.what;
        EXPECT_EQ(menu_->shown, c.outcome == MENU ? 1 : 0) << c.what;
        EXPECT_EQ(game_->Visible == 0, c.outcome != START) << c.what;
        if (c.outcome == MENU) { EXPECT_EQ(game_->CustomLevel, 0) << c.what; }
        if (c.outcome == START && c.custom) {
            EXPECT_EQ(game_->PlayTime, 0) << c.what;
            EXPECT_EQ(gPlayer->scores, 0) << c.what;
            EXPECT_EQ(gPlayer->money, 0) << c.what;
        } else {
            EXPECT_EQ(gPlayer->scores, 500) << c.what;
        }
    }
}

TEST_F(Level, AStageRestartsAtItsFirstLevel) {
    MakeStages({1, 2, 2, 2, 3});
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {4, 2}, {5, 5}, {6, 6}};
    for (const auto& [from, first] : cases) {
        game_->Level = from;
        EXPECT_EQ(TLevel::PrevLevel(), first) << from;
    }
    game_->CustomLevel = 1;
    game_->Level = 4;
    EXPECT_EQ(TLevel::PrevLevel(), 4);
}

TEST_F(Level, ALevelWithoutAClockLeavesTheSkillAlone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float skill;
        int net, length;
        float expected;
    } cases[] = {
        {0, 45000, 90000, 0.5f}, {-1, 90000, 90000, 1.0f}, {0.5f, 45000, 45000, 0.75f},
        {0.7f, 45000, 0, 0.7f},  {0, 45000, 0, 0},         {0.7f, 45000, -5, 0.7f},
        {nan, 45000, 90000, 0.5f}, {nan, 45000, 0, 0},
    };
    for (const Case& c : cases) {
        const float skill = NextSkill(c.skill, c.net, c.length);
        EXPECT_TRUE(std::isfinite(skill)) << c.length;
        EXPECT_FLOAT_EQ(skill, c.expected) << c.skill << " " << c.net << " " << c.length;
    }
    EXPECT_FLOAT_EQ(LevelTimeRatio(45000, 0), 1.0f);
    EXPECT_FLOAT_EQ(LevelTimeRatio(30000, 60000), 0.5f);
}

TEST_F(Level, LoadingReadsTheDescriptionAndThePathsOfThePack) {
    std::string path("path\r\n\1\0\0\0", 10);
    for (int v : {1, 4, 10, 20, 0}) path += std::string(reinterpret_cast<const char*>(&v), 4);
    const float speed = 2;
    path += std::string(reinterpret_cast<const char*>(&speed), 4) + std::string(8, '\0');
    MakeLevel(1, "<level>\n<params stage=\"1\" gentime=\"700\" parazite=\"3\" gametype=\"4\"/>\n",
              {{"_path.dat", path}});
    MakeLevel(2, "<level>\n<params stage=\"1\" gametype=\"2\"/>\n");
    TLevel::CountLevels();
    EXPECT_EQ(gLevel->Load(1), 1);
    EXPECT_EQ(game_->GenTime, 700);
    EXPECT_EQ(game_->parazite, 3);
    EXPECT_EQ(game_->GameType, 4);
    ASSERT_EQ(gStaticPath->Waypoints.Count(), 1u);
    EXPECT_EQ(gStaticPath->Waypoints.FirstLink()->Value()->id, 4);
    // A pack without a path file leaves no waypoints of the level before.
    EXPECT_EQ(gLevel->Load(2), 1);
    EXPECT_EQ(game_->GameType, 2);
    EXPECT_TRUE(gStaticPath->Waypoints.IsEmpty());
    // A missing pack is refused.
    EXPECT_EQ(gLevel->Load(9), 0);
    EXPECT_NE(Log().find("[LoadLevel ERROR] Failed to load the specified url!"), std::string::npos);
}

// A pack whose description, world or boxes cannot be read is no level: Load
// refuses it with the reason in the log and leaves nothing of it behind
// (played, it was an empty field that counted as won at once).
TEST_F(Level, AnUnreadablePackIsRefused) {
    gWorld = std::make_shared<TWorld>();
    const std::string world = std::string(kEmptyWorld) + "<static x1=\"0\" y1=\"500\" x2=\"800\" y2=\"500\"/>\n";
    const std::string boxes = "<blocks>\n<block class=\"1\" scale=\"0.55\"/>\n<center x=\"300\" y=\"300\"/>\n";
    std::string crowd = kEmptyWorld;
    for (int i = 0; i < 1000; ++i) {
        const std::string x = std::to_string(i * 0.8);
        crowd += "<static x1=\"" + x + "\" y1=\"0\" x2=\"" + x + "\" y2=\"600\" radius=\"8\"/>\n";
    }
    using TMembers = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* what;
        std::string pack;  // "" : a pack made of the description and the members below
        std::string description;
        TMembers members;
        const char* logged;
    } rows[] = {
        {"zeros", std::string(4096, '\0'), "", {}, "[LoadLevel ERROR] Failed to load the specified url!"},
        {"damaged directory", std::string("\xff\xff\xff\x7f") + std::string(300, 'x'), "", {}, "refused"},
        {"no level tag", "", kEmptyWorld, {{"_world.xml", world}, {"_blocks.xml", boxes}},
         "[Level ERROR] The file does not begin with a level tag!"},
        {"no world", "", Params(1, "desert"), {{"_blocks.xml", boxes}}, "refused: its world cannot be read"},
        {"a world without its tag", "", Params(1, "desert"), {{"_world.xml", boxes}, {"_blocks.xml", boxes}},
         "refused: its world cannot be read"},
        {"no boxes", "", Params(1, "desert"), {{"_world.xml", world}}, "refused: its boxes cannot be read"},
        {"boxes without their tag", "", Params(1, "desert"), {{"_world.xml", world}, {"_blocks.xml", world}},
         "refused: its boxes cannot be read"},
        // Worlds the engine cannot run: boxes flown off or thrown out, the
        // empty field would count as won.
        {"gravity that is no number", "", Params(1, "desert"),
         {{"_world.xml", "<world gravity=\"nan\">\n<static x1=\"0\" y1=\"500\" x2=\"800\" y2=\"500\"/>\n"},
          {"_blocks.xml", boxes}},
         "refused: its world cannot be read"},
        {"statics crowding the field", "", Params(1, "desert"), {{"_world.xml", crowd}, {"_blocks.xml", boxes}},
         "refused: its world cannot be read"},
        // A static's radius of 1e38 threw the claw to 3.7e37.
        {"a static's radius of 1e38", "", Params(1, "desert"),
         {{"_world.xml", HostileLevelSeed("static_radius.xml")[1]}, {"_blocks.xml", boxes}}, "refused: its world cannot be read"},
        {"an infinite static's radius", "", Params(1, "desert"),
         {{"_world.xml", HostileLevelSeed("static_radius_inf.xml")[1]}, {"_blocks.xml", boxes}},
         "refused: its world cannot be read"},
        // Statics spread over the field, each path putting its own on one spot.
        {"statics paths gather on one spot", "", Params(1, "desert"),
         {{"_world.xml", HostileLevelSeed("path_gathering.xml")[1]},
          {"_path.dat", HostileLevelSeed("path_gathering.xml")[2]},
          {"_blocks.xml", boxes}},
         "refused: its paths cannot be read"},
    };
    int n = 0;
    for (const auto& r : rows) {
        ++n;
        if (r.pack.empty())
            MakeLevel(n, r.description, r.members, true);
        else
            ASSERT_TRUE(WriteTextFile(LevelPackPath(n), r.pack));
    }
    TLevel::CountLevels();
    n = 0;
    for (const auto& r : rows) {
        Log();
        EXPECT_EQ(gLevel->Load(++n), 0) << r.what;
        EXPECT_NE(Log().find(r.logged), std::string::npos) << r.what;
        EXPECT_TRUE(gWorld->Physics->Statics.IsEmpty()) << r.what;
        EXPECT_TRUE(gBlockList.IsEmpty()) << r.what;
        EXPECT_TRUE(gWorldImageList.IsEmpty()) << r.what;
    }
    // The same members whole make a level.
    MakeLevel(++n, Params(1, "desert"), {{"_world.xml", world}, {"_blocks.xml", boxes}}, true);
    TLevel::CountLevels();
    EXPECT_EQ(gLevel->Load(n), 1);
    EXPECT_FALSE(gWorld->Physics->Statics.IsEmpty());
    EXPECT_EQ(gBlockList.Count(), 1u);
    gWorld->Clear();
    TBlock::ClearBlocks();
    gWorld = nullptr;
}

// Members built to make the loader work without end are cut at the limits
// a pack may reach, each with a log line naming the member.
TEST_F(Level, HostileMembersStayWithinTheLimits) {
    gWorld = std::make_shared<TWorld>();
    const std::string world = "<world gravity=\"100\">\n";
    const std::string segment = "<static x1=\"100\" y1=\"500\" x2=\"300\" y2=\"500\" radius=\"8\"/>\n";
    const std::string floor = "<floor dy=\"-0.1\">\n";
    const std::string element = "<element x1=\"100\" y1=\"500\" x2=\"300\" y2=\"500\"/>\n";
    const std::string box = "<block class=\"1\" scale=\"0.55\"/>\n<center x=\"300\" y=\"300\" static=\"0\"/>\n";
    const std::string box2 = "<block class=\"1\" scale=\"0.55\"/>\n<center x=\"360\" y=\"300\" static=\"0\"/>\n";
    auto repeat = [](const std::string& line, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += line;
        return out;
    };
    // Trolleys 1 to n, and a box on each (a trolley carrying none is not built).
    auto trolleys = [](int n) {
        std::string out = "<trolleys>\n";
        for (int i = 1; i <= n; ++i) out += "<trolley id=\"" + std::to_string(i) + "\" time=\"1000\"/>\n";
        return out;
    };
    auto trolleyBoxes = [](int n) {
        std::string out = "<blocks>\n";
        for (int i = 1; i <= n; ++i)
            out += "<block class=\"1\" scale=\"0.55\" trolley=\"" + std::to_string(i) +
                   "\"/>\n<center x=\"300\" y=\"300\"/>\n";
        return out;
    };
    // A comment line of exactly `bytes` bytes.
    auto comment = [](size_t bytes) { return "<!--" + std::string(bytes - 7, 'x') + "-->\n"; };
    auto floorStatics = [] { return gWorld->MovingFloor ? gWorld->MovingFloor->Static.Count() : 0; };
    auto trolleysBuilt = [] { return gTrolleyList.Count(); };
    auto statics = [] { return gWorld->Physics->Statics.Count(); };
    auto boxes = [] { return gBlockList.Count(); };
    auto paths = [] { return gStaticPath->Waypoints.Count(); };
    // A path file of n waypoints of path 1, unlinked, all at the speed given.
    auto waypoints = [](int n, float speed = 1) {
        std::string file("path\r\n", 6);
        auto put = [&file](int32_t v) { file.append(reinterpret_cast<const char*>(&v), 4); };
        put(n);
        for (int i = 1; i <= n; ++i) {
            for (int32_t v : {i, 1, 300, 300, 0}) put(v);
            file.append(reinterpret_cast<const char*>(&speed), 4);
            put(0);
            put(0);
        }
        return file;
    };
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> members;
        std::string logged;  // "" : nothing refused
        std::function<size_t()> count;
        size_t expected;
        int loads = 1;  // 0: the member refused is one the level cannot go without
    } rows[] = {
        // As many equal statics as may crowd one spot, each floor line
        // attaching them all again.
        {"equal statics",
         {{"_world.xml", world + repeat(segment, kPackMaxStaticsAtOneSpot)}, {"_floor.xml", floor + repeat(element, 20000)}},
         "_floor.xml holds more than " + std::to_string(kPackMaxFloorStatics) + " statics on the moving floor: refused",
         floorStatics, size_t(kPackMaxFloorStatics)},
        {"floor lines",
         {{"_world.xml", world + segment}, {"_floor.xml", floor + repeat(element, kPackMaxFloorLines + 1)}},
         "_floor.xml holds more than " + std::to_string(kPackMaxFloorLines) + " floor elements: refused",
         floorStatics, size_t(kPackMaxFloorLines)},
        {"trolleys",
         {{"_world.xml", world + segment},
          {"_trolley.xml", trolleys(kPackMaxTrolleys + 1)},
          {"_blocks.xml", trolleyBoxes(kPackMaxTrolleys + 1)}},
         // The queue is made of the trolleys read and copies of all but the first.
         "_trolley.xml holds more than " + std::to_string(kPackMaxTrolleys) + " trolleys: refused", trolleysBuilt,
         size_t(2 * kPackMaxTrolleys - 1)},
        {"large member", {{"_world.xml", world + segment + std::string(kPackMaxMemberBytes, '\n')}},
         "_world.xml holds more than " + std::to_string(kPackMaxMemberBytes) + " bytes: refused", statics, 0, 0},
        {"long line", {{"_blocks.xml", "<blocks>\n" + box + comment(kPackMaxLineBytes + 1) + box2}},
         "_blocks.xml holds more than " + std::to_string(kPackMaxLineBytes) + " bytes on one line: refused", boxes, 1},
        {"line at the limit", {{"_blocks.xml", "<blocks>\n" + box + comment(kPackMaxLineBytes) + box2}}, "", boxes, 2},
        {"waypoints", {{"_world.xml", world + segment}, {"_path.dat", waypoints(kPackMaxWaypoints + 1)}},
         "_path.dat holds more than " + std::to_string(kPackMaxWaypoints) + " waypoints: refused", paths, 0},
        // Statics heading for it would move to no place at all.
        {"a waypoint speed that is no number",
         {{"_world.xml", world + segment}, {"_path.dat", waypoints(2, std::nanf(""))}},
         "_path.dat holds a waypoint out of reach", paths, 0},
        {"waypoints at the limit", {{"_world.xml", world + segment}, {"_path.dat", waypoints(kPackMaxWaypoints)}}, "",
         paths, size_t(kPackMaxWaypoints)},
    };
    int n = 0;
    for (const auto& r : rows) MakeLevel(++n, Params(1, "desert"), r.members);
    TLevel::CountLevels();
    n = 0;
    for (const auto& r : rows) {
        Log();
        EXPECT_EQ(gLevel->Load(++n), r.loads) << r.what;
        EXPECT_EQ(r.count(), r.expected) << r.what;
        const std::string log = Log();
        if (r.logged.empty())
            EXPECT_EQ(log.find("refused"), std::string::npos) << r.what;
        else
            EXPECT_NE(log.find(LevelPackPath(n).substr(0, LevelPackPath(n).size() - 4) + r.logged), std::string::npos)
                << r.what << "\n" << log;
        gWorld->Clear();
        TBlock::ClearBlocks();
    }
    gWorld = nullptr;
}

// A picture named by many image lines is decoded once; all the pictures of
// a level share one budget of pixels, past which a picture is refused on its
// header.
TEST_F(Level, PicturesAreDecodedOncePerLevelWithinOneBudget) {
    CreateDir("data/img", true);
    const int side = 2048;
    static_assert(kPackMaxLevelPixels == int64_t(side) * side, "one full picture fills the budget");
    for (const char* name : {"a", "b"})
        ASSERT_TRUE(SavePixmapPNG(CreatePixmap(side, side), std::string("data/img/") + name + ".png"));
    auto image = [](const char* name) {
        return std::string("<image path=\"data/img/") + name + ".png\" x=\"0\" y=\"0\"/>\n";
    };
    std::string same = Params(1, "desert");
    for (int i = 0; i < kPackMaxImages; ++i) same += image("a");
    MakeLevel(1, same);
    MakeLevel(2, Params(1, "desert") + image("a") + image("b") + image("a"));
    TLevel::CountLevels();
    Log();
    EXPECT_EQ(gLevel->Load(1), 1);
    ASSERT_EQ(gWorldImageList.Count(), static_cast<size_t>(kPackMaxImages));
    for (const auto& img : gWorldImageList) EXPECT_EQ(img->Image, gWorldImageList.First()->Image);
    EXPECT_EQ(Log().find("Cannot load"), std::string::npos);
    // The next level starts a budget of its own.
    EXPECT_EQ(gLevel->Load(2), 1);
    EXPECT_EQ(gWorldImageList.Count(), 2u) << "a and a again; not b";
    const std::string log = Log();
    EXPECT_NE(log.find("Cannot load the picture data/img/b.png (missing, damaged or over 0 pixels, what the "
                         "pictures of the level have left)"),
              std::string::npos)
        << log;
}

TEST_F(Level, TheWorldIsReadFromThePack) {
    gWorld = std::make_shared<TWorld>();
    MakeLevel(1, "<level>\n<params stage=\"1\" time=\"60000\" gametype=\"1\"/>\n",
              {{"_world.xml", "<world gravity=\"100\" iterations=\"3\" timestep=\"0.05\">\n"
                              "<static x1=\"150\" y1=\"540\" x2=\"620\" y2=\"540\" radius=\"8\" friction=\"1\"/>\n"}});
    TLevel::CountLevels();
    EXPECT_EQ(gLevel->Load(1), 1);
    EXPECT_EQ(gWorld->Physics->ITERATIONS, 3);
    bool floor = false;
    for (const auto& s : gWorld->Physics->Statics) floor |= s->y1 == 540 && s->x2 == 620;
    EXPECT_TRUE(floor) << "the floor of the packed world";
    EXPECT_EQ(Log().find("LoadWorld] Failed"), std::string::npos);
    gWorld->Clear();
    gWorld = nullptr;
}

TEST_F(Level, LoadingCountsTheBoxesItReads) {
    gWorld = std::make_shared<TWorld>();
    MakeLevel(1, "<level>\n<params stage=\"1\" time=\"60000\" gametype=\"1\" blocks=\"9\"/>\n",
              {{"_blocks.xml",
                "<blocks>\n<block class=\"1\" scale=\"0.55\">\n</block>\n<block class=\"30\" scale=\"0.55\">\n"
                "</block>\n<block class=\"9\" bonus_class=\"2\" scale=\"0.55\">\n</block>\n"}});
    TLevel::CountLevels();
    EXPECT_EQ(gLevel->Load(1), 1);
    // The pack has no floor member: the boxes are read, no floor is made.
    EXPECT_EQ(gWorld->MovingFloor, nullptr);
    EXPECT_EQ(gBlockList.Count(), 3u);
    EXPECT_EQ(gBlockReleasedCount, 3);
    const int present[8] = {1, 0, 1, 0, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(gBlockColorsPresent[k], present[k]) << k;
    EXPECT_EQ(gWorld->CreaturesToRelease, 2);  // a clearing level: all but one released box
    // A filling level aims at its "blocks" value instead.
    MakeLevel(2, "<level>\n<params stage=\"1\" time=\"60000\" gametype=\"2\" blocks=\"9\"/>\n");
    TLevel::CountLevels();
    EXPECT_EQ(gLevel->Load(2), 1);
    EXPECT_TRUE(gBlockList.IsEmpty());
    EXPECT_EQ(gWorld->CreaturesToRelease, 9);
    gWorld = nullptr;
}

// Floor, bricks and trolleys exist only in the levels that use them: a level
// without them loads as before, with no error line for them.
TEST_F(Level, MembersALevelDoesWithoutAreNoError) {
    gWorld = std::make_shared<TWorld>();
    MakeLevel(1, "<level>\n<params stage=\"1\" time=\"60000\" gametype=\"1\"/>\n",
              {{"_world.xml", "<world gravity=\"100\">\n<static x1=\"171\" y1=\"560\" x2=\"600\" y2=\"560\" radius=\"8\"/>\n"}});
    TLevel::CountLevels();
    EXPECT_EQ(gLevel->Load(1), 1);
    EXPECT_EQ(gWorld->MovingFloor, nullptr);
    EXPECT_TRUE(gTrolleyList.IsEmpty());
    const std::string log = Log();
    for (const char* reader : {"TFloor ERROR", "TBrick ERROR", "TTrolley ERROR"})
        EXPECT_EQ(log.find(reader), std::string::npos) << log;
    gWorld->Clear();
    gWorld = nullptr;
}

// A water level far outside the playfield (a hostile or damaged pack) is
// brought to the playfield's edge with a log line before the water is made.
TEST_F(Level, WaterLevelsOutsideThePlayfieldAreBroughtToItsEdge) {
    gWorld = std::make_shared<TWorld>();
    const struct {
        const char* given;
        int kept;
    } rows[] = {{"2147483000", 600}, {"-2147483000", 0}, {"601", 600}, {"600", 600}, {"450", 450}, {"0", 0}};
    int n = 0;
    for (const auto& r : rows)
        MakeLevel(++n, std::string("<level>\n<params stage=\"1\" water=\"1\" waterlevel=\"") + r.given + "\"/>\n");
    TLevel::CountLevels();
    n = 0;
    for (const auto& r : rows) {
        Log();
        EXPECT_EQ(gLevel->Load(++n), 1);
        EXPECT_EQ(gLevel->waterlevel, r.kept) << r.given;
        ASSERT_TRUE(gWorld->Water) << r.given;
        EXPECT_EQ(gWorld->Water->WaterLevel, r.kept) << r.given;
        const bool logged = Log().find(std::string("The water level ") + r.given + " lies outside 0..600") !=
                            std::string::npos;
        EXPECT_EQ(logged, std::to_string(r.kept) != r.given) << r.given;
    }
    gWorld->Clear();
    gWorld = nullptr;
}

// A description may hold as many image lines as the limit; past it the rest
// is refused with a log line naming the member. A picture whose header
// claims more pixels than a pack's picture may have is refused undecoded.
TEST_F(Level, ImageLinesAndPictureSizesHaveLimits) {
    CreateDir("data/img", true);
    ASSERT_TRUE(SavePixmapPNG(CreatePixmap(4, 4), "data/img/deco.png"));
    ASSERT_TRUE(SavePixmapPNG(CreatePixmap(2049, 2048), "data/img/huge.png"));
    const std::string line = "<image path=\"data/img/deco.png\" x=\"10\" y=\"10\" scale=\"1\" alpha=\"1\"/>\n";
    std::string atLimit = Params(1, "desert");
    for (int i = 0; i < kPackMaxImages; ++i) atLimit += line;
    MakeLevel(1, atLimit);
    MakeLevel(2, atLimit + line);
    MakeLevel(3, Params(1, "desert") + "<image path=\"data/img/huge.png\" x=\"0\" y=\"0\"/>\n" + line);
    TLevel::CountLevels();
    Log();
    EXPECT_EQ(gLevel->Load(1), 1);
    EXPECT_EQ(gWorldImageList.Count(), static_cast<size_t>(kPackMaxImages));
    EXPECT_EQ(Log().find("refused"), std::string::npos);
    EXPECT_EQ(gLevel->Load(2), 1);
    EXPECT_EQ(gWorldImageList.Count(), static_cast<size_t>(kPackMaxImages));
    EXPECT_NE(Log().find("data/levels/level002.xml holds more than " + std::to_string(kPackMaxImages) +
                         " image lines: refused"),
              std::string::npos);
    EXPECT_EQ(gLevel->Load(3), 1);
    EXPECT_EQ(gWorldImageList.Count(), 1u) << "only the small picture";
    EXPECT_NE(Log().find("Cannot load the picture data/img/huge.png (missing, damaged or over " +
                         std::to_string(kPackMaxPicturePixels) + " pixels)"),
              std::string::npos);
}

// What the image lines of a level cover on the screen (the upright box
// around each drawn picture, at most the whole screen) has one budget for
// the level: past it a line is refused with a log line, and the lines before
// it stay. Decorations as the shipped levels place them all fit.
TEST_F(Level, ThePicturesOfALevelCoverAtMostTheirBudget) {
    CreateDir("data/img", true);
    const struct {
        int w, h;
        const char *scale, *angle;
        int lines;
        size_t kept;
    } rows[] = {
        {1, 1, "2000", "30", kPackMaxImages, 2},    // a dot scaled to cover the screen
        {1, 2000, "1", "45", kPackMaxImages, 2},    // a thread whose turned box covers it
        {256, 256, "2", "0", kPackMaxImages, 3},    // 262,144 pixels a line
        {256, 256, "2", "30", kPackMaxImages, 2},   // turned, its box over the screen
        {440, 70, "1", "0", 7, 7},                  // the largest shipped decoration, as often as a level has any
    };
    static_assert(kPackMaxLevelCover == int64_t(2) * 800 * 600, "two screens");
    int n = 0;
    for (const auto& r : rows) {
        ++n;
        const std::string path = "data/img/cover" + std::to_string(n) + ".png";
        ASSERT_TRUE(SavePixmapPNG(CreatePixmap(r.w, r.h), path));
        std::string description = Params(1, "desert");
        for (int i = 0; i < r.lines; ++i)
            description += "<image path=\"" + path + "\" x=\"10\" y=\"10\" scale=\"" + r.scale + "\" angle=\"" +
                           r.angle + "\"/>\n";
        MakeLevel(n, description);
    }
    TLevel::CountLevels();
    n = 0;
    for (const auto& r : rows) {
        Log();
        EXPECT_EQ(gLevel->Load(++n), 1);
        EXPECT_EQ(gWorldImageList.Count(), r.kept) << r.w << "x" << r.h << " at " << r.scale << ", " << r.angle;
        const std::string log = Log();
        const bool refused = log.find("the pictures of the level would cover more than " +
                                      std::to_string(kPackMaxLevelCover) + " screen pixels; the image line is refused") !=
                             std::string::npos;
        EXPECT_EQ(refused, r.kept < static_cast<size_t>(r.lines)) << log;
    }
}

// An image line's placement is kept to what the screen can show: a scale
// that would make the picture larger than twice the screen's diagonal is cut
// to it (a larger picture keeps at most its own size, its mirror kept), a
// turn to within one whole turn, a position to within reach, and a value
// that is not a number gives way to the picture's own; each with a log line.
TEST_F(Level, ImagePlacementsStayWithinWhatTheScreenShows) {
    CreateDir("data/img", true);
    ASSERT_TRUE(SavePixmapPNG(CreatePixmap(320, 90), "data/img/dune.png"));
    ASSERT_TRUE(SavePixmapPNG(CreatePixmap(2400, 100), "data/img/wide.png"));
    const struct {
        const char* attributes;
        float x, scale, alpha, angle;
        const char* logged;  // "" : nothing changed
    } rows[] = {
        {"path=\"data/img/dune.png\" x=\"10\" scale=\"0.8\" alpha=\"0.5\" angle=\"-30\"", 10, 0.8f, 0.5f, -30, ""},
        {"path=\"data/img/dune.png\" x=\"10\" scale=\"24\" angle=\"30\" alpha=\"1\"", 10, 6.25f, 1, 30, "the scale 24"},
        {"path=\"data/img/dune.png\" x=\"10\" scale=\"-1e30\" alpha=\"1\"", 10, -6.25f, 1, 0, "the scale -1"},
        {"path=\"data/img/wide.png\" x=\"10\" scale=\"-3\" angle=\"30\" alpha=\"1\"", 10, -1, 1, 30, "the scale -3"},
        {"path=\"data/img/dune.png\" x=\"10\" scale=\"nan\" alpha=\"inf\"", 10, 1, 1, 0, "the scale nan"},
        {"path=\"data/img/dune.png\" x=\"10\" scale=\"1\" alpha=\"nan\"", 10, 1, 1, 0, "the alpha nan"},
        {"path=\"data/img/dune.png\" x=\"10\" scale=\"1\" angle=\"-inf\" alpha=\"1\"", 10, 1, 1, 0, "the angle -inf"},
        {"path=\"data/img/dune.png\" x=\"10\" scale=\"1\" angle=\"750\" alpha=\"1\"", 10, 1, 1, 30, "the angle 750"},
        {"path=\"data/img/dune.png\" x=\"-2000000000\" scale=\"1\" alpha=\"1\"", -kPackMaxCoordinate, 1, 1, 0,
         "the position -2000000000"},
    };
    int n = 0;
    for (const auto& r : rows) MakeLevel(++n, Params(1, "desert") + "<image " + r.attributes + "/>\n");
    TLevel::CountLevels();
    n = 0;
    for (const auto& r : rows) {
        Log();
        EXPECT_EQ(gLevel->Load(++n), 1) << r.attributes;
        ASSERT_EQ(gWorldImageList.Count(), 1u) << r.attributes;
        const TWorldImage& img = *gWorldImageList.First();
        EXPECT_FLOAT_EQ(img.x, r.x) << r.attributes;
        EXPECT_FLOAT_EQ(img.scale, r.scale) << r.attributes;
        EXPECT_FLOAT_EQ(img.alpha, r.alpha) << r.attributes;
        EXPECT_FLOAT_EQ(img.angle, r.angle) << r.attributes;
        const std::string log = Log();
        if (*r.logged)
            EXPECT_NE(log.find(r.logged), std::string::npos) << r.attributes << "\n" << log;
        else
            EXPECT_EQ(log.find("is out of range"), std::string::npos) << r.attributes << "\n" << log;
    }
}

// A world's particles and statics lie where the game can move and draw
// them: a coordinate that is not a number is taken as 0, one far off the
// screen is brought within reach, each with a log line.
TEST_F(Level, WorldCoordinatesStayWithinReach) {
    gWorld = std::make_shared<TWorld>();
    MakeLevel(1, Params(1, "desert"),
              {{"_world.xml", "<world gravity=\"100\">\n"
                              "<static x1=\"-1e30\" y1=\"540\" x2=\"620\" y2=\"nan\" radius=\"8\"/>\n"
                              "<group name=\"rope\">\n"
                              "<particle name=\"a\" x=\"1.5e9\" y=\"100\" mass=\"1\" radius=\"3\"/>\n"
                              "<particle name=\"b\" x=\"nan\" y=\"-inf\" mass=\"1\" radius=\"3\"/>\n"
                              "<particle name=\"c\" x=\"400\" y=\"120\" mass=\"1\" radius=\"3\"/>\n"
                              "<constraint particle1=\"a\" particle2=\"b\"/>\n"
                              "</group>\n"}});
    TLevel::CountLevels();
    Log();
    EXPECT_EQ(gLevel->Load(1), 1);
    TPhysGroupPtr rope = TPhysEngine_Group::Find("rope", gWorld->Physics.get());
    ASSERT_TRUE(rope);
    const struct {
        const char* name;
        float x, y;
    } particles[] = {{"a", kPackMaxCoordinate, 100}, {"b", 0, -kPackMaxCoordinate}, {"c", 400, 120}};
    for (const auto& p : particles) {
        TPhysParticlePtr found = TPhysEngine_Particle::Find(rope, p.name);
        ASSERT_TRUE(found) << p.name;
        EXPECT_FLOAT_EQ(found->x, p.x) << p.name;
        EXPECT_FLOAT_EQ(found->y, p.y) << p.name;
    }
    bool floor = false;
    for (const auto& s : gWorld->Physics->Statics) floor |= s->x1 == -kPackMaxCoordinate && s->y2 == 0 && s->x2 == 620;
    EXPECT_TRUE(floor);
    const std::string log = Log();
    for (const char* logged : {"particle x coordinate 1.5e9 is out of range", "particle x coordinate nan",
                               "particle y coordinate -inf", "static x1 coordinate -1e30", "static y2 coordinate nan"})
        EXPECT_NE(log.find(logged), std::string::npos) << logged << "\n" << log;
    EXPECT_EQ(log.find("coordinate 400"), std::string::npos);
    gWorld->Clear();
    gWorld = nullptr;
}

// A pack's boxes file at the limit loads; one box more and it is refused
// whole, with a log line naming the member, and the level with it.
TEST_F(Level, ABoxesFileHoldsAtMostItsBoxes) {
    gWorld = std::make_shared<TWorld>();
    // Each box in a place of its own, in rows of 16.
    auto box = [](int i) {
        return "<block class=\"1\" scale=\"0.55\"/>\n<center x=\"" + std::to_string(100 + i % 16 * 40) + "\" y=\"" +
               std::to_string(100 + i / 16 * 40) + "\" static=\"0\"/>\n";
    };
    std::string atLimit = "<blocks>\n";
    for (int i = 0; i < kPackMaxBoxes; ++i) atLimit += box(i);
    MakeLevel(1, Params(1, "desert"), {{"_blocks.xml", atLimit}});
    MakeLevel(2, Params(1, "desert"), {{"_blocks.xml", atLimit + box(kPackMaxBoxes)}});
    TLevel::CountLevels();
    Log();
    EXPECT_EQ(gLevel->Load(1), 1);
    EXPECT_EQ(gBlockList.Count(), static_cast<size_t>(kPackMaxBoxes));
    EXPECT_EQ(gLevel->Load(2), 0);
    EXPECT_TRUE(gBlockList.IsEmpty());
    EXPECT_NE(Log().find("data/levels/level002_blocks.xml holds more than " + std::to_string(kPackMaxBoxes) +
                         " boxes: refused"),
              std::string::npos);
    TBlock::ClearBlocks();
    gWorld->Clear();
    gWorld = nullptr;
}

}  // namespace
