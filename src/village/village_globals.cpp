#include "village/village_globals.h"

#include "village/tutorial.h"
#include "village/village_mode.h"

void ResetVillageGlobals() {
    ResetVillageModeGlobals();
    ResetTutorialGlobals();
}
