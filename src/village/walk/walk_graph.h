// The walk graph: the points villagers walk between, joined by undirected
// connections, and the route search over them.
//
// One graph at a time lives in gNodeList, read from the village type's
// graph file (nodesN.dat). Nodes that belong to a building (its ground, or
// its door when the name ends in "_door") become walkable once a building
// of that name is built; UpdateGraph recomputes that.
//
// The graph file, little-endian:
//   "nodes" and a line end (LF, or CR LF; the writer writes CR LF)
//   u8 node count N
//   N records: int32 x, int32 y, int32 radius, float32 cost (truncated),
//              building name up to a line end ("" for open ground)
//   pairs (u8 id, u8 id) up to the end of the data or the first 255 byte.
// Ids are 1..N in file order. A graph kept in the archive must end its pairs
// with 255; our archive streams stop at the member's end anyway.
//
// Nodes are shared: a villager that still holds a node of a replaced graph
// keeps a valid node, only cut off from its old neighbours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/list.h"
#include "platform/stream.h"

class TNode;
class TPath;
using TNodePtr = std::shared_ptr<TNode>;
using TPathPtr = std::shared_ptr<TPath>;

class TNode : public std::enable_shared_from_this<TNode> {
public:
    TList<TNode> NeighbourList;    // both ends of a connection list each other
    std::weak_ptr<TNode> Parent;   // predecessor on the last route that reached this node
    std::string ParentUpgrade;     // "", "name", "name_door" or "a,b"
    uint8_t ID = 0;                // 1, 2, 3 ... in order of creation
    float x = 0, y = 0;            // village coordinates
    int MovementCost = 0;          // gMaxCost or more: never entered
    int Radius = 0;                // half side of the square a walker aims into
    int Gcost = 0, Hcost = 0, Fcost = 0;
    uint8_t InClosedList = 0, InOpenList = 0;
    int Unwalkable = 0;            // 1 while its building is not built
    int SelectionX = 0, SelectionY = 0;  // unused, kept for the editor's layout

    // gNodeList becomes a new empty list.
    static int Init();
    // Forgets the graph: gNodeIDCounter 0, gNodeList emptied and null. The
    // nodes' connections are cut, so nodes held elsewhere free cleanly.
    static int Clear();
    // Recomputes every node's Unwalkable from the building list.
    static int UpdateGraph();
    // A new node, appended to gNodeList (made by Init when there is none),
    // with the next id (wrapping after 255) and the cost truncated.
    static TNodePtr Create(int x, int y, int radius, float cost, const std::string& buildingName);
    // Connects a and b both ways; 0 when b is already a's neighbour.
    static int CreateConnection(const TNodePtr& a, const TNodePtr& b);
    // The graph editor's input hook; the game has no editor: does nothing.
    static int InputNode();
    // Writes the graph in the byte layout (no 255 at the end) to a new file;
    // 0 when it cannot be written.
    static int Save(const std::string& path);
    static void SaveTo(TStream& out);
    // Reads a graph file. 0, keeping the current graph, for a null stream or
    // a first line other than "nodes". A file that ends inside a node record
    // or a pair keeps what was read before it (logged). Closes the stream.
    static int Load(const TStreamPtr& stream);
    // The older layout: int32 count, int32 id pairs to the end, no end mark.
    static int LoadOld(const TStreamPtr& stream);
    // Draws every node and connection (inspection only).
    static int DrawNodes();
    // The nearest node to (x, y); of equally near nodes the last in list
    // order. Null for an empty graph.
    static TNodePtr Find(int x, int y);

    int Draw();
    int Draw2();
    // Takes the node out of gNodeList and renumbers the rest 1, 2, 3 ...;
    // neighbours keep their link to it.
    int Remove();
    int CalcGcost(float g);
    int CalcFcost();
};

// One route: WaypointList runs from the start node to the goal, both included.
class TPath {
public:
    std::shared_ptr<TList<TNode>> WaypointList;

    // gOpenList becomes a new empty list.
    static int Init();
    static int Clear();
    // The route from start to goal, or null (no route, start == goal, a
    // missing end, or a goal of cost gMaxCost or more). See walk_graph.cpp
    // for the selection and cost rules the villagers' walks depend on.
    static TPathPtr Find(const TNodePtr& start, const TNodePtr& goal);
    // Clears the search state of every node; Parent links stay.
    static int Reset();
    // factor * sqrt(trunc(dx^2) + trunc(dy^2)).
    static float Heuristics(const TNodePtr& a, const TNodePtr& b, float factor);

    int Draw();
    int Remove();
};

extern std::shared_ptr<TList<TNode>> gNodeList;  // null before Init and after Clear
extern uint8_t gNodeIDCounter;
constexpr int gMaxCost = 255;
extern std::shared_ptr<TList<TNode>> gOpenList;

// The graph files of the two village types.
constexpr const char* DESERT_NODES_PATH = "data/img/villages/desert/nodes1.dat";
constexpr const char* SNOW_NODES_PATH = "data/img/villages/snow/nodes2.dat";

// Back to the state before the village screen first loaded a graph.
void ResetWalkGraphGlobals();
