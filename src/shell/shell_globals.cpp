#include "shell/shell_globals.h"

#include "shell/app/resource_binding.h"
#include "shell/app/startup.h"
#include "shell/shell_hooks.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/options.h"
#include "shell/text/dialog_script.h"
#include "shell/text/language.h"
#include "shell/text/typewriter.h"
#include "shell/visuals/chain_lights.h"
#include "shell/visuals/cloud.h"
#include "shell/visuals/electro.h"
#include "shell/visuals/visuals.h"

void ResetShellGlobals() {
    ResetSoundGlobals();
    ResetOptionGlobals();
    ResetLanguage();
    ResetDialogScript();
    ResetTypewriter();
    ResetVisualsGlobals();
    ResetElectroGlobals();
    ResetChainLightsGlobals();
    ResetCloudGlobals();
    ResetStartupGlobals();
    ResetResourceBinding();
    ResetShellHooks();
}
