/*
 * Resets the framework's globals first, then the shell's modules one by one, with the hooks last.
 * Afterwards the hook slots hold their defaults, so they have to be filled again before another
 * run uses the game modes.
 */
#include "shell/shell_globals.h"

#include "framework/core/framework_globals.h"
#include "shell/app/resource_binding.h"
#include "shell/app/startup.h"
#include "shell/shell_hooks.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/options.h"
#include "shell/text/dialog_script.h"
#include "shell/text/language.h"
#include "shell/text/typewriter.h"
#include "shell/visuals/cloud.h"
#include "shell/visuals/visuals.h"

void ResetShellGlobals() {
    ResetFrameworkGlobals();
    ResetSoundGlobals();
    ResetOptionGlobals();
    ResetLanguage();
    ResetDialogScript();
    ResetTypewriter();
    ResetVisualsGlobals();
    ResetCloudGlobals();
    ResetStartupGlobals();
    ResetResourceBinding();
    ResetShellHooks();
}
