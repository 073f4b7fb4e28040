// lumo-lvlpack: a level's seven files packed by the tool read back through
// the game's own level-pack reader, byte for byte.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>

#include "framework/resources/archive.h"
#include "platform/files.h"
#include "puzzle/level/level_pack.h"
#include "support/test_env.h"

namespace {

const std::string kTool = std::string(LUMO_TOOLS_DIR) + "/lumo-lvlpack";

int RunTool(const std::string& args, std::string* output = nullptr) {
    FILE* p = popen(("'" + kTool + "' " + args + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Put(const std::string& path, const std::string& text) {
    CreateDir(ExtractDir(path), true);
    TStreamPtr s = WriteStream(path);
    ASSERT_TRUE(s);
    WriteString(*s, text);
    CloseStream(s);
}

TEST(LvlPackTool, PacksALevelThatTheGameReadsBack) {
    ASSERT_EQ(FileType(kTool), FILETYPE_FILE) << "build the lumo-lvlpack target first";
    TTempDir root;
    const std::string base = "data/levels/level001";
    const std::vector<std::string> suffixes = {".xml",         "_world.xml",  "_floor.xml", "_bricks.xml",
                                               "_trolley.xml", "_blocks.xml", "_path.dat"};
    for (size_t i = 0; i < suffixes.size(); ++i)
        Put(root.File(base + suffixes[i]), "<member" + std::to_string(i) + std::string(i * 37, '.') + ">\n");
    std::string out;
    ASSERT_EQ(RunTool("pack '" + root.Path() + "' " + base + ".lvl", &out), 0) << out;

    ASSERT_EQ(RunTool("list '" + root.File(base + ".lvl") + "'", &out), 0) << out;
    EXPECT_EQ(out.substr(0, out.find('\n')), "10 760 " + base + ".xml");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 7);

    // The loose members go, so every read comes from the pack.
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(root.Path()));
    std::vector<std::string> loose;
    for (const auto& s : suffixes) {
        TStreamPtr in = ReadStream(base + s);
        const auto bytes = ReadAllBytes(*in);
        loose.emplace_back(bytes.begin(), bytes.end());
        CloseStream(in);
        DeleteFile(base + s);
    }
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

    EXPECT_EQ(RunTool("pack '" + root.Path() + "' x.lvl data/none.xml", &out), 1);
    EXPECT_NE(out.find("no file data/none.xml"), std::string::npos) << out;
    EXPECT_EQ(RunTool("list '" + root.File("none.lvl") + "'"), 1);
    EXPECT_EQ(RunTool("frobnicate"), 2);
}

}  // namespace
