// lumo-pak: the archive it builds round-trips every file and reads back
// through the game's own loader.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "framework/resources/archive.h"
#include "platform/files.h"
#include "support/run_tool.h"
#include "support/test_env.h"

namespace {

const std::string kPak = std::string(LUMO_TOOLS_DIR) + "/lumo-pak";

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the packer; returns its exit code and what it printed.
int RunPak(const std::string& args, std::string* output = nullptr) {
    return RunTool(Quote(kPak) + " " + args, output);
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    TStreamPtr s = ReadStream(path);
    return s ? ReadAllBytes(*s) : std::vector<uint8_t>{};
}

void PutFile(const std::string& path, const std::vector<uint8_t>& data) {
    CreateDir(ExtractDir(path), true);
    TStreamPtr s = WriteStream(path);
    ASSERT_TRUE(s) << path;
    if (!data.empty()) WriteBytes(*s, data.data(), data.size());
    CloseStream(s);
}

class PakTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(FileType(kPak), FILETYPE_FILE) << "build the lumo-pak target first";
        // A program folder: a few files of different sizes, one empty, one in
        // capitals on disk, and an old archive inside the folder itself.
        for (int i = 0; i < 40; ++i) files_["data/gfx/pic" + std::to_string(i) + ".png"] = Pattern(i * 37 + 1, i);
        files_["data/world/box.xml"] = Pattern(0, 0);
        files_["data/world/level.xml"] = {'<', 'l', 'e', 'v', 'e', 'l', '/', '>'};
        files_["data/sfx/click.ogg"] = Pattern(5000, 3);
        for (const auto& [name, data] : files_) PutFile(root_.File(name), data);
        PutFile(root_.File("data/data.pak"), {1, 2, 3});
        PutFile(root_.File("Data/Upper/CAPS.TXT"), {'c'});
    }
    void TearDown() override { ResetPakDirectory(); }

    static std::vector<uint8_t> Pattern(size_t n, int seed) {
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 31 + seed * 7);
        return v;
    }

    TTempDir root_;
    TTempDir out_;
    std::map<std::string, std::vector<uint8_t>> files_;
};

TEST_F(PakTool, ArchiveRoundTripsEveryFile) {
    const std::string pak = root_.File("data/data.pak");
    std::string text;
    ASSERT_EQ(RunPak("create " + Quote(pak) + " " + Quote(root_.Path()) + " data", &text), 0) << text;

    // The directory: every file once, lower-cased, the old archive left out.
    ASSERT_EQ(RunPak("list " + Quote(pak), &text), 0) << text;
    for (const auto& [name, data] : files_) EXPECT_NE(text.find(" " + name + "\n"), std::string::npos) << name;
    EXPECT_EQ(text.find("data.pak"), std::string::npos) << text;
    EXPECT_EQ(text.find("CAPS"), std::string::npos) << text;  // only data/ was packed

    // Extracting gives back every byte.
    ASSERT_EQ(RunPak("extract " + Quote(pak) + " " + Quote(out_.Path()), &text), 0) << text;
    for (const auto& [name, data] : files_) EXPECT_EQ(FileBytes(out_.File(name)), data) << name;

    // And the game reads each member through its own loader, with no loose
    // files around.
    const std::string previous = CurrentDir();
    TTempDir game;
    PutFile(game.File("data/data.pak"), FileBytes(pak));
    ASSERT_TRUE(ChangeDir(game.Path()));
    ResetPakDirectory();
    for (const auto& [name, data] : files_) {
        TStreamPtr s = OpenResourceStream(name);
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(ReadAllBytes(*s), data) << name;
    }
    ChangeDir(previous);
}

TEST_F(PakTool, NamesAreLowerCasedAndBuildsAreRepeatable) {
    const std::string a = out_.File("a.pak"), b = out_.File("b.pak");
    std::string text;
    ASSERT_EQ(RunPak("create " + Quote(a) + " " + Quote(root_.Path()), &text), 0) << text;
    ASSERT_EQ(RunPak("create " + Quote(b) + " " + Quote(root_.Path()), &text), 0) << text;
    EXPECT_EQ(FileBytes(a), FileBytes(b));
    ASSERT_EQ(RunPak("list " + Quote(a), &text), 0);
    EXPECT_NE(text.find(" data/upper/caps.txt\n"), std::string::npos) << text;
}

