// How a text reads on a drawn frame, measured pixel by pixel. Kept out of
// the test programs so that the measuring runs optimised in every build.
#pragma once

#include <cstdint>

#include "platform/pixmap.h"

// Relative luminance of an sRGB colour (0xRRGGBB), 0 black to 1 white.
double Luminance(uint32_t rgb);

struct TBox {
    int x, y, w, h;
};

struct TContrast {
    double ratio = 0;
    int textPixels = 0;
};

// The text's pixels are those inside `box` within `tolerance` (per channel)
// of its fill colour; what lies behind it are the pixels 4 to 6 away
// (Chebyshev) from the nearest of them: past the blended edges, a rim or a
// drop shadow the letters may carry, the ground a reader sees them on. The
// ratio is taken between the text's mean luminance and the ground's median.
TContrast MeasureContrast(const TPixmapPtr& frame, TBox box, uint32_t fill, int tolerance);

// The summed luminance of a box on a frame.
double BoxLight(const TPixmapPtr& frame, TBox b);
