/*
 * Reads the village zoom through the shell's hooks on every call.
 */
#include "shell/shell_hooks.h"
#include "shell/visuals/zoom.h"


float VillageZoom() { return gShellHooks.VillageZoom(); }
