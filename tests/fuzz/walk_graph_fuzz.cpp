// Reads arbitrary bytes as a walk-graph file (the byte layout, or the old
// one when the first byte is odd), then recomputes walkability and runs a
// few nearest-node look-ups and route searches between nodes the input
// picks. Every found route must run from its start to its goal along
// connections.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/stream.h"
#include "village/village_globals.h"
#include "village/walk/walk_graph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    ResetVillageGlobals();
    TNode::Init();
    TPath::Init();
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 1) TNode::LoadOld(CreateMemoryStream(bytes));
    else TNode::Load(CreateMemoryStream(bytes));
    TNode::UpdateGraph();
    if (!gNodeList) std::abort();
    const std::vector<TNodePtr> nodes = gNodeList->ToVector();
    if (nodes.empty()) return 0;
    for (size_t i = 0; i < 8 && i + 1 < size; ++i) {
        const TNodePtr& a = nodes[data[size - 1 - i] % nodes.size()];
        const TNodePtr& b = nodes[data[i] % nodes.size()];
        if (TNode::Find(static_cast<int>(a->x), static_cast<int>(b->y)) == nullptr) std::abort();
        TPathPtr route = TPath::Find(a, b);
        if (!route) continue;
        if (route->WaypointList->First() != a || route->WaypointList->Last() != b) std::abort();
        TNodePtr prev;
        for (const TNodePtr& n : *route->WaypointList) {
            if (prev && !prev->NeighbourList.Contains(n)) std::abort();
            prev = n;
        }
        route->Remove();
    }
    for (const TNodePtr& n : nodes)
        if (n->InOpenList || n->InClosedList) std::abort();
    ResetVillageGlobals();
    return 0;
}
