/*
 * Draws a boss creature and an airship straight onto the caller's Cairo context, each part painted
 * over the ones before it. Positions are fractions of w and h, so the figures fit different
 * picture sizes, while line widths stay fixed.
 */
#include "pictures/figures.h"

#include <cmath>

void Boss(cairo_t* cr, double w, double h, TRgb c, bool blink, int horns, bool crown) {
    Creature(cr, w / 2, h * 0.55, w * 0.38, h * 0.36, c, 0, 0.3, blink ? 3 : 2);
    // A nonzero horns draws the pair, whatever the number; s mirrors them about the centre, so at
    // w = 100 the inner roots fall at x 32 and 68.
    for (int s = -1; s <= 1 && horns; s += 2) {
        cairo_move_to(cr, w / 2 + s * w * 0.18, h * 0.26);
        cairo_line_to(cr, w / 2 + s * w * 0.3, h * 0.06);
        cairo_line_to(cr, w / 2 + s * w * 0.3, h * 0.28);
        cairo_close_path(cr);
        FillVertical(cr, h * 0.06, h * 0.28, pal::Cream, pal::Stone, 1, true);
        Stroke(cr, 1.5, pal::Ink);
    }
    if (crown) {
        // Spans 0.36 to 0.64 of the width, between the horns' inner roots, so both can be worn
        // together.
        Polygon(cr, {{w * 0.36, h * 0.22}, {w * 0.36, h * 0.08}, {w * 0.43, h * 0.15}, {w * 0.5, h * 0.05},
                     {w * 0.57, h * 0.15}, {w * 0.64, h * 0.08}, {w * 0.64, h * 0.22}});
        FillVertical(cr, h * 0.05, h * 0.22, Lighter(pal::Gold, 0.4), Darker(pal::Gold, 0.2), 1, true);
        Stroke(cr, 1.5, pal::DarkBrown);
    }
}

void Zeppelin(cairo_t* cr, double w, double h, bool crushed, double prop) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.38);
    if (crushed) cairo_rotate(cr, 0.25);
    cairo_scale(cr, w * 0.42, h * 0.3);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Cairo keeps the path across a restore: the ellipse stays, but the scale is gone before the
    // outline is stroked, which would otherwise stretch the 3-unit pen.
    cairo_restore(cr);
    FillVertical(cr, 0, h * 0.7, Lighter(pal::Orange, 0.35), Darker(pal::Terracotta, 0.2), 1, true);
    Stroke(cr, 3, pal::DarkBrown);
    // The middle seam is straight; the outer two bow outwards, suggesting a round hull.
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, w / 2 + i * w * 0.14, h * 0.1);
        cairo_curve_to(cr, w / 2 + i * w * 0.2, h * 0.3, w / 2 + i * w * 0.2, h * 0.5, w / 2 + i * w * 0.14, h * 0.66);
    }
    Stroke(cr, 2, pal::DarkBrown, 0.4);
    RoundRect(cr, w * 0.38, h * 0.72, w * 0.24, h * 0.16, 6);
    FillVertical(cr, h * 0.72, h * 0.88, pal::Honey, pal::Brown, 1, true);
    SetColor(cr, pal::DarkBrown);
    cairo_stroke(cr);
    cairo_move_to(cr, w * 0.42, h * 0.64);
    cairo_line_to(cr, w * 0.4, h * 0.72);
    cairo_move_to(cr, w * 0.58, h * 0.64);
    cairo_line_to(cr, w * 0.6, h * 0.72);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, w * 0.07, h * 0.38);
    cairo_scale(cr, 0.25 + 0.75 * std::fabs(std::cos(prop)), 1);
    cairo_move_to(cr, 0, -h * 0.14);
    cairo_line_to(cr, 0, h * 0.14);
    cairo_restore(cr);
    Stroke(cr, 4, pal::Ink);
}
