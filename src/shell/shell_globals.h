// Start values of the shell's globals, for scripted runs and tests that run
// the game more than once in one process.
#pragma once

// Puts every global of the shell back to its start value. Each room adds the
// reset of its own globals here, next to where they are defined.
void ResetShellGlobals();
