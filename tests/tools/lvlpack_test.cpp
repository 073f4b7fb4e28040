// lumo-lvlpack: a level's seven files packed by the tool read back through
// the game's own level-pack reader, byte for byte; the path text turned into
// the binary path file and read back by the game's path code; damaged path
// texts refused naming file and line; and the build of a folder of level
// sources into packs, with stale packs and loose members removed.

#include <algorithm>
#include <cstdio>

#include "framework/resources/archive.h"
#include "platform/files.h"
#include "level_build.h"
#include "path_text.h"
#include "puzzle/level/level_pack.h"
#include "puzzle/level/static_path.h"
#include "support/run_tool.h"
#include "support/test_env.h"

namespace {

const std::string kLvlpack = std::string(LUMO_TOOLS_DIR) + "/lumo-lvlpack";

// lumo-lvlpack with these arguments; its exit code, and its output in `output`.
int Lvlpack(const std::string& args, std::string* output = nullptr) {
    // The quotes keep a tool path with spaces in one piece. The arguments go in as they are, so
    // callers quote their own paths.
    return RunTool("'" + kLvlpack + "' " + args, output);
}

// Creates the folders on the way, so a test can name a nested file in an empty temporary folder.
// The stream is closed before returning, because the tool that reads the file next is another
// process.
void Put(const std::string& path, const std::string& text) {
    CreateDir(ExtractDir(path), true);
    TStreamPtr s = WriteStream(path);
    ASSERT_TRUE(s);
    WriteString(*s, text);
    CloseStream(s);
}

// The round trip goes from loose files to pack by the tool, and from pack to bytes by the game's
// reader. The loose bytes are kept in memory in between, as the files themselves have to go before
// the pack is read.
TEST(LvlPackTool, PacksALevelThatTheGameReadsBack) {
    ASSERT_EQ(FileType(kLvlpack), FILETYPE_FILE) << "build the lumo-lvlpack target first";
    TTempDir root;
    const std::string base = "data/levels/level001";
    const std::vector<std::string> suffixes = {".xml",         "_world.xml",  "_floor.xml", "_bricks.xml",
                                               "_trolley.xml", "_blocks.xml", "_path.dat"};
    // Member i is 10 + 37 * i bytes long, from 10 for the first to 232 for the seventh. With
    // different lengths and texts, a wrong offset or two swapped members cannot go unnoticed.
    for (size_t i = 0; i < suffixes.size(); ++i)
        Put(root.File(base + suffixes[i]), "<member" + std::to_string(i) + std::string(i * 37, '.') + ">\n");
    std::string out;
    // Only the pack's name is given; the tool finds the level's members under the root by itself.
    ASSERT_EQ(Lvlpack("pack '" + root.Path() + "' " + base + ".lvl", &out), 0) << out;

    ASSERT_EQ(Lvlpack("list '" + root.File(base + ".lvl") + "'", &out), 0) << out;
    EXPECT_EQ(out.substr(0, out.find('\n')), "10 760 " + base + ".xml");
    // One line for each of the seven members, and nothing else in the output.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 7);

    // The loose members go, so every read comes from the pack.
    const std::string previous = CurrentDir();
    // The member names are relative to the program folder, so the reads below work only from
    // inside it.
    ASSERT_TRUE(ChangeDir(root.Path()));
    std::vector<std::string> loose;
    for (const auto& s : suffixes) {
        TStreamPtr in = ReadStream(base + s);
        const auto bytes = ReadAllBytes(*in);
        loose.emplace_back(bytes.begin(), bytes.end());
        CloseStream(in);
        DeleteFile(base + s);
    }
    // The resets drop what earlier tests left in the reader's globals. The pack's name is set
    // after them, because PakSmall is handed just a member's name and takes the pack from
    // gSmallPakName.
    ResetPakDirectory();
    ResetLevelPacks();
    gSmallPakName = base + ".lvl";
    for (size_t i = 0; i < suffixes.size(); ++i) {
        TStreamPtr member = TPak::PakSmall(base + suffixes[i]);
        ASSERT_TRUE(member) << suffixes[i];
        const auto bytes = ReadAllBytes(*member);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), loose[i]) << suffixes[i];
    }
    ResetLevelPacks();
    ChangeDir(previous);

    // Here the member is named outright, and a missing one is an error. Exit code 1 stands for
    // work that failed, 2 for a command the tool does not know.
    EXPECT_EQ(Lvlpack("pack '" + root.Path() + "' x.lvl data/none.xml", &out), 1);
    EXPECT_NE(out.find("no file data/none.xml"), std::string::npos) << out;
    EXPECT_EQ(Lvlpack("list '" + root.File("none.lvl") + "'"), 1);
    EXPECT_EQ(Lvlpack("frobnicate"), 2);
}

