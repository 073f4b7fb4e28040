#include "village/walk/walk_graph.h"

#include <cmath>
#include <vector>

#include "framework/core/clamped_numbers.h"
#include "framework/text/log.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "village/buildings/upgrades.h"

std::shared_ptr<TList<TNode>> gNodeList;
uint8_t gNodeIDCounter = 0;
std::shared_ptr<TList<TNode>> gOpenList;

namespace {

// Every node made since the last Clear, so Clear can cut the connections of
// nodes that left the list too (connections are shared both ways).
std::vector<std::weak_ptr<TNode>> gMadeNodes;

// Connected nodes hold each other, so a graph still loaded when the program
// ends is cut apart then, as Clear does, and its memory goes back.
struct TGraphAtExit {
    ~TGraphAtExit() { TNode::Clear(); }
} gGraphAtExit;

void LogGraph(const std::string& text) { LogWrite(text, LOG_MESSAGE, ""); }

// Bytes up to LF with CR dropped, as the graph file writes its lines. False
// when the data ends before the LF.
bool ReadGraphLine(TStream& s, std::string& out) {
    out.clear();
    for (;;) {
        uint8_t c;
        if (s.Read(&c, 1) != 1) return false;
        if (c == '\n') return true;
        if (c != '\r') out.push_back(static_cast<char>(c));
    }
}

bool ReadHeader(TStream& s) {
    std::string line;
    return ReadGraphLine(s, line) && line == "nodes";
}

void CloseQuietly(const TStreamPtr& s) {
    if (s) CloseStream(s);
}

}  // namespace

int TNode::Init() {
    gNodeList = std::make_shared<TList<TNode>>();
    return 0;
}

int TNode::Clear() {
    gNodeIDCounter = 0;
    for (auto& w : gMadeNodes)
        if (TNodePtr n = w.lock()) n->NeighbourList.Clear();
    gMadeNodes.clear();
    if (gNodeList) gNodeList->Clear();
    gNodeList = nullptr;
    return 0;
}

TNodePtr TNode::Create(int x, int y, int radius, float cost, const std::string& buildingName) {
    if (!gNodeList) Init();
    auto n = std::make_shared<TNode>();
    gNodeIDCounter = static_cast<uint8_t>(gNodeIDCounter + 1);
    n->ID = gNodeIDCounter;
    n->x = static_cast<float>(x);
    n->y = static_cast<float>(y);
    n->Radius = radius;
    n->MovementCost = TruncToInt(cost);
    n->ParentUpgrade = buildingName;
    gNodeList->AddLast(n);
    gMadeNodes.push_back(n);
    return n;
}

int TNode::CreateConnection(const TNodePtr& a, const TNodePtr& b) {
    if (!a || !b || a->NeighbourList.Contains(b)) return 0;
    a->NeighbourList.AddLast(b);
    b->NeighbourList.AddLast(a);
    return 1;
}

int TNode::InputNode() { return 0; }

void TNode::SaveTo(TStream& out) {
    WriteLine(out, "nodes");
    WriteByte(out, gNodeIDCounter);
    if (!gNodeList) return;
    for (const TNodePtr& n : *gNodeList) {
        WriteInt(out, TruncToInt(n->x));
        WriteInt(out, TruncToInt(n->y));
        WriteInt(out, n->Radius);
        WriteFloat(out, static_cast<float>(n->MovementCost));
        WriteLine(out, n->ParentUpgrade);
    }
    for (const TNodePtr& n : *gNodeList)
        for (const TNodePtr& m : n->NeighbourList) {
            WriteByte(out, n->ID);
            WriteByte(out, m->ID);
        }
}

int TNode::Save(const std::string& path) {
    try {
        return WriteFileAtomic(path, [](TStream& s) { SaveTo(s); }) ? 1 : 0;
    } catch (const TStreamError&) {
        return 0;
    }
}

