// The walk graph: reading graph files (and their damaged forms), the
// walkability rules, the nearest node and the route search with the rules
// the villagers' walks depend on.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/text/log.h"
#include "platform/stream.h"
#include "support/program_folder.h"
#include "support/test_env.h"
#include "village/buildings/upgrades.h"
#include "village/village_globals.h"
#include "village/walk/walk_graph.h"

namespace {

// One node as a test wants it written in a graph file. GraphBytes puts the fields out in this
// order. The cost is a float because the byte layout stores it so, while the loaded node keeps a
// whole number.
struct TRec {
    int x, y, r;
    float cost;
    std::string name;
};

// Appends the value low byte first. The step through uint32_t makes the shift plain bit work for
// negative values too: -12 is 0xfffffff4 and goes out as f4 ff ff ff.
void PutInt(std::vector<uint8_t>& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// A graph file: header line, count, records, then the raw tail (pairs).
std::vector<uint8_t> GraphBytes(const std::vector<TRec>& nodes, const std::vector<uint8_t>& tail,
                                const std::string& header = "nodes\r\n") {
    std::vector<uint8_t> b(header.begin(), header.end());
    // The count is a single byte, so a list for this helper must stay at 255 nodes or fewer; 256
    // would be written as 0.
    b.push_back(static_cast<uint8_t>(nodes.size()));
    for (const TRec& n : nodes) {
        PutInt(b, n.x);
        PutInt(b, n.y);
        PutInt(b, n.r);
        uint32_t bits;
        // The loader wants the float's bit pattern, not its value as an integer, so the bits are
        // copied over: 1.0f becomes 0x3f800000 and is written as 00 00 80 3f.
        std::memcpy(&bits, &n.cost, 4);
        PutInt(b, static_cast<int32_t>(bits));
        b.insert(b.end(), n.name.begin(), n.name.end());
        // An empty name still gets its line end, so the shortest record is 16 bytes of numbers
        // plus 2, 18 in all. The damaged-file test counts on that size.
        b.push_back('\r');
        b.push_back('\n');
    }
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

// Passes on the result of Load: 1 when the graph was taken over, even a cut-off one, and 0 when
// the header was refused.
int LoadBytes(const std::vector<uint8_t>& b) { return TNode::Load(CreateMemoryStream(b)); }

// Unnamed nodes 10 apart along the x axis. Loading numbers them from 1 in file order, so the node
// at x 0 is id 1 and the one at x 20 is id 3.
std::vector<TRec> Row(int n) {
    std::vector<TRec> v;
    for (int i = 0; i < n; ++i) v.push_back({i * 10, 0, 4, 1.0f, ""});
    return v;
}

// Looks the node up by its present ID in the current graph and gives null when there is none. The
// tests use the result unchecked, so they may ask only for ids they have loaded.
TNodePtr Node(int id) {
    for (const TNodePtr& n : *gNodeList)
        if (n->ID == id) return n;
    return nullptr;
}

// Keeps the order of the list, so a comparison with the result checks the order of neighbours or
// waypoints and not just which ones are there.
std::vector<int> Ids(const TList<TNode>& l) {
    std::vector<int> v;
    for (const TNodePtr& n : l) v.push_back(n->ID);
    return v;
}

// A null path comes out as an empty list, so a test can compare "no route" like any other route.
// Where null itself matters, the test checks the pointer.
std::vector<int> RouteIds(const TPathPtr& p) { return p ? Ids(*p->WaypointList) : std::vector<int>{}; }

// Shared by three suites: the aliases below give the tests separate suite names in the output
// while the set-up stays the same.
class WalkGraphTest : public ::testing::Test {
protected:
    // The node list, the id counter and the open list are globals, so they are cleared before the
    // test as well as after it. The reset has to come before the two Init calls, or it would undo
    // them.
    void SetUp() override {
        ResetVillageGlobals();
        TNode::Init();
        TPath::Init();
    }
    void TearDown() override { ResetVillageGlobals(); }
};

using walk_graph_file = WalkGraphTest;
using walk_graph_update = WalkGraphTest;
using walk_graph_search = WalkGraphTest;

}  // namespace

TEST_F(walk_graph_file, HeaderVariants) {
    // The word must match exactly, in lower case and with nothing between it and the line end;
    // both CR LF and a bare LF end the line. In the last case there is no line end, so the count
    // byte follows the word directly.
    struct {
        std::string header;
        int result;
    } cases[] = {{"nodes\r\n", 1}, {"nodes\n", 1}, {"Nodes\r\n", 0}, {"nodes \n", 0}, {"node\n", 0}, {"nodes", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        ResetVillageGlobals();
        // A good graph goes in first, so that a refused file has something to damage: four nodes,
        // with 1 and 2 connected.
        ASSERT_EQ(LoadBytes(GraphBytes(Row(4), {1, 2, 255})), 1);
        // Held to show that a refused load leaves the very same list object in place, not merely
        // one with equal contents.
        const auto oldList = gNodeList;
        EXPECT_EQ(LoadBytes(GraphBytes(Row(2), {}, c.header)), c.result);
        if (c.result) {
            EXPECT_EQ(gNodeList->Count(), 2u);
        } else {
            EXPECT_EQ(gNodeList, oldList);
            EXPECT_EQ(gNodeList->Count(), 4u);
            EXPECT_EQ(Node(1)->NeighbourList.Count(), 1u);
        }
    }
    // The last case above was a refused one, so its four-node graph is still current, and a null
    // stream must leave it alone as well.
    EXPECT_EQ(TNode::Load(nullptr), 0);
    EXPECT_EQ(gNodeList->Count(), 4u);
}

// The two refusals give different messages: one for a stream with the wrong first line, one for no
// stream at all. The log is closed before it is read back.
TEST_F(walk_graph_file, RefusedHeaderIsLogged) {
    TTempDir logDir;
    LogOpen(logDir.Path());
    LoadBytes(GraphBytes(Row(2), {}, "Nodes\r\n"));
    TNode::Load(nullptr);
    LogClose();
    const std::string log = ReadTextFile(logDir.File("log.xml"));
    EXPECT_NE(log.find("The file does not begin with nodes"), std::string::npos);
    EXPECT_NE(log.find("Failed to load the specified url"), std::string::npos);
}

// Ids follow the order of the records, starting at 1, and the counter ends on the last id given
// out. A comma in a name is kept as part of it; splitting it is a matter for the walkability
// update.
TEST_F(walk_graph_file, RecordsAndIds) {
    ASSERT_EQ(LoadBytes(GraphBytes({{-12, 345, 6, 2.9f, "hut01_door"}, {7, 8, 3, -2.9f, ""}, {1, 1, 1, 255.5f, "a,b"}},
                                   {255})),
              1);
    ASSERT_EQ(gNodeList->Count(), 3u);
    EXPECT_EQ(gNodeIDCounter, 3);
    TNodePtr a = Node(1), b = Node(2), c = Node(3);
    EXPECT_EQ(a->x, -12);
    EXPECT_EQ(a->y, 345);
    EXPECT_EQ(a->Radius, 6);
    EXPECT_EQ(a->MovementCost, 2);  // 2.9 truncated
    EXPECT_EQ(a->ParentUpgrade, "hut01_door");
    // Rounding down would give -3 here.
    EXPECT_EQ(b->MovementCost, -2);  // toward zero
    EXPECT_EQ(b->ParentUpgrade, "");
    EXPECT_EQ(c->MovementCost, 255);
    EXPECT_EQ(c->ParentUpgrade, "a,b");
}

// The end mark is tried in both places of a pair. Had reading gone on after (3, 255), the pair (1,
// 3) would show up in the list of node 1; had the second file's 255 been skipped, (1, 2) would
// have connected node 1.
TEST_F(walk_graph_file, PairsEndAtTheFirst255EvenWithMoreDataBehind) {
    // (3, 255) ends the list; (1, 3) and the garbage after it are never read.
    ASSERT_EQ(LoadBytes(GraphBytes(Row(4), {1, 2, 3, 255, 1, 3, 'x', 'y', 9})), 1);
    EXPECT_EQ(Ids(Node(1)->NeighbourList), (std::vector<int>{2}));
    EXPECT_EQ(Ids(Node(3)->NeighbourList), (std::vector<int>{}));
    // A 255 in the first place of a pair has no second byte.
    ASSERT_EQ(LoadBytes(GraphBytes(Row(4), {2, 4, 255, 1, 2})), 1);
    EXPECT_EQ(Ids(Node(2)->NeighbourList), (std::vector<int>{4}));
    EXPECT_EQ(Node(1)->NeighbourList.Count(), 0u);
}

// The order of neighbours is the order in which they were first connected: node 2 meets 5, then 1.
// The later (5, 2) and (2, 5) neither add an entry nor move one. With no 255, the end of the data
// ends the pairs.
TEST_F(walk_graph_file, PairGivenInBothOrdersConnectsOnce) {
    ASSERT_EQ(LoadBytes(GraphBytes(Row(6), {2, 5, 1, 2, 5, 2, 2, 5})), 1);
    EXPECT_EQ(Ids(Node(2)->NeighbourList), (std::vector<int>{5, 1}));
    EXPECT_EQ(Ids(Node(5)->NeighbourList), (std::vector<int>{2}));
}

// An unknown id is tried in either place of the pair, and 0 is unknown too since ids start at 1.
// Such a pair is passed over without ending the list, so (30, 29) still connects. The loop stops
// at 28 because 29 and 30 do have a neighbour.
TEST_F(walk_graph_file, UnknownIdsAddNothing) {
    ASSERT_EQ(LoadBytes(GraphBytes(Row(30), {40, 1, 1, 40, 0, 2, 30, 29, 255})), 1);
    for (int id = 1; id <= 28; ++id) EXPECT_EQ(Node(id)->NeighbourList.Count(), 0u) << id;
    EXPECT_EQ(Ids(Node(30)->NeighbourList), (std::vector<int>{29}));
}

TEST_F(walk_graph_file, DamagedFilesKeepWhatCameBefore) {
    // Ends inside the third record: two nodes, no connections.
    std::vector<uint8_t> b = GraphBytes(Row(3), {});
    // Records here are 18 bytes, so 9 bytes of the third one remain: x, y and one byte of the
    // radius. A record that is not complete makes no node.
    b.resize(b.size() - 9);
    EXPECT_EQ(LoadBytes(b), 1);
    EXPECT_EQ(gNodeList->Count(), 2u);
    // Ends inside a name (no line end).
    b = GraphBytes({{1, 1, 1, 1, ""}, {2, 2, 2, 1, "hut01"}}, {});
    // Takes off just the CR LF. The name is all there, but without its line end the whole record
    // is dropped.
    b.resize(b.size() - 2);
    EXPECT_EQ(LoadBytes(b), 1);
    EXPECT_EQ(gNodeList->Count(), 1u);
    // Ends between the two bytes of a pair: the pairs before it count.
    EXPECT_EQ(LoadBytes(GraphBytes(Row(3), {1, 2, 3})), 1);
    EXPECT_EQ(Ids(Node(1)->NeighbourList), (std::vector<int>{2}));
    EXPECT_EQ(Node(3)->NeighbourList.Count(), 0u);
    // Ends right after the header: an empty graph.
    EXPECT_EQ(LoadBytes({'n', 'o', 'd', 'e', 's', '\n'}), 1);
    // With no count byte to read, the load still succeeds and replaces the earlier graph with an
    // empty one.
    EXPECT_EQ(gNodeList->Count(), 0u);
    EXPECT_EQ(TNode::Find(0, 0), nullptr);
}

// Here the count and the ids of the pairs are 32-bit numbers, and the names end in a bare LF. The
// pairs are (1, 3), (255, 2) and (2, 3); if 255 ended the list as in the byte layout, node 3 would
// have 1 as its sole neighbour.
TEST_F(walk_graph_file, OldLayoutReadsInt32CountAndPairs) {
    std::vector<uint8_t> b = {'n', 'o', 'd', 'e', 's', '\r', '\n'};
    PutInt(b, 3);
    for (int i = 0; i < 3; ++i) {
        PutInt(b, i);
        PutInt(b, i);
        PutInt(b, 1);
        PutInt(b, 0x3f800000);  // 1.0f
        b.push_back('\n');
    }
    PutInt(b, 1);
    PutInt(b, 3);
    PutInt(b, 255);  // no end mark in the old layout: just an unknown id
    PutInt(b, 2);
    PutInt(b, 2);
    PutInt(b, 3);
    ASSERT_EQ(TNode::LoadOld(CreateMemoryStream(b)), 1);
    EXPECT_EQ(Ids(Node(3)->NeighbourList), (std::vector<int>{1, 2}));
}

TEST_F(walk_graph_file, ReplacedGraphLeavesHeldNodesValid) {
    ASSERT_EQ(LoadBytes(GraphBytes(Row(3), {1, 2, 2, 3})), 1);
    TNodePtr held = Node(2);
    // A weak pointer, so that the test itself does not keep node 1 alive while it checks that the
    // old graph is let go.
    std::weak_ptr<TNode> other = Node(1);
    ASSERT_EQ(LoadBytes(GraphBytes(Row(5), {1, 5})), 1);
    // The villager's node lives on, cut off from the old graph, which is freed.
    EXPECT_EQ(held->ID, 2);
    EXPECT_EQ(held->NeighbourList.Count(), 0u);
    EXPECT_TRUE(other.expired());
    // The new graph has a node 2 of its own, but the held node is a different object: an equal id
    // does not make it part of the new graph, and no route leads out of it.
    EXPECT_EQ(TPath::Find(held, Node(5)), nullptr);
    EXPECT_EQ(RouteIds(TPath::Find(Node(1), Node(5))), (std::vector<int>{1, 5}));
}

TEST_F(walk_graph_file, SaveWritesTheByteLayoutBack) {
    ASSERT_EQ(LoadBytes(GraphBytes({{5, 6, 7, 2.0f, "tavern_door"}, {8, 9, 10, 1.0f, ""}, {0, 0, 3, 1.0f, "x,y"}},
                                   {1, 2, 2, 3, 255})),
              1);
    TMemoryStream out;
    TNode::SaveTo(out);
    // The connections are written node by node, each with its neighbours in list order: node 1
    // gives (1, 2), node 2 gives (2, 1) and (2, 3), node 3 gives (3, 2).
    std::vector<uint8_t> bytes = out.Data();
    // Every connection is written from both ends; no end mark.
    const std::vector<uint8_t> pairs = {1, 2, 2, 1, 2, 3, 3, 2};
    // Stops the test before end() - 8 could point in front of the data.
    ASSERT_GE(bytes.size(), pairs.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()), pairs);
    // Reading the output back shows that the doubled pairs do no harm, since a repeated connection
    // is ignored, and that the end of the data serves in place of the end mark.
    ASSERT_EQ(LoadBytes(bytes), 1);
    EXPECT_EQ(Node(1)->ParentUpgrade, "tavern_door");
    EXPECT_EQ(Node(1)->MovementCost, 2);
    EXPECT_EQ(Ids(Node(2)->NeighbourList), (std::vector<int>{1, 3}));
}

// Removing node 2 from the chain 1-2-3-4 closes the gap in the ids, so the former 3 and 4 become 2
// and 3; an id noted before a removal may name another node after it. The connections are not cut:
// node 1 still lists the removed node.
TEST_F(walk_graph_file, RemoveRenumbersAndNeighboursKeepTheNode) {
    ASSERT_EQ(LoadBytes(GraphBytes(Row(4), {1, 2, 2, 3, 3, 4})), 1);
    TNodePtr two = Node(2);
    two->Remove();
    EXPECT_EQ(Ids(*gNodeList), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(gNodeIDCounter, 3);
    EXPECT_EQ(Node(1)->NeighbourList.First(), two);
}

// ---- Walkability ----

TEST_F(walk_graph_update, NameRules) {
    // Puts a building straight into the global list, with just the name and the built flag set,
    // which is all these rules need.
    auto add = [](const std::string& name, int built) {
        auto u = std::make_shared<TUpgrade>();
        u->upgrade_name = name;
        u->built = built;
        gUpgradeList.AddLast(u);
    };
    add("hut01", 0);
    add("hut01", 1);  // a second building of the name, built: enough
    add("tavern", 0);
    add("Market", 1);
    add("bridge", 0);
    // A node without a name is walkable. Otherwise a building of that name must be built, where an
    // ending "_door" is left off first: "hut01_door" asks for hut01, but "hut01_doorway" is taken
    // whole and matches nothing. With a comma, one built building of the two is enough.
    struct {
        std::string name;
        int unwalkable;
    } cases[] = {
        {"", 0},
        {"hut01", 0},
        {"hut01_door", 0},
        {"tavern", 1},
        {"tavern_door", 1},
        {"market", 1},         // exact names here
        {"tavern,Market", 0},  // either of two, found without regard to case
        {"market,bridge", 0},
        {"tavern,bridge", 1},
        {"nothing", 1},
        {"hut01_doorway", 1},
    };
    for (const auto& c : cases) TNode::Create(0, 0, 1, 1, c.name);
    // The flags are worked out here from the buildings as they stand, so the call has to come
    // after both the buildings and the nodes exist.
    TNode::UpdateGraph();
    // Nodes stand in the list in the order they were created, so the running index pairs each node
    // with its case.
    int i = 0;
    for (const TNodePtr& n : *gNodeList) {
        EXPECT_EQ(n->Unwalkable, cases[i].unwalkable) << '"' << cases[i].name << '"';
        ++i;
    }
}

// ---- Nearest node ----

TEST_F(walk_graph_search, FindTakesTheLastOfEquallyNearNodes) {
    EXPECT_EQ(TNode::Find(0, 0), nullptr);
    TNodePtr a = TNode::Create(0, 0, 4, 1, "");
    TNodePtr b = TNode::Create(10, 0, 4, 1, "");
    TNodePtr c = TNode::Create(3, 100, 4, 1, "");
    // Both a at x 0 and b at x 10 are 5 away. The later one wins, so an equal distance must
    // replace the node found before; a strict comparison would give a.
    EXPECT_EQ(TNode::Find(5, 0), b);
    EXPECT_EQ(TNode::Find(4, 0), a);
    EXPECT_EQ(TNode::Find(3, 90), c);
}

// ---- Route search ----

TEST_F(walk_graph_search, NoRouteCases) {
    TNodePtr a = TNode::Create(0, 0, 4, 1, "");
    TNodePtr b = TNode::Create(50, 0, 4, 255, "");
    TNodePtr c = TNode::Create(100, 0, 4, 1, "");
    TNodePtr lone = TNode::Create(0, 100, 4, 1, "");
    TNode::CreateConnection(a, b);
    TNode::CreateConnection(b, c);
    // A start that is also the goal gives null, not a route of one node, so a caller cannot tell
    // it from an unreachable goal by the result.
    EXPECT_EQ(TPath::Find(a, a), nullptr);
    EXPECT_EQ(TPath::Find(a, b), nullptr);  // a goal of cost 255
    EXPECT_EQ(TPath::Find(nullptr, a), nullptr);
    EXPECT_EQ(TPath::Find(a, lone), nullptr);
    // The start's own cost plays no part.
    EXPECT_EQ(RouteIds(TPath::Find(b, c)), (std::vector<int>{2, 3}));
}

TEST_F(walk_graph_search, TwoConnectedNodes) {
    TNodePtr a = TNode::Create(0, 0, 4, 1, "");
    TNodePtr b = TNode::Create(30, 40, 4, 1, "");
    TNode::CreateConnection(a, b);
    // The route holds both ends, start first. One CreateConnection call serves both directions.
    EXPECT_EQ(RouteIds(TPath::Find(a, b)), (std::vector<int>{1, 2}));
    EXPECT_EQ(RouteIds(TPath::Find(b, a)), (std::vector<int>{2, 1}));
}

TEST_F(walk_graph_search, BlockedRouteThenASearchElsewhere) {
    TNodePtr s = TNode::Create(0, 0, 4, 1, "");
    TNodePtr wall = TNode::Create(20, 0, 4, 255, "");
    TNodePtr g = TNode::Create(40, 0, 4, 1, "");
    TNodePtr p = TNode::Create(0, 200, 4, 1, "");
    TNodePtr q = TNode::Create(20, 200, 4, 1, "");
    TNodePtr r = TNode::Create(40, 200, 4, 1, "");
    // The sole way from s to g leads through the wall, whose cost of 255 closes it. The s-p
    // connection lets the failing search reach the other nodes too, so they would show any marks
    // it left behind.
    TNode::CreateConnection(s, wall);
    TNode::CreateConnection(wall, g);
    TNode::CreateConnection(p, q);
    TNode::CreateConnection(q, r);
    TNode::CreateConnection(s, p);
    TNode::CreateConnection(g, wall);
    EXPECT_EQ(RouteIds(TPath::Find(s, g)), (std::vector<int>{}));
    // The search keeps its marks and costs on the nodes themselves and its open list in a global.
    // A search that fails has to clear them as well, or the next one would take nodes for already
    // visited.
    for (const TNodePtr& n : *gNodeList) {
        EXPECT_EQ(n->InClosedList, 0);
        EXPECT_EQ(n->InOpenList, 0);
        EXPECT_EQ(n->Fcost, 0);
    }
    EXPECT_TRUE(gOpenList->IsEmpty());
    EXPECT_EQ(RouteIds(TPath::Find(p, r)), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(RouteIds(TPath::Find(s, r)), (std::vector<int>{1, 4, 5, 6}));
}

// The route search goes by cost and does not look at Unwalkable, so whoever needs a walkable route
// has to check the flag on its nodes.
TEST_F(walk_graph_search, RoutesMayPassThroughUnwalkableNodes) {
    TNodePtr s = TNode::Create(0, 0, 4, 1, "");
    TNodePtr u = TNode::Create(20, 0, 4, 1, "hut09");  // no such building: unwalkable
    TNodePtr g = TNode::Create(40, 0, 4, 1, "");
    TNode::CreateConnection(s, u);
    TNode::CreateConnection(u, g);
    TNode::UpdateGraph();
    ASSERT_EQ(u->Unwalkable, 1);
    EXPECT_EQ(RouteIds(TPath::Find(s, g)), (std::vector<int>{1, 2, 3}));
}

// Far from the goal every estimate is above the running minimum's start of
// 255, so the open list is expanded in the order nodes joined it; near the
// goal the cheapest node goes first.
TEST_F(walk_graph_search, ExpansionOrder) {
    // With the goal at y 2000 the straight distances are 2060 from far and 1960 from near, both
    // over 255, so far goes first and the longer route 1, 2, 4 results. At y 80 they are 140 and
    // 40, and near wins.
    struct {
        int goalY;
        std::vector<int> route;
    } cases[] = {{2000, {1, 2, 4}}, {80, {1, 3, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goalY);
        // Starts the ids at 1 again, which the expected routes rely on.
        ResetVillageGlobals();
        TNodePtr s = TNode::Create(0, 0, 4, 1, "");
        TNodePtr far = TNode::Create(0, -60, 4, 1, "");  // joins the open list first
        TNodePtr near = TNode::Create(0, 40, 4, 1, "");
        TNodePtr goal = TNode::Create(0, c.goalY, 4, 1, "");
        // The order of these two calls matters: it puts far into the open list ahead of near.
        TNode::CreateConnection(s, far);
        TNode::CreateConnection(s, near);
        TNode::CreateConnection(far, goal);
        TNode::CreateConnection(near, goal);
        EXPECT_EQ(RouteIds(TPath::Find(s, goal)), c.route);
    }
}

// A node reached again from a cheaper node takes that node's cost plus its
// own, without the step length: here the detour through b wins although
// the step from b to n is long.
TEST_F(walk_graph_search, ReopenedNodeCostOmitsTheStep) {
    TNodePtr s = TNode::Create(0, 0, 4, 1, "");
    TNodePtr a = TNode::Create(100, 0, 4, 1, "");
    TNodePtr b = TNode::Create(0, -50, 4, 1, "");
    TNodePtr n = TNode::Create(150, 0, 4, 1, "");
    TNodePtr goal = TNode::Create(150, 2000, 4, 1, "");
    // Counted in full, the way to n is 100 + 50 = 150 through a and about 50 + 158 = 208 through
    // b. But a is expanded first, so b finds n already reached, and n then takes b's 51 plus its
    // own 1, which is 52. The far goal keeps the nodes in joining order, so b is expanded before
    // n.
    TNode::CreateConnection(s, a);
    TNode::CreateConnection(s, b);
    TNode::CreateConnection(a, n);
    TNode::CreateConnection(b, n);
    TNode::CreateConnection(n, goal);
    EXPECT_EQ(RouteIds(TPath::Find(s, goal)), (std::vector<int>{1, 3, 4, 5}));
}

TEST_F(walk_graph_search, Heuristics) {
    TNodePtr a = TNode::Create(0, 0, 4, 1, "");
    TNodePtr b = TNode::Create(30, 40, 4, 1, "");
    // The straight distance times the factor: the square root of 30 * 30 + 40 * 40 is 50, doubled
    // to 100. The direction makes no difference.
    EXPECT_FLOAT_EQ(TPath::Heuristics(a, b, 2.0f), 100.0f);
    EXPECT_FLOAT_EQ(TPath::Heuristics(b, a, 1.0f), 50.0f);
    // The node adds its own movement cost to the given sum before the fraction is dropped;
    // rounding would give 12.
    a->CalcGcost(10.7f);
    EXPECT_EQ(a->Gcost, 11);  // 10.7 + 1 truncated
}
