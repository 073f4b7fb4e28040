#include "puzzle/puzzle_globals.h"

#include "puzzle/hud/game_interface.h"
#include "puzzle/world/bricks.h"
#include "puzzle/world/obstacles.h"

// Each puzzle module adds a call to its own reset function here, defined
// next to its globals.
void ResetPuzzleGlobals() {
    ResetGameInterfaceGlobals();
    ResetBrickGlobals();
    ResetObstacleGlobals();
}
