// An image frame stretched over a convex polygon with texture coordinates of
// the caller's choosing: boxes and their shadows, cables, water, comics
// pieces, swaying scenery and pie-shaped gauges are drawn through it.
#pragma once

#include <vector>

#include "platform/graphics.h"

// Draws frame `frame` of the image over the polygon given by xyuv (x, y, u, v
// per vertex; u, v from (0, 0) top-left to (1, 1) bottom-right of the
// frame). The vertices form one fan from vertex 0, so the polygon must be
// convex as seen from vertex 0. Positions take the drawing handle, scale,
// rotation and origin (not the image's own handle); the drawing colour and
// alpha tint the texture; the blend mode applies. `count` is the number of
// vertices to use, -1 for the whole array. Nothing is drawn for a null image
// or fewer than 6 values. Returns 0.
int DrawTexturedPoly(const TImagePtr& image, const std::vector<float>& xyuv, int frame = 0, int count = -1);
