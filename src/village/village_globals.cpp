#include "village/village_globals.h"

#include "village/buildings/upgrades.h"
#include "village/tutorial.h"
#include "village/village_mode.h"
#include "village/walk/walk_graph.h"

void ResetVillageGlobals() {
    ResetVillageModeGlobals();
    ResetTutorialGlobals();
    ResetUpgradeGlobals();
    ResetWalkGraphGlobals();
}
