// The headless display for tests that draw and read the screen back.
#pragma once

#include "platform/graphics.h"

// Opens the 800x600 display cleared to (r, g, b), with the drawing state at
// rest: no scale, turn or origin; white, opaque, alpha blending. False when
// there is no display to draw on.
inline bool OpenTestScreen(int r = 0, int g = 0, int b = 0) {
    if (!Graphics(800, 600, 0, 60)) return false;
    SetClsColor(r, g, b);
    Cls();
    SetScale(1, 1);
    SetRotation(0);
    SetOrigin(0, 0);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetBlend(ALPHABLEND);
    return true;
}