// The member names of a pack, in directory order.
std::vector<std::string> Members(const std::string& pack) {
    // Gathers the names from the tool's listing: each line ends in the member's name after the
    // last space, so "10 760 data/levels/level001.xml" gives data/levels/level001.xml. A name with
    // a space in it would come out cut.
    std::string out;
    EXPECT_EQ(Lvlpack("list '" + pack + "'", &out), 0) << out;
    std::vector<std::string> names;
    size_t at = 0;
    while (at < out.size()) {
        const size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        names.push_back(line.substr(line.rfind(' ') + 1));
        // The case without a final line end needs its own branch: npos + 1 is 0, and the loop
        // would start over without end.
        at = end == std::string::npos ? out.size() : end + 1;
    }
    return names;
}

// The text mixes what the reader has to accept: CR LF line ends, a comment, an empty line, an
// indented node, attributes in another order, a negative coordinate and a closing tag. Node 3
// names itself as both neighbours.
const char* const kTwoPaths =
    "<path>\r\n"
    "<!-- a lift on path 1, a lone waypoint on path 2 -->\r\n"
    "<node id=\"1\" x=\"300\" y=\"420\" speed=\"0.6\" turn=\"0\" path=\"1\" next=\"2\" prev=\"0\"/>\r\n"
    "\r\n"
    "  <node id=\"2\" x=\"480\" y=\"-20\" speed=\"1.25\" turn=\"1\" path=\"1\" next=\"0\" prev=\"1\"/>\r\n"
    "<node prev=\"3\" next=\"3\" id=\"3\" x=\"5\" y=\"6\" speed=\"2\" turn=\"0\" path=\"2\"/>\r\n"
    "</path>\r\n";

TEST(PathText, ConvertsToAPathFileTheGameReadsBack) {
    TTempDir dir;
    Put(dir.File("p.txt"), kTwoPaths);
    std::string error;
    ASSERT_TRUE(ConvertPathText(dir.File("p.txt"), dir.File("p.dat"), error)) << error;
    TStaticPath path;
    // Load returns 1 when the file was read.
    ASSERT_EQ(path.Load(ReadStream(dir.File("p.dat"))), 1);
    const auto nodes = path.Waypoints.ToVector();
    ASSERT_EQ(nodes.size(), 3u);
    struct Want {
        // The names here keep two numbers apart that are easily confused: a node's _id is its
        // number in the file, while its id is the number of the path it belongs to.
        int fileId, x, y, turn, pathId;
        float speed;
        int next, prev;
    };
    const Want want[] = {{1, 300, 420, 0, 1, 0.6f, 2, 0}, {2, 480, -20, 1, 1, 1.25f, 0, 1}, {3, 5, 6, 0, 2, 2, 3, 3}};
    for (size_t i = 0; i < 3; ++i) {
        const TStaticNode& n = *nodes[i];
        const Want& w = want[i];
        EXPECT_EQ(n._id, w.fileId);
        EXPECT_EQ(n.x, w.x);
        EXPECT_EQ(n.y, w.y);
        EXPECT_EQ(n.turn, w.turn);
        EXPECT_EQ(n.id, w.pathId);
        EXPECT_FLOAT_EQ(n.speed, w.speed);
        // The neighbours are weak pointers, so they must be locked before use. One that is not set
        // counts as 0, the number the text uses for no neighbour.
        const auto next = n.nxt.lock(), prev = n.prev.lock();
        EXPECT_EQ(next ? next->_id : 0, w.next) << i;
        EXPECT_EQ(prev ? prev->_id : 0, w.prev) << i;
    }

    // No text, or a text of just its first line, is the empty path.
    for (const std::string& text : {std::string(), std::string("<path>\n")}) {
        if (!text.empty()) Put(dir.File("e.txt"), text);
        // In the first round the file name itself is empty, which stands for a level without a
        // path text. That differs from an empty file, which the next test expects to be refused.
        ASSERT_TRUE(ConvertPathText(text.empty() ? "" : dir.File("e.txt"), dir.File("e.dat"), error)) << error;
        EXPECT_EQ(FileSize(dir.File("e.dat")), 10);
        // The same path object still holds the three nodes from above, so a count of 0 also shows
        // that Load clears it first.
        ASSERT_EQ(path.Load(ReadStream(dir.File("e.dat"))), 1);
        EXPECT_EQ(path.Waypoints.Count(), 0);
    }
}

