#include "puzzle/puzzle_globals.h"

#include "puzzle/blocks/block.h"

// Each puzzle module adds a call to its own reset function here, defined
// next to its globals.
void ResetPuzzleGlobals() {
    ResetBlockGlobals();
}
