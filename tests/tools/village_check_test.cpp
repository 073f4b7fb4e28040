// The data checker's village rules over the generated villages, and over
// copies broken the ways the story cannot survive: no bridge, a hut without
// its door node.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/pixmap.h"
#include "platform/stream.h"
#include "support/program_folder.h"
#include "support/test_env.h"
#include "village/village_globals.h"
#include "village/walk/walk_graph.h"
#include "village_check.h"

namespace {

// The generated villages' files copied into a folder of their own.
class TVillageCopy {
public:
    // Rebuilds the same relative folders under the scratch folder, so Path() can be handed to
    // CheckVillages in place of the program folder and a test can damage a file without touching
    // the generated data.
    TVillageCopy() {
        for (const char* v : {"desert", "snow"}) {
            const std::string from = std::string(LUMO_GAME_DIR) + "/data/img/villages/" + v;
            const std::string to = dir_.Path() + "/data/img/villages/" + v;
            CreateDir(to, true);
            // Subfolders and other entries that are not plain files are left out of the copy.
            for (const std::string& f : LoadDir(from))
                if (FileType(from + "/" + f) == FILETYPE_FILE) CopyFile(from + "/" + f, to + "/" + f);
        }
    }
    std::string Path() const { return dir_.Path(); }
    std::string File(const std::string& name) const { return dir_.Path() + "/" + name; }

private:
    TTempDir dir_;
};

// Gathers the check's complaints in the order they are reported; an empty list means the folder
// passed.
std::vector<std::string> CheckProblems(const std::string& dir) {
    std::vector<std::string> out;
    CheckVillages(dir, [&](const std::string& p) { out.push_back(p); });
    return out;
}

// Matches a substring of a single complaint, so a test can give just the part that names the file
// and the rule.
bool Has(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& p : problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

std::string Joined(const std::vector<std::string>& problems) {
    std::string s;
    for (const std::string& p : problems) s += p + "\n";
    return s;
}

}  // namespace

// Here a single complaint of whatever kind fails the test. The tests on broken copies look for
// their own complaint among the others, so they lean on this one to show that the undamaged data
// gives none.
TEST(VillageCheck, GeneratedVillagesPass) {
    const std::vector<std::string> problems = CheckProblems(LUMO_GAME_DIR);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(VillageCheck, AListWithoutTheBridgeFails) {
    TVillageCopy copy;
    const std::string list = copy.File("data/img/villages/desert/upgrades.xml");
    std::string text = ReadTextFile(list);
    const size_t at = text.find("name=\"bridge\"");
    ASSERT_NE(at, std::string::npos);
    // The line is cut out with its newline: a line starting at offset 40 whose newline is at 99
    // gives start 40 and end 100, so 60 characters go. On the first line rfind returns npos, and
    // adding 1 wraps it to 0, the right start.
    const size_t start = text.rfind('\n', at) + 1, end = text.find('\n', at) + 1;
    text.erase(start, end - start);
    ASSERT_TRUE(WriteTextFile(list, text));
    const std::vector<std::string> problems = CheckProblems(copy.Path());
    EXPECT_TRUE(Has(problems, "data/img/villages/desert/upgrades.xml: no building named \"bridge\"")) << Joined(problems);
}

TEST(VillageCheck, AHutWithoutItsDoorNodeFails) {
    TVillageCopy copy;
    const std::string graph = copy.File("data/img/villages/desert/nodes1.dat");
    ResetVillageGlobals();
    ASSERT_EQ(TNode::Load(ReadStream(graph)), 1);
    // The node itself stays in the graph and just loses its tie to the hut, so the node numbers
    // and connections are unchanged.
    for (const TNodePtr& n : *gNodeList)
        if (n->ParentUpgrade == "hut01_door") n->ParentUpgrade = "";
    TMemoryStream out;
    TNode::SaveTo(out);
    // The connections must end with a 255 byte; without it the check would have a second fault to
    // report in this file.
    WriteByte(out, 255);
    // Drops the nodes loaded here, so that the check starts from the file and not from this test's
    // list.
    ResetVillageGlobals();
    TStreamPtr f = WriteStream(graph);
    ASSERT_NE(f, nullptr);
    WriteBytes(*f, out.Data().data(), out.Data().size());
    CloseStream(f);
    const std::vector<std::string> problems = CheckProblems(copy.Path());
    EXPECT_TRUE(Has(problems, "data/img/villages/desert/upgrades.xml: hut01 (hut) has no door node in "
                              "data/img/villages/desert/nodes1.dat"))
        << Joined(problems);
    // hut01b must not be blamed for the node that hut01 lost.
    EXPECT_FALSE(Has(problems, "hut01b (hut2)")) << Joined(problems);
}

TEST(VillageCheck, AGraphWithoutItsClosing255Fails) {
    TVillageCopy copy;
    const std::string graph = copy.File("data/img/villages/snow/nodes2.dat");
    std::string bytes = ReadTextFile(graph);
    // Makes sure that the byte removed next is the closing one. The cast matters where char is
    // signed, as 255 would then read as -1.
    ASSERT_EQ(static_cast<uint8_t>(bytes.back()), 255);
    bytes.pop_back();
    ASSERT_TRUE(WriteTextFile(graph, bytes));
    EXPECT_TRUE(Has(CheckProblems(copy.Path()), "data/img/villages/snow/nodes2.dat: the connections do not end with a 255 byte"));
}

TEST(VillageCheck, ANodeOnBlackGroundFails) {
    TVillageCopy copy;
    const std::string map = copy.File("data/img/villages/desert/walkability.jpg");
    TPixmapPtr pix = LoadPixmap(map);
    ASSERT_NE(pix, nullptr);
    // Paints a block of 50 by 40 pixels opaque black, x 230 to 279 and y 100 to 139, around the
    // spot where the node stands.
    for (int y = 100; y < 140; ++y)
        for (int x = 230; x < 280; ++x) pix->WritePixel(x, y, 0xFF000000);  // the cave mouth, node 1
    // PNG is lossless, so the block stays exactly black; JPEG compression could shift its pixels.
    ASSERT_TRUE(SavePixmapPNG(pix, map));  // the reader goes by content, not by name
    const std::vector<std::string> problems = CheckProblems(copy.Path());
    EXPECT_TRUE(Has(problems, "data/img/villages/desert/walkability.jpg: node 1 of data/img/villages/desert/nodes1.dat "
                              "stands on unwalkable ground"))
        << Joined(problems);
}

namespace {

// The shipped dialog script with one dialog's body replaced.
std::vector<std::string> DialogProblems(int id, const std::string& body) {
    TTempDir dir;
    std::vector<uint8_t> bytes;
    TStreamPtr in = ReadStream(std::string(LUMO_GAME_DIR) + "/data/lang/dialogs.dat");
    EXPECT_TRUE(in);
    std::string text;
    if (in) {
        std::vector<uint8_t> all = ReadAllBytes(*in);
        text.assign(all.begin(), all.end());
    }
    const std::string open = "<Dialog id=" + std::to_string(id) + ">";
    const size_t at = text.find(open);
    // An id that the script lacks leaves the text as shipped, and a case expecting a complaint
    // then fails.
    if (at != std::string::npos) {
        // The body runs from the line after the opening tag up to the closing tag, so both tags
        // survive the replacement.
        const size_t from = text.find('\n', at) + 1, to = text.find("</Dialog>", from);
        text.replace(from, to - from, body + "\n");
    }
    const std::string path = dir.File("dialogs.dat");
    TStreamPtr out = WriteStream(path);
    out->Write(text.data(), text.size());
    // Closed before the check opens the same path, so that it reads the whole script.
    CloseStream(out);
    std::vector<std::string> problems;
    CheckVillageDialogs(path, [&](const std::string& p) { problems.push_back(p); });
    return problems;
}

}  // namespace

TEST(VillageCheck, VillageDialogsNeedPortraitsAndTheirTrophyPhrases) {
    const std::string seven =
        "<Redrice>a</Redrice><Ello>b</Ello><Orbus>c</Orbus><Brownie1>d</Brownie1><Brownie2>e</Brownie2>"
        "<Snowball>f</Snowball><Parazite>g</Parazite>";
    // A phrase by Empty counts as no speaker, seven different speakers are too many, and dialog
    // 1024 needs a third phrase where the case gives two.
    const struct {
        int id;
        std::string body;
        const char* problem;  // null: none
    } cases[] = {
        {1011, "<Ello>fine</Ello>", nullptr},
        {1011, "<Empty>only the wind</Empty>", "1011 has 0 speakers"},
        {1011, seven, "1011 has 7 speakers"},
        {1011, "no phrase at all", "1011 has no phrase"},
        {1024, "<Ello>one</Ello><Ello>two</Ello>", "1024 ends before phrase 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const std::vector<std::string> p = DialogProblems(c.id, c.body);
        if (!c.problem) {
            // The message is evaluated only when the expectation fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(p.empty()) << p.front();
            continue;
        }
        ASSERT_FALSE(p.empty());
        EXPECT_NE(p.front().find(c.problem), std::string::npos) << p.front();
    }
}
