// Start values of the front end's globals, for scripted runs and tests that
// start the game more than once in one process.
#pragma once

// Puts every global of the front-end folder back to its start value. Each
// module keeps its own reset next to its globals and is called from here.
void ResetFrontendGlobals();
