// Drawing helpers shared by the picture generators: one warm palette, soft
// gradients, rounded shapes and outlined captions, all on Cairo surfaces.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

struct TRgb {
    double r = 0, g = 0, b = 0;
};

TRgb Hex(uint32_t rgb);
TRgb Mix(TRgb a, TRgb b, double t);
TRgb Lighter(TRgb c, double t);
TRgb Darker(TRgb c, double t);

// The palette every picture draws from.
namespace pal {
extern const TRgb Cream, Parchment, Honey, Orange, Terracotta, Brown, DarkBrown, Ink;
extern const TRgb Teal, Sky, DeepSky, Leaf, Moss, Rose, Plum, Snow, Ice, Stone, Gold, White;
}  // namespace pal

void SetColor(cairo_t* cr, TRgb c, double a = 1.0);
// Hands back the caption faces and the font caches of cairo and fontconfig,
// so that a sanitizer build finds no leak; for the end of the program.
void ReleaseFontCaches();

// A picture being drawn. Opaque canvases start filled with `background`.
class TCanvas {
public:
    TCanvas(int w, int h);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int w() const { return w_; }
    int h() const { return h_; }

    // Writes the picture as PNG; `opaque` drops the alpha channel (every pixel
    // becomes fully opaque, blended over black where it was not).
    bool SavePng(const std::string& path, bool opaque = false) const;
    // Writes the picture as baseline JPEG (always opaque).
    bool SaveJpeg(const std::string& path, int quality = 88) const;

private:
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Adds an ellipse centred on (cx, cy) with radii rx and ry to the path.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void Star(cairo_t* cr, double cx, double cy, double r1, double r2, int points, double turn = 0);

// Fills the current path with the pattern and releases it; `preserve` keeps
// the path for a following stroke.
void FillWith(cairo_t* cr, cairo_pattern_t* p, bool preserve = false);
// Fills the current path with a vertical gradient between two colours.
void FillVertical(cairo_t* cr, double y0, double y1, TRgb top, TRgb bottom, double a = 1.0, bool preserve = false);
// Fills the current path with a radial gradient (centre to edge).
void FillRadial(cairo_t* cr, double cx, double cy, double r, TRgb inner, TRgb outer, double ainner = 1.0,
                double aouter = 1.0, bool preserve = false);

// A soft round glow: colour at the centre fading to nothing at radius r.
void Glow(cairo_t* cr, double cx, double cy, double r, TRgb c, double a = 1.0);

// A rounded, outlined, gradient-shaded panel with a top highlight and a soft
// drop shadow under it.
void Panel(cairo_t* cr, double x, double y, double w, double h, double r, TRgb base, TRgb border,
           double borderWidth = 3.0, bool shadow = true);

// Text in the game's friendly bold face, centred on (cx, cy), with an outline.
void Caption(cairo_t* cr, const std::string& text, double cx, double cy, double size, TRgb fill, TRgb outline,
             double outlineWidth = 3.0, bool light = false);
// Width of a caption at the given size.
double CaptionWidth(cairo_t* cr, const std::string& text, double size, bool light = false);

// A round creature: body, highlight, eyes looking in (dx, dy), a mouth.
// mood: 0 smile, 1 surprised, 2 angry, 3 eyes shut.
void Creature(cairo_t* cr, double cx, double cy, double rx, double ry, TRgb body, double dx, double dy, int mood);

// A simple eye pair used by boxes and creatures.
void Eyes(cairo_t* cr, double cx, double cy, double spacing, double r, double dx, double dy, bool shut,
          bool angry = false);

// Deterministic noise in [0, 1) from integer coordinates and a seed.
double Hash01(int x, int y, int seed);

// Strokes the current path `width` wide in colour `c` (alpha `a`).
void Stroke(cairo_t* cr, double width, TRgb c, double a = 1.0);

// A closed path through the points, first to last.
void Polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points);

// Fills the current path with a linear gradient from (x0, y0) to (x1, y1)
// through the stops (offset, colour).
void FillStops(cairo_t* cr, double x0, double y0, double x1, double y1,
               std::initializer_list<std::pair<double, TRgb>> stops, bool preserve = false);
