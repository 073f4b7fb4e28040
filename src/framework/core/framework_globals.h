// Start values of the framework's globals, for scripted runs and tests that
// run the game more than once in one process.
#pragma once

// Puts the framework's per-run globals back to their start values: the main
// loop's (the game clock too), the pointer's, the widget manager's, the
// polygon animations', the saved drawing states, the particle glow, the
// current font and the counts of what was made; the framework's threads are
// stopped (StopFrameworkThreads). Each module keeps its own reset next to
// its globals and is called from here; ResetAllGlobals() calls this first. The resource
// manager, the archive list, the XML node registry, the log and the display
// stay as they are: they belong to the process, not to one run. Safe before
// the first start-up and twice in a row.
void ResetFrameworkGlobals();
