#include "shell/shell_globals.h"

#include "shell/app/resource_binding.h"
#include "shell/app/startup.h"

void ResetShellGlobals() {
    ResetStartupGlobals();
    ResetResourceBinding();
}
