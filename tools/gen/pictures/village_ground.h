// The villages' backgrounds, painted from the same layout table as their
// walkability maps: a clear sky band with a far ridge, the cliffs down to the
// ground line with their openings, the ground, and the gorge, river and pond
// where the map has them.
#pragma once

#include <cairo.h>

#include "villages/layout.h"

// Paints village x x0..x1 (a strip 600 high) in village coordinates: the
// caller translates to the picture. Above the far ridge the picture stays
// clear, so that the sky, the stars and the far clouds drawn before it show;
// everything from the cliffs down is opaque. Small details keep off the
// plots and the walk corridors.
void PaintVillageGround(cairo_t* cr, const TVillageLayout& v, double x0, double x1);
