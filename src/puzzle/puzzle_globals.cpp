#include "puzzle/puzzle_globals.h"

#include "puzzle/level/level.h"
#include "puzzle/level/static_path.h"
#include "puzzle/level/world_image.h"
#include "puzzle/world/bricks.h"
#include "puzzle/world/obstacles.h"

// Each puzzle module adds a call to its own reset function here, defined
// next to its globals.
void ResetPuzzleGlobals() {
    ResetLevelGlobals();
    ResetWorldImageGlobals();
    ResetStaticPathGlobals();
    ResetBrickGlobals();
    ResetObstacleGlobals();
}
