#include "platform_globals.h"

#include "graphics.h"

void ResetPlatformGlobals() {
    ResetGraphicsGlobals();
    ResetCollisions(0);
}
