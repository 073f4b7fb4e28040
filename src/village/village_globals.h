// Start values of the village's globals, for scripted runs and tests that
// start the game more than once in one process.
#pragma once

// Puts every global of the village folder back to its start value: no
// villagers; the village screen's and the tutorial pointer's; the building
// list (nothing hovered); the walk graph with its search list. Each module
// keeps its own reset next to its globals and is called from here.
void ResetVillageGlobals();
