/*
 * Picks nodes from the shared gNodeList, either by testing random indexes or by scanning for the
 * least distance, and answers null when nothing fits, so callers must check.
 */
#include "village/villagers/villager_nodes.h"

#include <cmath>
#include <set>
#include <string>

#include "framework/text/log.h"
#include "platform/random.h"
#include "village/walk/walk_graph.h"

namespace {
std::set<std::string> gLoggedDraws;
}

std::shared_ptr<TNode> DrawRandomNode(const std::function<bool(const TNode&)>& pass, const char* what) {
    if (gNodeList && !gNodeList->IsEmpty()) {
        const int last = static_cast<int>(gNodeList->Count()) - 1;
        for (int i = 0; i < kNodeDrawAttempts; ++i) {
            TNodePtr n = gNodeList->ValueAtIndex(static_cast<size_t>(Rand(0, last)));
            if (n && pass(*n)) return n;
        }
    }
    // insert reports true only for a text not yet in the set, so a draw that keeps failing logs
    // once until ResetNodeDrawLog.
    if (gLoggedDraws.insert(what).second)
        LogWrite(std::string("No node found for ") + what + " in " + std::to_string(kNodeDrawAttempts) +
                     " draws; the villager falls back",
                 LOG_WARNING, "");
    return nullptr;
}

std::shared_ptr<TNode> NearestNodeFirst(float x, float y) {
    if (!gNodeList) return nullptr;
    TNodePtr best;
    float bestDist = 100000.0f;
    for (const TNodePtr& n : *gNodeList) {
        const float d = std::sqrt((n->x - x) * (n->x - x) + (n->y - y) * (n->y - y));
        if (d < bestDist) {
            bestDist = d;
            best = n;
        }
    }
    // Still null when every node is 100,000 or more away.
    return best;
}

void ResetNodeDrawLog() { gLoggedDraws.clear(); }
