/*
 * Keeps a clock for each villager that restarts indoors or at a new node, and counts entries by
 * comparing with the last look.
 */
#include "support/villager_watch.h"

#include <algorithm>

#include "framework/core/main_loop.h"
#include "village/villagers/villager.h"

void TVillagerWatch::Look() {
    for (const TVillageCreaturePtr& c : *gCreatureList) {
        auto& s = seen_[c->ID];
        // A zero time marks a first sight; otherwise a villager without a node would be timed from
        // 0.
        if (c->in_da_house || c->CurrentNode.get() != s.first || s.second == 0) s = {c->CurrentNode.get(), gTime};
        worstOutdoorStandMs = std::max(worstOutdoorStandMs, gTime - s.second);
        if (c->in_da_house && !wasInside_[c->ID]) ++entries;
        wasInside_[c->ID] = c->in_da_house;
    }
}
