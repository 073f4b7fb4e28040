/*
 * Puts the drawing state, then collision layers, then input back to start values.
 */
#include "platform_globals.h"

#include "graphics.h"
#include "input.h"

void ResetPlatformGlobals() {
    ResetGraphicsGlobals();
    ResetCollisions(0);
    ResetInputGlobals();
}
