// lumo-nodes: a readable node table packed into a graph file and dumped
// back gives the table again; the packed file is what the game reads, with
// its closing 255; bad tables are refused with the line named.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pixmap.h"
#include "platform/stream.h"
#include "support/program_folder.h"
#include "support/run_tool.h"
#include "support/test_env.h"
#include "village/village_globals.h"
#include "village/walk/walk_graph.h"

namespace {

const std::string kNodes = std::string(LUMO_TOOLS_DIR) + "/lumo-nodes";

const char* kTable =
    "# id x y radius cost [building]\n"
    "node 1 255 128 4 1\n"
    "node 2 -130 185 6 2.5 bridge\n"
    "node 3 330 543 3 1 hut01_door\n"
    "node 4 100 100 10 255 hut01,hut02\n"
    "edge 1-2 2-3 1-4\n";

}  // namespace

TEST(walk_graph_tool, PackThenDumpGivesTheTableBack) {
    TTempDir dir;
    ASSERT_TRUE(WriteTextFile(dir.File("graph.txt"), kTable));
    std::string out;
    ASSERT_EQ(RunTool(kNodes + " pack " + dir.File("graph.txt") + " " + dir.File("nodes.dat"), &out), 0) << out;
    ASSERT_EQ(RunTool(kNodes + " dump " + dir.File("nodes.dat") + " " + dir.File("back.txt"), &out), 0) << out;
    EXPECT_EQ(ReadTextFile(dir.File("back.txt")), kTable);

    // The game reads the packed file: four nodes, three connections, and
    // the pairs end with the 255 byte.
    const std::string bytes = ReadTextFile(dir.File("nodes.dat"));
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(static_cast<uint8_t>(bytes.back()), 255);
    ResetVillageGlobals();
    ASSERT_EQ(TNode::Load(ReadStream(dir.File("nodes.dat"))), 1);
    ASSERT_EQ(gNodeList->Count(), 4u);
    const std::vector<TNodePtr> n = gNodeList->ToVector();
    EXPECT_EQ(n[1]->x, -130);
    EXPECT_EQ(n[1]->MovementCost, 2);
    EXPECT_EQ(n[3]->ParentUpgrade, "hut01,hut02");
    EXPECT_EQ(n[0]->NeighbourList.Count(), 2u);
    ResetVillageGlobals();
}

TEST(walk_graph_tool, RefusesBadTables) {
    struct {
        const char* table;
        const char* reason;
    } cases[] = {
        {"node 1 0 0 4 1\nnode 3 0 0 4 1\n", "line 2: node 3 is out of order"},
        {"node 1 0 0 4 1\nedge 1-2\n", "edge 1-2 names no node"},
        {"node 1 0 0 4\n", "line 1: a node needs"},
        {"node 1 0 0 4 1 a b\n", "line 1: a building name holds no blanks"},
        {"edge 1~2\n", "line 1: \"1~2\" is not an edge"},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteTextFile(dir.File("bad.txt"), c.table));
        std::string out;
        EXPECT_EQ(RunTool(kNodes + " pack " + dir.File("bad.txt") + " " + dir.File("bad.dat"), &out), 1) << c.table;
        EXPECT_NE(out.find(c.reason), std::string::npos) << out;
    }
    std::string out;
    EXPECT_EQ(RunTool(kNodes + " frobnicate", &out), 2);
    ASSERT_TRUE(WriteTextFile(dir.File("wrong.dat"), "Nodes\r\n\x01"));
    EXPECT_EQ(RunTool(kNodes + " dump " + dir.File("wrong.dat"), &out), 1);
    EXPECT_NE(out.find("does not begin with \"nodes\""), std::string::npos) << out;
}

// The pictures of both villages' graphs over their buildings, for the eye:
// build/artefacts/village_graph_desert.png and village_graph_snow.png.
TEST(walk_graph_tool, DrawsBothVillages) {
    struct {
        const char* type;
        const char* picture;
        int width;
    } cases[] = {{"1", "village_graph_desert.png", 1400}, {"2", "village_graph_snow.png", 2350}};
    for (const auto& c : cases) {
        const std::string path = ArtefactPath(c.picture);
        std::string out;
        ASSERT_EQ(RunTool(kNodes + " draw " + LUMO_GAME_DIR + " " + c.type + " " + path, &out), 0) << out;
        EXPECT_TRUE(out.empty()) << out;
        TPixmapPtr pix = LoadPixmap(path);
        ASSERT_NE(pix, nullptr);
        EXPECT_EQ(pix->Width(), c.width);
        EXPECT_EQ(pix->Height(), 600);
    }
}
