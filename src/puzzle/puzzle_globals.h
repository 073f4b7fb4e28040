// Puts the puzzle mode's globals back to their start-up state, for scripted
// runs and tests that start the game more than once in one process.
#pragma once

void ResetPuzzleGlobals();