TEST_F(PakTool, RefusesBadInput) {
    std::string text;
    // Two files that would share one member name.
    PutFile(root_.File("data/world/BOX.xml"), {'x'});
    EXPECT_EQ(RunPak("create " + Quote(out_.File("x.pak")) + " " + Quote(root_.Path()), &text), 1);
    EXPECT_NE(text.find("share one member name"), std::string::npos) << text;
    EXPECT_EQ(FileType(out_.File("x.pak")), FILETYPE_NONE);

    // A damaged archive is refused by list and extract.
    PutFile(out_.File("bad.pak"), {0xFF, 0xFF, 0, 0, 1, 2});
    EXPECT_EQ(RunPak("list " + Quote(out_.File("bad.pak")), &text), 1);
    EXPECT_NE(text.find("refused"), std::string::npos) << text;
    EXPECT_EQ(RunPak("extract " + Quote(out_.File("bad.pak")) + " " + Quote(out_.File("x")), &text), 1);

    // Entries over one region of the archive: it is refused whole, nothing
    // extracted (each would write the region again).
    auto overlapping = std::make_shared<TMemoryStream>();
    WritePakArchive(*overlapping, {{"a.bin", Pattern(1000, 1)}, {"b.bin", Pattern(1000, 2)}});
    std::vector<uint8_t> bytes = overlapping->Data();
    const int32_t first = 4 + 2 * PAK_ENTRY_SIZE;
    std::memcpy(&bytes[4 + PAK_ENTRY_SIZE + PAK_NAME_LENGTH + 4], &first, 4);  // b starts where a does
    PutFile(out_.File("overlap.pak"), bytes);
    EXPECT_EQ(RunPak("extract " + Quote(out_.File("overlap.pak")) + " " + Quote(out_.File("o")), &text), 1);
    EXPECT_NE(text.find("share bytes"), std::string::npos) << text;
    EXPECT_EQ(FileType(out_.File("o/a.bin")), FILETYPE_NONE);

    // Member names that would leave the target folder are not extracted.
    auto pak = std::make_shared<TMemoryStream>();
    WritePakArchive(*pak, {{"../escape.txt", {'e'}}, {"/abs.txt", {'a'}}, {"ok/fine.txt", {'f'}}});
    PutFile(out_.File("evil.pak"), pak->Data());
    TTempDir target;
    const std::string inner = target.File("inner");
    CreateDir(inner);
    EXPECT_EQ(RunPak("extract " + Quote(out_.File("evil.pak")) + " " + Quote(inner), &text), 1);
    EXPECT_EQ(FileType(target.File("escape.txt")), FILETYPE_NONE);
    EXPECT_EQ(FileBytes(inner + "/ok/fine.txt"), std::vector<uint8_t>{'f'});

    EXPECT_EQ(RunPak("bogus", &text), 2);
}

// Extracting into a folder that already holds links writes nothing through
// them; of two members of one name the one the game reads is written; names
// go to the terminal with their control characters escaped.
TEST_F(PakTool, ExtractFollowsNoLinkAndKeepsTheMemberTheGameReads) {
    const std::string hostile = "title\x1b]0;owned\x07";
    auto archive = std::make_shared<TMemoryStream>();
    WritePakArchive(*archive, {{"data/twice.txt", {'1'}},
                               {"data/twice.txt", {'2'}},
                               {"linked/inside.txt", {'i'}},
                               {"leaf.txt", {'l'}},
                               {hostile, {'h'}},
                               {"plain.txt", {'p'}}});
    const std::string pak = out_.File("links.pak");
    PutFile(pak, archive->Data());

    // The game reads the first of the two.
    const std::string previous = CurrentDir();
    TTempDir game;
    PutFile(game.File("data/data.pak"), archive->Data());
    ASSERT_TRUE(ChangeDir(game.Path()));
    ResetPakDirectory();
    TStreamPtr twice = OpenResourceStream("data/twice.txt");
    ASSERT_TRUE(twice);
    EXPECT_EQ(ReadAllBytes(*twice), std::vector<uint8_t>{'1'});
    CloseStream(twice);
    ChangeDir(previous);

    // A folder and a file of the target are links to places outside it.
    TTempDir target, outside;
    PutFile(outside.File("leaf.txt"), {'o'});
    ASSERT_EQ(symlink(outside.Path().c_str(), target.File("linked").c_str()), 0);
    ASSERT_EQ(symlink(outside.File("leaf.txt").c_str(), target.File("leaf.txt").c_str()), 0);
    std::string text;
    EXPECT_EQ(RunPak("extract " + Quote(pak) + " " + Quote(target.Path()), &text), 1) << text;
    EXPECT_EQ(FileBytes(target.File("data/twice.txt")), std::vector<uint8_t>{'1'}) << text;
    EXPECT_EQ(FileType(outside.File("inside.txt")), FILETYPE_NONE) << text;
    EXPECT_EQ(FileBytes(outside.File("leaf.txt")), std::vector<uint8_t>{'o'}) << text;
    EXPECT_TRUE(IsSymbolicLink(target.File("leaf.txt")));
    EXPECT_EQ(FileBytes(target.File("plain.txt")), std::vector<uint8_t>{'p'});
    EXPECT_NE(text.find("\"linked/inside.txt\" not written: linked/ is a link"), std::string::npos) << text;
    EXPECT_NE(text.find("\"leaf.txt\" not written: leaf.txt is a link"), std::string::npos) << text;
    EXPECT_NE(text.find("\"data/twice.txt\" skipped: an earlier member has its name"), std::string::npos) << text;
    EXPECT_NE(text.find("\"title\\x1b]0;owned\\x07\" skipped"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    ASSERT_EQ(RunPak("list " + Quote(pak), &text), 0);
    EXPECT_NE(text.find(" title\\x1b]0;owned\\x07\n"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

}  // namespace
