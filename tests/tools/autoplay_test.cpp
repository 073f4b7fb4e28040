// lumo-autoplay: the automatic player wins level 1 through the real game
// screen and the game goes on to start level 2; bad arguments are refused.
#include <string>

#include "platform/files.h"
#include "puzzle/level/pack_limits.h"
#include "support/program_folder.h"
#include "support/run_tool.h"
#include "support/test_env.h"

namespace {

const std::string kAutoplay = std::string(LUMO_TOOLS_DIR) + "/lumo-autoplay";

int Autoplay(const std::string& args, std::string* output = nullptr) {
    return RunTool("'" + kAutoplay + "' " + args, output);
}

// The lines of text that begin with prefix.
std::string LineStarting(const std::string& text, const std::string& prefix) {
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.rfind(prefix, 0) == 0) return line;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return "";
}

TEST(AutoplayTool, WinsLevelOneAndTheGameStartsLevelTwo) {
    ASSERT_EQ(FileType(kAutoplay), FILETYPE_FILE) << "build the lumo-autoplay target first";
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempDir shots;
    // The game's own level packs; until the build packs them, the level
    // sources packed by the player itself.
    std::string levels;
    if (FileType(std::string(LUMO_GAME_DIR) + "/data/levels/level001.lvl") != FILETYPE_FILE)
        levels = " --levels '" + std::string(LUMO_FIXTURES) + "/../../data-src/levels'";
    std::string out;
    // Ten minutes of game time is far more than level 1 needs.
    const int rc =
        Autoplay("--level 1 --follow --cap 10 --seed 7 --every 10 --shots '" + shots.Path() + "'" + levels, &out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(LineStarting(out, "level 001 won").find("score"), std::string::npos) << out;
    EXPECT_NE(LineStarting(out, "then level 002"), "") << out;
    EXPECT_NE(LineStarting(out, "won 1 of 1"), "") << out;
    for (const char* picture : {"level001_start.png", "level001_t0010.png", "level001_end.png", "level002_start.png"})
        EXPECT_EQ(FileType(shots.File(picture)), FILETYPE_FILE) << picture;
}

// The level-2 line of a run, less the real seconds it took.
std::string PlayLine(const std::string& out) {
    const std::string line = LineStarting(out, "level 002");
    const size_t real = line.find("real");
    const size_t drops = line.find("drops");
    if (real == std::string::npos || drops == std::string::npos) return line;
    return line.substr(0, real) + line.substr(drops);
}

TEST(AutoplayTool, ALevelPlaysTheSameInARunOfAllAsAlone) {
    ASSERT_EQ(FileType(kAutoplay), FILETYPE_FILE) << "build the lumo-autoplay target first";
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    // Two levels: the first leaves its timers and effects behind, the second
    // must not notice.
    TTempDir levels;
    const std::string sources = std::string(LUMO_FIXTURES) + "/../../data-src/levels";
    for (const char* name : {"level001.xml", "level001_world.xml", "level001_blocks.xml", "level002.xml",
                             "level002_world.xml", "level002_blocks.xml"})
        ASSERT_TRUE(CopyFile(sources + "/" + name, levels.File(name))) << name;
    const std::string common = " --cap 5 --seed 4 --levels '" + levels.Path() + "'";
    std::string all, alone;
    Autoplay("--all" + common, &all);
    Autoplay("--level 2" + common, &alone);
    EXPECT_NE(LineStarting(all, "level 001"), "") << all;
    EXPECT_NE(PlayLine(alone), "") << alone;
    EXPECT_EQ(PlayLine(all), PlayLine(alone)) << all << "\n" << alone;
    EXPECT_NE(LineStarting(all, "won "), "") << all;
    // One process: one start-up, the levels played in it one after the other.
    EXPECT_EQ(all.find("start-up"), all.rfind("start-up")) << all;
    EXPECT_NE(all.find("start-up"), std::string::npos) << all;
}

// A level that cannot be played is refused by the game: an unreadable
// pack, or a level whose world or boxes cannot be read, or whose world the
// engine cannot run (it was won at 0:00, its boxes flown off or thrown out).
// The player reports it as an error, neither won nor lost.
TEST(AutoplayTool, AnUnreadableLevelIsAnError) {
    ASSERT_EQ(FileType(kAutoplay), FILETYPE_FILE) << "build the lumo-autoplay target first";
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    const std::string sources = std::string(LUMO_FIXTURES) + "/../../data-src/levels";
    const std::string header = "<world gravity=\"100\" iterations=\"3\" timestep=\"0.05\">\n";
    std::string comb = header;  // 1,024 upright statics across the whole field
    for (int i = 0; i < 1024; ++i) {
        const std::string x = std::to_string(i * 800 / 1024);
        comb += "<static x1=\"" + x + "\" y1=\"0\" x2=\"" + x + "\" y2=\"600\" radius=\"8\" friction=\"1\"/>\n";
    }
    const struct {
        const char* what;
        const char* damaged;  // the member replaced; null: the whole pack
        std::string text;     // what replaces it; empty: zeros
    } rows[] = {{"pack", nullptr, ""},
                {"world", "level001_world.xml", ""},
                {"boxes", "level001_blocks.xml", ""},
                {"gravity", "level001_world.xml", "<world gravity=\"nan\" iterations=\"3\" timestep=\"0.05\">\n"
                                                  "<static x1=\"150\" y1=\"540\" x2=\"620\" y2=\"540\" radius=\"8\"/>\n"},
                {"statics across the field", "level001_world.xml", comb},
                // It threw the claw to 3.7e37: one frame took 45 s and 19 GB.
                {"a static's radius of 1e38", "level001_world.xml",
                 header + "<static x1=\"150\" y1=\"540\" x2=\"620\" y2=\"540\" radius=\"1e38\"/>\n"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        TTempDir levels;
        if (!r.damaged) {
            ASSERT_TRUE(WriteTextFile(levels.File("level001.lvl"), std::string(4096, '\0')));
        } else {
            for (const char* name : {"level001.xml", "level001_world.xml", "level001_blocks.xml"})
                ASSERT_TRUE(CopyFile(sources + "/" + name, levels.File(name))) << name;
            ASSERT_TRUE(WriteTextFile(levels.File(r.damaged), r.text.empty() ? std::string(64, '\0') : r.text));
        }
        for (const char* which : {"--level 1", "--all"}) {
            std::string out;
            EXPECT_EQ(Autoplay(std::string(which) + " --cap 1 --levels '" + levels.Path() + "'", &out), 1) << out;
            EXPECT_NE(LineStarting(out, "level 001 error"), "") << out;
            EXPECT_EQ(LineStarting(out, "won 1"), "") << out;
        }
    }
}

// Trolleys that carry none of a level's boxes make no trolley level: level 1
// with a trolley file added plays as level 1 does (it was won at 0:00 with
// no box dropped, its first trolley empty).
TEST(AutoplayTool, TrolleysWithoutBoxesLeaveALevelAsItIs) {
    ASSERT_EQ(FileType(kAutoplay), FILETYPE_FILE) << "build the lumo-autoplay target first";
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    const std::string sources = std::string(LUMO_FIXTURES) + "/../../data-src/levels";
    std::string lines[2];
    for (int withTrolley = 0; withTrolley < 2; ++withTrolley) {
        TTempDir levels;
        for (const char* name : {"level001.xml", "level001_world.xml", "level001_blocks.xml"})
            ASSERT_TRUE(CopyFile(sources + "/" + name, levels.File(name))) << name;
        if (withTrolley) {
            ASSERT_TRUE(CopyFile(FixturePath("hostile/members/trolley_without_boxes.xml"),
                                 levels.File("level001_trolley.xml")));
        }
        std::string out;
        Autoplay("--level 1 --cap 5 --seed 4 --levels '" + levels.Path() + "'", &out);
        const std::string line = LineStarting(out, "level 001");
        const size_t real = line.find("real"), drops = line.find("drops");
        ASSERT_NE(drops, std::string::npos) << out;
        lines[withTrolley] = line.substr(0, real) + line.substr(drops);
    }
    EXPECT_NE(lines[0].find("won"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], lines[0]);
}

// A stage at the end of an int, played as the last level and won: the
// stage the game counts on to after it stays a number.
TEST(AutoplayTool, TheLastLevelWithAStageAtTheEndOfAnIntIsWon) {
    ASSERT_EQ(FileType(kAutoplay), FILETYPE_FILE) << "build the lumo-autoplay target first";
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    const std::string sources = std::string(LUMO_FIXTURES) + "/../../data-src/levels";
    TTempDir levels;
    for (const char* name : {"level001_world.xml", "level001_blocks.xml"})
        ASSERT_TRUE(CopyFile(sources + "/" + name, levels.File(name))) << name;
    std::string description = ReadTextFile(sources + "/level001.xml");
    const size_t at = description.find("stage=\"1\"");
    ASSERT_NE(at, std::string::npos);
    description.replace(at, 9, "stage=\"2147483647\"");
    ASSERT_TRUE(WriteTextFile(levels.File("level001.xml"), description));
    std::string out;
    EXPECT_EQ(Autoplay("--level 1 --follow --cap 10 --seed 7 --levels '" + levels.Path() + "'", &out), 0) << out;
    EXPECT_NE(LineStarting(out, "level 001 won"), "") << out;
}

// A loose level member is read within the game's limit for a member: one
// byte more is refused before it is read, with the reason.
TEST(AutoplayTool, ALooseMemberOverTheGamesLimitIsRefused) {
    ASSERT_EQ(FileType(kAutoplay), FILETYPE_FILE) << "build the lumo-autoplay target first";
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempDir levels;
    ASSERT_TRUE(WriteTextFile(levels.File("level001.xml"), "<level>\n"));
    ASSERT_TRUE(WriteTextFile(levels.File("level001_world.xml"),
                              "<world>\n" + std::string(static_cast<size_t>(kPackMaxMemberBytes), ' ')));
    std::string out;
    EXPECT_EQ(Autoplay("--level 1 --cap 1 --levels '" + levels.Path() + "'", &out), 1) << out;
    EXPECT_NE(out.find("level001_world.xml is no plain file of at most 4194304 bytes"), std::string::npos) << out;
}

TEST(AutoplayTool, RefusesBadArguments) {
    ASSERT_EQ(FileType(kAutoplay), FILETYPE_FILE) << "build the lumo-autoplay target first";
    const char* cases[] = {"",      "--all --level 1", "--level 0",    "--level x", "--mode hard --all",
                           "--cap", "--every 0 --all", "--frobnicate"};
    for (const char* args : cases) {
        std::string out;
        EXPECT_EQ(Autoplay(args, &out), 2) << args;
        EXPECT_NE(out.find("usage: lumo-autoplay"), std::string::npos) << args;
    }
}

}  // namespace
