#include "shell/shell_globals.h"

#include "shell/audio/sound_manager.h"
#include "shell/dialogs/options.h"

void ResetShellGlobals() {
    ResetSoundGlobals();
    ResetOptionGlobals();
}
