/*
 * Holds the shared hook table; a reset overwrites it whole, dropping installed callbacks.
 */
#include "village/village_hooks.h"

TVillageHooks gVillageHooks;

void ResetVillageHooks() { gVillageHooks = TVillageHooks(); }
