// The one reset of the whole game, for scripted runs and tests that start
// the game more than once in one process.
#pragma once

// Puts every global of every folder back to its start value, bottom-up:
// platform, framework, shell, puzzle, village, front end; then binds the hook slots the
// lower layers call upward through. Safe before the first start-up and twice
// in a row.
void ResetAllGlobals();