TEST(PathText, DamagedTextsAreRefusedNamingFileAndLine) {
    const std::string head = "<path>\n";
    auto node = [](const std::string& attrs) { return "<node " + attrs + "/>\n"; };
    // A lone node with all eight attributes and no neighbours. The cases append to it, put it in
    // front of a faulty second node, or write out a copy with one thing wrong.
    const std::string good = R"(id="1" x="1" y="2" speed="1" turn="0" path="1" next="0" prev="0")";
    const struct {
        std::string text, error;
    } cases[] = {
        {"", "p.txt:1: the file must begin with <path>"},
        {node(good), "p.txt:1: the file must begin with <path>"},
        {head + "node id=\"1\"\n", "p.txt:2: not a tag line"},
        {head + "<node id=\"1\" x=\"1 \"/>\n", "p.txt:2: an attribute is not written"},
        {head + "<node id=\"1\"  x=\"1\"/>\n", "p.txt:2: an attribute is not written"},
        {head + "<node id=\"1\" x=\"1/>\n", "p.txt:2: an attribute value has no closing quote"},
        {head + "<node id=\"1\" id=\"1\"/>\n", "p.txt:2: attribute id is written twice"},
        {head + node(R"(id="1" x="1" y="2" turn="0" path="1" next="0" prev="0")"), "p.txt:2: the node has no speed"},
        {head + "\n" + node(R"(id="1" x="1" y="2" speed="1" turn="0" path="1" next="0")"), "p.txt:3: the node has no prev"},
        {head + node(good + R"( sped="1")"), "p.txt:2: unknown attribute sped"},
        {head + node(R"(id="1" x="a1" y="2" speed="1" turn="0" path="1" next="0" prev="0")"), "p.txt:2: x=\"a1\" is not a number"},
        {head + node(R"(id="1" x="1" y="2" speed="nan" turn="0" path="1" next="0" prev="0")"), "p.txt:2: speed=\"nan\" is not"},
        {head + node(R"(id="1" x="1" y="2" speed="0" turn="0" path="1" next="0" prev="0")"), "p.txt:2: speed must be above 0"},
        {head + node(good) + node(R"(id="3" x="1" y="2" speed="1" turn="0" path="1" next="0" prev="0")"),
         "p.txt:3: node id 3 where 2 is expected"},
        {head + node(good) + node(R"(id="2" x="1" y="2" speed="1" turn="0" path="1" next="7" prev="1")"),
         "p.txt:3: next=\"7\" names no node"},
        {head + node(R"(id="1" x="1" y="2" speed="1" turn="0" path="1" next="0" prev="-1")"),
         "p.txt:2: prev=\"-1\" names no node"},
        {head + "<way x=\"1\"/>\n", "p.txt:2: <way> where a <node> line belongs"},
        {head + head, "p.txt:2: <path> where a <node> line belongs"},
    };
    for (const auto& c : cases) {
        TStaticPath path;
        path.CreateNode(1, 1, 1, 0, 1);  // an earlier level's waypoint never survives
        std::string error;
        // The text is passed directly and p.txt is only the name used in the messages, so no file
        // is needed.
        EXPECT_FALSE(ReadPathText(c.text, "p.txt", path, error)) << c.text;
        // Only the start of the message is compared, so a case may leave out its end, as the one
        // for speed="nan" does.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text;
        // A refused text leaves no waypoints at all, not even the sound first node of the cases
        // where the second one is at fault.
        EXPECT_EQ(path.Waypoints.Count(), 0) << c.text;
    }
}

