// Puts the puzzle mode's globals back to their start-up state, for scripted
// runs and tests that start the game more than once in one process.
#pragma once

// Every global of the puzzle folder, and no other folder's (ResetAllGlobals
// in src/app resets the framework and the shell before it): the game screen,
// the player, the world and the interface dropped (the start-up makes them
// again), every list emptied, every rule back at its start value. Safe
// before the first start-up and twice in a row.
void ResetPuzzleGlobals();
