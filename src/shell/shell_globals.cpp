#include "shell/shell_globals.h"

#include "shell/visuals/cloud.h"
#include "shell/visuals/visuals.h"

void ResetShellGlobals() {
    ResetVisualsGlobals();
    ResetCloudGlobals();
}
