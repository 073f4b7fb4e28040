#include "shell/shell_globals.h"

void ResetShellGlobals() {
}
