#include "puzzle/puzzle_globals.h"

#include "puzzle/blocks/block.h"
#include "puzzle/level/level.h"
#include "puzzle/level/static_path.h"
#include "puzzle/level/world_image.h"
#include "puzzle/puzzle_hooks.h"
#include "puzzle/effects/removal_effects.h"
#include "puzzle/effects/state_effects.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/world/bricks.h"
#include "puzzle/world/obstacles.h"
#include "puzzle/world/pushers.h"
#include "puzzle/world/trolleys.h"

// Each puzzle module adds a call to its own reset function here, defined
// next to its globals.
void ResetPuzzleGlobals() {
    ResetPuzzleHooks();
    ResetGameInterfaceGlobals();
    ResetBlockGlobals();
    ResetLevelGlobals();
    ResetWorldImageGlobals();
    ResetStaticPathGlobals();
    ResetRemovalEffects();
    ResetStateEffects();
    ResetBrickGlobals();
    ResetObstacleGlobals();
    ResetTrolleyGlobals();
    ResetPusherGlobals();
}
