// Handles of the resources the shell's effects draw with (stand-in until
// the start-up binds every handle of the "Init" group).
#pragma once

#include "framework/text/bmfont.h"
#include "platform/graphics.h"

inline TImagePtr gImageFlash;
inline TImagePtr gImageLight;
inline TImagePtr gImageRedLamp;
inline TBMFontPtr gFontHelp;