namespace {

// Connects every node of id a with every node of id b (ids are unique in a
// freshly read graph, so at most one each).
void ConnectIds(const std::vector<TNodePtr>& byId, int a, int b) {
    if (a <= 0 || b <= 0 || a >= static_cast<int>(byId.size()) || b >= static_cast<int>(byId.size())) return;
    if (byId[a] && byId[b]) TNode::CreateConnection(byId[a], byId[b]);
}

std::vector<TNodePtr> NodesById() {
    std::vector<TNodePtr> byId(256);
    if (gNodeList)
        for (const TNodePtr& n : *gNodeList)
            if (!byId[n->ID]) byId[n->ID] = n;
    return byId;
}

// Reads the node records and the pairs of either layout after the header.
// Stops quietly at the end of data between pairs; a record or pair cut
// short is logged and what came before it stays.
void ReadGraphBody(TStream& s, bool oldLayout) {
    int count = 0;
    try {
        count = oldLayout ? ReadInt(s) : ReadByte(s);
    } catch (const TStreamError&) {
        LogGraph("[TNode WARNING : Load] The graph ends before its node count!");
        return;
    }
    // Ids are one byte: an old file cannot name more nodes than that either.
    if (count < 0) count = 0;
    if (count > 255) count = 255;
    for (int i = 0; i < count; ++i) {
        try {
            const int32_t x = ReadInt(s);
            const int32_t y = ReadInt(s);
            const int32_t radius = ReadInt(s);
            const float cost = ReadFloat(s);
            std::string name;
            if (!ReadGraphLine(s, name)) throw TStreamError("name");
            TNode::Create(x, y, radius, cost, name);
        } catch (const TStreamError&) {
            LogGraph("[TNode WARNING : Load] The graph ends inside node " + std::to_string(i + 1) +
                     "; the nodes before it are kept.");
            return;
        }
    }
    const std::vector<TNodePtr> byId = NodesById();
    for (;;) {
        if (s.Eof()) return;
        try {
            if (oldLayout) {
                const int32_t a = ReadInt(s);
                const int32_t b = ReadInt(s);
                ConnectIds(byId, a, b);
            } else {
                const int a = ReadByte(s);
                if (a == 255) return;
                const int b = ReadByte(s);
                if (b == 255) return;
                ConnectIds(byId, a, b);
            }
        } catch (const TStreamError&) {
            LogGraph("[TNode WARNING : Load] The graph ends inside a connection.");
            return;
        }
    }
}

int LoadGraph(const TStreamPtr& stream, bool oldLayout) {
    if (!stream) {
        LogGraph("[TNode ERROR : Load] Failed to load the specified url!");
        return 0;
    }
    if (!ReadHeader(*stream)) {
        LogGraph("[TNode ERROR : Load] The file does not begin with nodes!");
        CloseQuietly(stream);
        return 0;
    }
    TNode::Clear();
    TNode::Init();
    ReadGraphBody(*stream, oldLayout);
    CloseQuietly(stream);
    return 1;
}

}  // namespace

int TNode::Load(const TStreamPtr& stream) { return LoadGraph(stream, false); }

int TNode::LoadOld(const TStreamPtr& stream) { return LoadGraph(stream, true); }

int TNode::UpdateGraph() {
    if (!gNodeList) return 0;
    for (const TNodePtr& n : *gNodeList) {
        n->Unwalkable = 1;
        const std::string& name = n->ParentUpgrade;
        if (name.empty()) {
            n->Unwalkable = 0;
            continue;
        }
        const size_t comma = name.find(',');
        if (comma != std::string::npos) {
            TUpgradePtr a = TUpgrade::FindUpgrade(name.substr(0, comma));
            TUpgradePtr b = TUpgrade::FindUpgrade(name.substr(comma + 1));
            if ((a && a->built) || (b && b->built)) n->Unwalkable = 0;
            continue;
        }
        for (const TUpgradePtr& u : gUpgradeList) {
            if ((u->upgrade_name == name || u->upgrade_name + "_door" == name) && u->built) {
                n->Unwalkable = 0;
                break;
            }
        }
    }
    return 0;
}

