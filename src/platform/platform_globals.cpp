#include "platform_globals.h"

#include "graphics.h"

void ResetPlatformGlobals() { ResetCollisions(0); }
