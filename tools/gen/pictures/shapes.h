// Reusable drawings built on the paint helpers: boxes, buttons, frames,
// scenery and small symbols.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "paint.h"

// A jelly box with a face. state: 0 neutral, 1 up, 2 left, 3 down, 4 right,
// 5 ouch, 6 eyes shut.
void JellyBox(cairo_t* cr, double w, double h, TRgb c, int state);
// A button face; frame 0 normal, 1 highlighted, 2 pressed, 3 locked.
void ButtonFace(cairo_t* cr, double w, double h, const std::string& caption, TRgb base, int frame,
                double textSize = 0);
// A round icon button with a symbol instead of a caption.
void RoundButton(cairo_t* cr, double w, double h, const std::string& symbol, TRgb base, int frame);
// A parchment panel with a carved wooden border and an optional title.
void Board(cairo_t* cr, double w, double h, const std::string& title, TRgb base = pal::Parchment);
// A recessed inset (for text areas on boards).
void Inset(cairo_t* cr, double x, double y, double w, double h, double r);
// Scenery filling the whole picture. kind: "desert", "desert_evil", "snow", "snow2", "snow_evil", "village",
// "night", "sky", "map", "credits", "credits2", "comics".
void Scenery(cairo_t* cr, double w, double h, const std::string& kind, int seed);
// A small symbol centred on (cx, cy) fitting a square of side s.
void Symbol(cairo_t* cr, const std::string& name, double cx, double cy, double s, TRgb c);
// A fluffy cloud filling the picture.
void Cloud(cairo_t* cr, double w, double h, int seed, double alpha = 1.0);
// A round speech or thought bubble.
void Bubble(cairo_t* cr, double w, double h, bool tail);
// A gear wheel.
void Gear(cairo_t* cr, double cx, double cy, double r, int teeth, double turn, TRgb c);
// A little house with a pitched roof (snow on it when asked).
void Building(cairo_t* cr, double w, double h, TRgb wall, TRgb roof, bool snow);
// Wooden boards filling a rounded rectangle: `boards` planks along its length
// with grain, seams, nail heads and a dark outline.
void Planks(cairo_t* cr, double x, double y, double w, double h, double r, TRgb wood, int boards, bool nails = true);
// A smooth curve through the points (Catmull-Rom turned into Bezier pieces);
// closed back to the first point when asked.
void SmoothPath(cairo_t* cr, const std::vector<std::pair<double, double>>& points, bool closed);
// A lumpy rounded outline around (cx, cy) with radii rx, ry: `lumps` points
// pulled in by up to `jitter` of the radius, the same for the same seed; no
// point lies below `floor`.
void Lump(cairo_t* cr, double cx, double cy, double rx, double ry, int lumps, double jitter, int seed,
          double floor = 1e9);
// A soft shadow on the ground: an ellipse fading out to its rim.
void GroundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double a = 0.3);
// The path of a band of snow along the top of a picture w wide, its lower
// edge hanging in `n` soft scallops around y = base (every other one `amp`
// lower, each moved down by up to `jitter`, the same for the same seed).
void SnowBrow(cairo_t* cr, double w, int n, double base, double amp, double jitter, int seed, double droop);