TNodePtr TNode::Find(int x, int y) {
    if (!gNodeList) return nullptr;
    TNodePtr best;
    float bestDistance = 1000000.0f;
    for (const TNodePtr& n : *gNodeList) {
        const float dx = static_cast<float>(x) - n->x;
        const float dy = static_cast<float>(y) - n->y;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d <= bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best;
}

int TNode::Remove() {
    if (!gNodeList) return 0;
    gNodeList->Remove(shared_from_this());
    gNodeIDCounter = 0;
    for (const TNodePtr& n : *gNodeList) {
        gNodeIDCounter = static_cast<uint8_t>(gNodeIDCounter + 1);
        n->ID = gNodeIDCounter;
    }
    return 0;
}

int TNode::CalcGcost(float g) {
    Gcost = TruncToInt(g + static_cast<float>(MovementCost));
    return 0;
}

int TNode::CalcFcost() {
    Fcost = SaturatedAdd(Gcost, Hcost);
    return 0;
}

// ---- Drawing for inspection ----

int TNode::Draw() {
    const float r = static_cast<float>(Radius < 2 ? 2 : Radius);
    if (Unwalkable) SetColor(230, 60, 40);
    else if (ParentUpgrade.find("_door") != std::string::npos) SetColor(250, 200, 40);
    else if (!ParentUpgrade.empty()) SetColor(90, 170, 250);
    else SetColor(60, 220, 90);
    DrawRect(x - r, y - r, 2 * r, 2 * r);
    return 0;
}

int TNode::Draw2() {
    SetColor(255, 255, 255);
    DrawOval(x - 5, y - 5, 10, 10);
    DrawText(std::to_string(ID), x + 6, y - 6);
    return 0;
}

int TNode::DrawNodes() {
    if (!gNodeList) return 0;
    SetColor(240, 240, 240);
    for (const TNodePtr& n : *gNodeList)
        for (const TNodePtr& m : n->NeighbourList)
            if (n->ID < m->ID) DrawLine(n->x, n->y, m->x, m->y);
    for (const TNodePtr& n : *gNodeList) n->Draw();
    SetColor(255, 255, 255);
    return 0;
}

// ---- Route search ----

int TPath::Init() {
    gOpenList = std::make_shared<TList<TNode>>();
    return 0;
}

int TPath::Clear() {
    if (gOpenList) gOpenList->Clear();
    gOpenList = nullptr;
    return 0;
}

namespace {

void ResetNode(TNode& n) {
    n.InClosedList = 0;
    n.InOpenList = 0;
    n.Gcost = n.Hcost = n.Fcost = 0;
}

// Nodes a search touched that are no longer in gNodeList (a removed node, or
// one of a replaced graph a villager still stands on): Reset reaches only
// the list, so the search clears these itself.
std::vector<TNodePtr> gTouchedOutside;

void Touch(const TNodePtr& n) {
    if (gNodeList && gNodeList->Contains(n)) return;
    gTouchedOutside.push_back(n);
}

// The node the search expands next. The running minimum starts at gMaxCost
// and is held in 16 bits, so while every walkable open node costs more than
// 255 the open list is expanded in the order nodes were added; an unwalkable
// node is expanded only when no walkable one qualifies.
TNodePtr ChooseOpenNode() {
    uint16_t m = gMaxCost;
    for (const TNodePtr& n : *gOpenList)
        if (!n->Unwalkable && n->Fcost < m) m = static_cast<uint16_t>(n->Fcost);
    for (const TNodePtr& n : *gOpenList)
        if (!n->Unwalkable && n->Fcost <= m) return n;
    return gOpenList->First();
}

// Opens or improves the neighbours of c. A neighbour reached again keeps its
// estimate and gets c's cost plus its own, without the step length: routes
// the villagers walk are shaped by that rule.
void ExpandNode(const TNodePtr& c, const TNodePtr& goal) {
    for (const TNodePtr& n : c->NeighbourList) {
        if (n->MovementCost >= gMaxCost || n->InClosedList) continue;
        if (!n->InOpenList) {
            Touch(n);
            n->Parent = c;
            const float s = static_cast<float>(static_cast<double>(c->Gcost) + TPath::Heuristics(n, c, 2.0f));
            n->CalcGcost(s);
            n->Hcost = TruncToInt(TPath::Heuristics(n, goal, 2.0f));
            n->CalcFcost();
            gOpenList->AddLast(n);
            n->InOpenList = 1;
        } else if (static_cast<int64_t>(c->Gcost) + n->MovementCost < n->Gcost) {
            n->Parent = c;
            n->Gcost = SaturatedAdd(c->Gcost, n->MovementCost);
            n->CalcFcost();
        }
    }
}

// Follows Parent from the goal back to the start. Null if the chain breaks,
// which a finished search never leaves.
TPathPtr BuildRoute(const TNodePtr& start, const TNodePtr& goal) {
    auto path = std::make_shared<TPath>();
    path->WaypointList = std::make_shared<TList<TNode>>();
    TNodePtr n = goal;
    for (int steps = 0; n && steps <= 256; ++steps) {
        path->WaypointList->AddFirst(n);
        if (n == start) return path;
        n = n->Parent.lock();
    }
    return nullptr;
}

}  // namespace

TPathPtr TPath::Find(const TNodePtr& start, const TNodePtr& goal) {
    if (!start || !goal || start == goal || goal->MovementCost >= gMaxCost) return nullptr;
    if (!gOpenList) Init();
    gOpenList->Clear();
    gTouchedOutside.clear();
    Touch(start);
    gOpenList->AddLast(start);
    start->InOpenList = 1;
    TPathPtr route;
    for (;;) {
        TNodePtr c = ChooseOpenNode();
        gOpenList->Remove(c);
        c->InClosedList = 1;
        c->InOpenList = 0;
        ExpandNode(c, goal);
        if (goal->InOpenList) {
            route = BuildRoute(start, goal);
            break;
        }
        if (gOpenList->IsEmpty()) break;
    }
    Reset();
    return route;
}

int TPath::Reset() {
    if (gNodeList)
        for (const TNodePtr& n : *gNodeList) ResetNode(*n);
    for (const TNodePtr& n : gTouchedOutside) ResetNode(*n);
    gTouchedOutside.clear();
    if (gOpenList) gOpenList->Clear();
    return 0;
}

float TPath::Heuristics(const TNodePtr& a, const TNodePtr& b, float factor) {
    const double dx = static_cast<double>(a->x) - b->x;
    const double dy = static_cast<double>(a->y) - b->y;
    const double squares = static_cast<double>(TruncToInt64(dx * dx)) + static_cast<double>(TruncToInt64(dy * dy));
    return factor * static_cast<float>(std::sqrt(squares));
}

int TPath::Draw() {
    if (!WaypointList) return 0;
    SetColor(255, 230, 60);
    TNodePtr prev;
    for (const TNodePtr& n : *WaypointList) {
        if (prev) DrawLine(prev->x, prev->y, n->x, n->y);
        DrawOval(n->x - 3, n->y - 3, 6, 6);
        prev = n;
    }
    SetColor(255, 255, 255);
    return 0;
}

int TPath::Remove() {
    if (WaypointList) WaypointList->Clear();
    WaypointList = nullptr;
    return 0;
}

void ResetWalkGraphGlobals() {
    TNode::Clear();
    TPath::Clear();
    gTouchedOutside.clear();
}
