// The story's log for the scripted runs and the tests: every village dialog
// asked for since the village's last reset, oldest first (which line started
// when). A program that names it records from its start; the game keeps none.
#pragma once

#include <vector>

#include "village/story/dialog_village.h"

extern std::vector<TDialogVillageRequest> gDialogVillageRequests;
