#include "shell/shell_globals.h"

#include "shell/text/dialog_script.h"
#include "shell/text/language.h"

void ResetShellGlobals() {
    ResetLanguage();
    ResetDialogScript();
}
