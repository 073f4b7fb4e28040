// Start values of the shell's globals, for scripted runs and tests that run
// the game more than once in one process.
#pragma once

// Puts every global of the game back to its start value: first the
// framework's (ResetFrameworkGlobals), then the shell's. Each room adds the
// reset of its own globals here, next to where they are defined; the puzzle
// and the village add theirs the same way.
void ResetShellGlobals();
