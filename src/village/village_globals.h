// The village's per-run globals and the one function that puts them back.
#pragma once

// No villagers; the walk graph, the search's open list and the building
// list emptied; nothing hovered. Hook slots filled at start-up stay as they are.
void ResetVillageGlobals();
