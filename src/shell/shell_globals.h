// Start values of the shell's globals, for scripted runs and tests that run
// the game more than once in one process.
#pragma once

// Puts every global of the shell folder back to its start value, and no
// other folder's: ResetAllGlobals() (src/app) calls the framework's reset
// before it and the puzzle's, the village's and the front end's after it.
// Each module keeps its own reset next to its globals and is called from
// here. Safe before the first start-up and twice in a row.
void ResetShellGlobals();