TEST(LvlPackTool, BuildsThePacksOfAFolderOfLevelSources) {
    // The build reads the sources from src, puts the packs under data/levels in game and gets work
    // as a folder of its own.
    TTempDir src, game, work;
    Put(src.File("level001.xml"), "<level>\n<params num=\"1\"/>\n");
    Put(src.File("level001_world.xml"), "<world>\n");
    Put(src.File("level001_blocks.xml"), "<blocks>\n");
    Put(src.File("level001_path.txt"), kTwoPaths);
    // Level 2 has nothing but its description, the least a level can be built from.
    Put(src.File("level002.xml"), "<level>\n");
    Put(src.File("notes.md"), "not a level\n");
    // Left by earlier builds: a pack whose sources are gone and a loose
    // member the game would read instead of the pack's.
    Put(game.File("data/levels/level005.lvl"), "old");
    Put(game.File("data/levels/level001_world.xml"), "<world stale>\n");
    // A file in the levels folder that is neither a pack nor a member; the clean-up has to leave
    // it alone.
    Put(game.File("data/levels/keep.txt"), "not ours\n");
    std::string out;
    ASSERT_EQ(Lvlpack("build '" + src.Path() + "' '" + game.Path() + "' '" + work.Path() + "'", &out), 0) << out;
    EXPECT_NE(out.find("2 level pack(s) built"), std::string::npos) << out;
    const std::string dir = game.File("data/levels/");
    // No source bears the number 5, so its old pack has to go; otherwise the game could still find
    // the level.
    EXPECT_EQ(FileType(dir + "level005.lvl"), FILETYPE_NONE);
    EXPECT_EQ(FileType(dir + "level001_world.xml"), FILETYPE_NONE);
    EXPECT_EQ(FileType(dir + "keep.txt"), FILETYPE_FILE);
    // The floor, bricks and trolley members have no source and are left out without an error. The
    // path text appears under its converted name, level001_path.dat.
    EXPECT_EQ(Members(dir + "level001.lvl"),
              (std::vector<std::string>{"data/levels/level001.xml", "data/levels/level001_world.xml",
                                        "data/levels/level001_blocks.xml", "data/levels/level001_path.dat"}));
    // The pack gets a path member although there is no path text: the build puts in the empty
    // path.
    EXPECT_EQ(Members(dir + "level002.lvl"),
              (std::vector<std::string>{"data/levels/level002.xml", "data/levels/level002_path.dat"}));

    // The game reads the converted path out of the pack.
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(game.Path()));
    ResetPakDirectory();
    ResetLevelPacks();
    // As in the first test, the pack is named only after both resets.
    gSmallPakName = "data/levels/level001.lvl";
    TStaticPath path;
    EXPECT_EQ(path.Load(TPak::PakSmall("data/levels/level001_path.dat")), 1);
    // These are the three nodes of kTwoPaths, read from the pack as there is no loose path file in
    // the folder.
    EXPECT_EQ(path.Waypoints.Count(), 3);
    ResetLevelPacks();
    ChangeDir(previous);

    // Damaged sources fail the build, each named.
    Put(src.File("level002_path.txt"), "<path>\n<node id=\"1\"/>\n");
    // This level has a world but no level003.xml, and the next file has a level's number but a
    // suffix that belongs to no member.
    Put(src.File("level003_world.xml"), "<world>\n");
    Put(src.File("level004_extra.xml"), "<x>\n");
    Put(src.File("level01.xml"), "<level>\n");
    // The sources of level 1 are still sound, but one bad level is enough for exit code 1.
    EXPECT_EQ(Lvlpack("build '" + src.Path() + "' '" + game.Path() + "' '" + work.Path() + "'", &out), 1);
    // All three faults must appear in the output of one run, so the build may not stop at the
    // first.
    for (const char* named : {"level002_path.txt:2: the node has no x", "level003_world.xml: level 3 has no description",
                              "level004_extra.xml: not a level member"})
        EXPECT_NE(out.find(named), std::string::npos) << named << "\n" << out;
    EXPECT_EQ(out.find("level01.xml"), std::string::npos) << out;  // too few digits: not a level file
}

}  // namespace
