// Start values of the framework's globals, for scripted runs and tests that
// run the game more than once in one process.
#pragma once

// Puts the framework's per-run globals back to their start values: the main
// loop's, the pointer's, the widget manager's and the polygon animations'.
// Each module keeps its own reset next to its globals and is called from
// here; ResetShellGlobals() calls this first. The resource manager, the
// archive list, the log and the display stay as they are: they belong to
// the process, not to one run.
void ResetFrameworkGlobals();
