// Reads arbitrary bytes as a walk-graph file (the byte layout, or the old
// one when the first byte is odd), then recomputes walkability and runs a
// few nearest-node look-ups and route searches between nodes the input
// picks. Every found route must run from its start to its goal along
// connections, and no search may leave its marks on a node.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/core/clamped_numbers.h"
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
        // A node's own place finds a node standing there.
        const TNodePtr near = TNode::Find(TruncToInt(a->x), TruncToInt(a->y));
        if (!near || near->x != a->x || near->y != a->y) std::abort();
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
