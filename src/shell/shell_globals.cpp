#include "shell/shell_globals.h"

#include "shell/app/resource_binding.h"
#include "shell/app/startup.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/options.h"

void ResetShellGlobals() {
    ResetSoundGlobals();
    ResetOptionGlobals();
    ResetStartupGlobals();
    ResetResourceBinding();
}
