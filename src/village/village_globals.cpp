/*
 * Returns the village's modules to their start values by calling each module's own reset in turn;
 * it keeps no state and assigns no global directly.
 */
#include "village/village_globals.h"

#include "village/buildings/upgrades.h"
#include "village/story/story_hooks.h"
#include "village/tutorial.h"
#include "village/village_hooks.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager.h"
#include "village/walk/walk_graph.h"

void ResetVillageGlobals() {
    ResetVillagerGlobals();
    ResetVillageModeGlobals();
    ResetTutorialGlobals();
    ResetUpgradeGlobals();
    ResetWalkGraphGlobals();
    ResetStoryHooks();
    ResetVillageHooks();
}
