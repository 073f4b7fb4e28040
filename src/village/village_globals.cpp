#include "village/village_globals.h"

#include "village/buildings/upgrades.h"
#include "village/walk/walk_graph.h"

void ResetVillageGlobals() {
    ResetUpgradeGlobals();
    ResetWalkGraphGlobals();
}
