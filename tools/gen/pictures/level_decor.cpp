// Scenery the levels place by file name: ground strips, dunes and drifts,
// trees, rocks, ledges, moving platforms and rising floors of the desert and
// the snow. Pictures with soft edges are PNG with alpha; the ground strips are
// JPEG with a grey mask beside them ("name_.jpg", white where the picture
// shows), the way the level loader pairs them.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "pictures/art.h"
#include "pictures/shapes.h"

namespace {

using TPoints = std::vector<std::pair<double, double>>;

// The two islands' materials.
struct TLook {
    // The drawing functions take their colours from these fields, so one routine can serve both
    // islands: Ground and Mound are each called once with kSand and once with kSnow.
    TRgb light, mid, dark, line;  // a body from its lit top to its shaded foot, and its outline
    TRgb accent;                  // pebbles, twigs
};

const TLook kSand = {Hex(0xF8DFA4), Hex(0xEBBE72), Hex(0xCB8C4E), Hex(0x7A4A26), Hex(0xB9773F)};
const TLook kSandstone = {Hex(0xF2C88C), Hex(0xDDA263), Hex(0xB4703C), Hex(0x5A3620), Hex(0x9A5A2E)};
const TLook kSnow = {Hex(0xFFFFFF), Hex(0xE6F1FA), Hex(0xB5D0E8), Hex(0x4A6A8E), Hex(0x7E93AA)};
const TLook kIce = {Hex(0xE4FAFF), Hex(0x9EDDF3), Hex(0x5AAAD6), Hex(0x2E5F8A), Hex(0xFFFFFF)};
const TLook kGranite = {Hex(0xC2CBD6), Hex(0x98A4B4), Hex(0x66738A), Hex(0x34405A), Hex(0x7E8A9E)};

// Eased step: 0 up to e0, 1 from e1 on, with no kink at either end because t is clamped before the
// cubic. For example Smooth(0, 46, 23) has t = 0.5 and gives 0.25 * 2 = 0.5. e0 and e1 must
// differ, or the division has no meaning.
double Smooth(double e0, double e1, double x) {
    double t = std::max(0.0, std::min(1.0, (x - e0) / (e1 - e0)));
    return t * t * (3 - 2 * t);
}

// Soft light from the upper left over whatever path is current: a white
// wash fading down-right, inside the path.
void Sheen(cairo_t* cr, double x0, double y0, double x1, double y1, double a) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, a);
    // The wash is gone at 55% of the way, and a cairo gradient keeps its last stop's value beyond
    // that, so the lower right of the path stays untouched.
    cairo_pattern_add_color_stop_rgba(p, 0.55, 1, 1, 1, 0);
    FillWith(cr, p, true);
}

// Darkens the band y0..y1 from nothing at y0 to `a` of colour c at y1.
void Shade(cairo_t* cr, double w, double y0, double y1, TRgb c, double a) {
    // The rectangle is added to the current path, so callers must have none pending. It spans the
    // full width and relies on the caller's clip to cut the band to the shape.
    cairo_rectangle(cr, 0, y0, w, y1 - y0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    // The clear end uses the same colour as the dark end, so only the opacity changes down the
    // band.
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, a);
    FillWith(cr, p);
}

// A small sparkle (snow and ice glints).
void Glint(cairo_t* cr, double x, double y, double r, double a = 0.9) {
    // The halo goes down first, wider and at half the star's opacity, so the star stays crisp on
    // top of it.
    Glow(cr, x, y, r * 1.6, pal::White, a * 0.5);
    Star(cr, x, y, r, r * 0.22, 4);
    SetColor(cr, pal::White, a);
    cairo_fill(cr);
}

// A pebble with a highlight.
void Pebble(cairo_t* cr, double x, double y, double r, TRgb c, TRgb line) {
    EllipsePath(cr, x, y, r, r * 0.68);
    // The highlight's centre sits up and to the left, matching the light on the other shapes. The
    // final true keeps the ellipse as the current path, which the stroke on the next line needs.
    FillRadial(cr, x - r * 0.35, y - r * 0.4, r * 1.3, Lighter(c, 0.35), Darker(c, 0.15), 1, 1, true);
    Stroke(cr, 1.2, line, 0.8);
}

// A tuft of dry grass rooted at (x, y).
void Tuft(cairo_t* cr, double x, double y, double s, int seed, TRgb c) {
    for (int i = 0; i < 5; ++i) {
        // Screen y grows downward, so -M_PI / 2 points straight up. The five blades fan out 0.32
        // radians apart, which leans the outer two 0.64 to either side, and the hash then nudges
        // each one so that tufts with different seeds differ.
        double a = -M_PI / 2 + (i - 2) * 0.32 + 0.15 * (Hash01(i, seed, 3) - 0.5);
        double len = s * (0.7 + 0.5 * Hash01(i, seed, 5));
        cairo_move_to(cr, x + (i - 2) * 1.2, y);
        // The height is gained early (factors 0.5, 0.9, 1) while the sideways reach lags behind
        // (0.4, 0.8, 1.1), so each blade rises first and bends outward at its tip.
        cairo_curve_to(cr, x + std::cos(a) * len * 0.4, y + std::sin(a) * len * 0.5, x + std::cos(a) * len * 0.8,
                       y + std::sin(a) * len * 0.9, x + std::cos(a) * len * 1.1, y + std::sin(a) * len);
        Stroke(cr, 1.8, Mix(c, Darker(c, 0.3), Hash01(i, seed, 7)));
    }
}

// ---- Ground strips: a band of sand or snow along the pit's floor, its top
// rippled and its ends sloping away.

double GroundTop(double x, double w, double h) {
    // Two sine waves of unrelated length, about 203 and 76 pixels, keep the ripple from looking
    // regular. Together they move the top by at most 5.7 pixels around h * 0.2, so in a 70 pixel
    // strip the middle part stays between about 8 and 20.
    double y = h * 0.2 + 3.5 * std::sin(x * 0.031 + 0.6) + 2.2 * std::sin(x * 0.083 + 2.1);
    // Distance to the nearer end decides the slope: end is 1 at both borders and 0 from 46 pixels
    // inward. With h = 70 the top is 38.5 pixels lower at x = 0 than the ripples alone would put
    // it, at about y = 56.
    double end = 1 - Smooth(0, 46, std::min(x, w - x));
    return y + end * h * 0.55;
}

// Closed shape of the strip. The 88 steps are counted in integers, so the last point falls exactly
// on x = w and the right side drops straight to the foot; at w = 440 a step is 5 pixels.
void GroundPath(cairo_t* cr, double w, double h, double dy) {
    cairo_move_to(cr, 0, h);
    for (int i = 0; i <= 88; ++i) {
        double x = w * i / 88.0;
        cairo_line_to(cr, x, GroundTop(x, w, h) + dy);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
}

// Adds an open piece of the same top curve, dy lower, and leaves the stroking to the caller. w
// must be above zero, since the step is w / 88 and the loop would otherwise not advance. The last
// point can fall up to one step short of x1, and nothing is added when x0 is greater than x1.
void GroundTopLine(cairo_t* cr, double w, double h, double dy, double x0, double x1) {
    bool first = true;
    for (double x = x0; x <= x1; x += w / 88.0) {
        double y = GroundTop(x, w, h) + dy;
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
}

void Ground(cairo_t* cr, double w, double h, const TLook& k, bool snow) {
    GroundPath(cr, w, h, 0);
    FillVertical(cr, h * 0.15, h, k.light, k.dark, 1, true);
    cairo_save(cr);
    // The clip uses up the path and holds ripples and pebbles inside the strip, so the loops below
    // need no bounds checks of their own.
    cairo_clip(cr);
    // Wind ripples following the top, light over dark.
    for (int row = 0; row < 4; ++row) {
        double dy = 12 + row * 11;
        for (int seg = 0; seg < 5; ++seg) {
            // Starts lie 0.2 w apart with a jitter of up to 0.05 w, and lengths run from 0.09 to
            // 0.15 w. A piece therefore ends at 0.24 w plus its offset at the latest, just where
            // the next may begin, so ripples in one row do not overlap. The last one may pass the
            // right border, where the clip cuts it.
            double x0 = w * (0.04 + seg * 0.2 + 0.05 * Hash01(seg, row, 3)), x1 = x0 + w * (0.09 + 0.06 * Hash01(seg, row, 5));
            // The dark line goes in first and 2 pixels lower, so the light one above it reads as a
            // raised crest with its shadow.
            GroundTopLine(cr, w, h, dy + 2, x0, x1);
            Stroke(cr, 2, snow ? Hex(0x9FC0DE) : k.dark, 0.45);
            GroundTopLine(cr, w, h, dy, x0, x1);
            Stroke(cr, 1.6, pal::White, snow ? 0.9 : 0.4);
        }
    }
    // Pebbles half sunk, and a glint or a tuft here and there.
    for (int i = 0; i < (snow ? 4 : 9); ++i) {
        double x = w * (0.06 + 0.88 * Hash01(i, 1, 71));
        // Depth is measured from the rippled top, not from the picture's edge. In a 70 pixel strip
        // a pebble's centre lies 12 to 56 pixels under the surface, and the clip trims those that
        // reach past the foot.
        double y = GroundTop(x, w, h) + 12 + (h - 26) * Hash01(i, 2, 71);
        Pebble(cr, x, y, 2.5 + 3 * Hash01(i, 3, 71), snow ? kGranite.mid : k.accent, snow ? kGranite.line : k.line);
    }
    // The clip has to go before the rim, outline and tufts: it would halve the outline's width and
    // cut off the blades that stand above the top.
    cairo_restore(cr);
    // The lit rim along the top and the outline.
    GroundTopLine(cr, w, h, 3, 0, w);
    Stroke(cr, 3, pal::White, snow ? 0.95 : 0.45);
    // Only the top is outlined. The foot and the short sides stay without a line.
    GroundTopLine(cr, w, h, 0, 0, w);
    Stroke(cr, 2.2, k.line, 0.85);
    for (int i = 0; i < 6; ++i) {
        double x = w * (0.12 + 0.76 * Hash01(i, 4, 73));
        double y = GroundTop(x, w, h) + 1;
        if (snow)
            Glint(cr, x, y + 6 + 10 * Hash01(i, 5, 73), 3.5);
        else
            Tuft(cr, x, y + 2, 9, i, Hex(0xA8A048));
    }
}

// ---- Dunes and drifts: a mound with its lit and its shaded flank.
void Mound(cairo_t* cr, double w, double h, const TLook& k, bool snow) {
    // The crest stands left of the middle, at x = 141 in a picture 320 wide, which leaves the
    // longer flank for the shade.
    const double crest = w * 0.44, top = h * 0.1;
    // A lambda because the path is needed twice, for fill and clip and then for the final stroke,
    // and cairo_clip consumes it in between.
    auto outline = [&]() {
        cairo_move_to(cr, 2, h - 1);
        cairo_curve_to(cr, w * 0.18, h * 0.7, w * 0.28, top, crest, top);
        // The control points before and after the crest share its height, so the two curves meet
        // there with a level tangent and show no corner.
        cairo_curve_to(cr, w * 0.62, top, w * 0.8, h * 0.62, w - 2, h - 1);
        cairo_close_path(cr);
    };
    outline();
    FillVertical(cr, top, h, k.light, k.mid, 1, true);
    cairo_save(cr);
    cairo_clip(cr);
    // The shaded lee side right of the crest.
    cairo_move_to(cr, crest, top);
    // Only this left border of the shaded area is shaped. The other sides run out to the picture's
    // edges and are cut to the mound by the clip.
    cairo_curve_to(cr, w * 0.5, h * 0.4, w * 0.47, h * 0.7, w * 0.52, h);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, w, top);
    cairo_close_path(cr);
    // Laid on partly transparent, so the light-to-mid gradient beneath still shows through and the
    // flank keeps its form.
    FillVertical(cr, top, h, Mix(k.mid, k.dark, 0.5), k.dark, snow ? 0.55 : 0.7);
    // Ripples across the lit flank.
    for (int i = 0; i < 6; ++i) {
        double y = h * (0.35 + 0.1 * i);
        // Each ripple starts and ends further right than the one above, following the flank. The
        // first covers about 0.12 to 0.42 w and the last about 0.37 to 0.52 w, so they also get
        // shorter toward the foot.
        double x0 = w * (0.12 + 0.05 * i - 0.04 * Hash01(i, 1, 9)), x1 = w * (0.42 + 0.02 * i);
        cairo_move_to(cr, x0, y + 4);
        cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, y - 3, x0 + (x1 - x0) * 0.7, y + 5, x1, y);
        Stroke(cr, 1.6, snow ? Hex(0xA9C6E2) : k.dark, 0.5);
    }
    if (snow)
        for (int i = 0; i < 7; ++i) Glint(cr, w * (0.15 + 0.6 * Hash01(i, 1, 13)), h * (0.3 + 0.55 * Hash01(i, 2, 13)), 3);
    // Comes after the ripples and glints on purpose, so that the darkening at the foot covers them
    // as well.
    Shade(cr, w, h * 0.72, h, k.dark, snow ? 0.35 : 0.45);
    cairo_restore(cr);
    // Crest highlight and outline.
    cairo_move_to(cr, w * 0.2, h * 0.62);
    cairo_curve_to(cr, w * 0.28, h * 0.2, w * 0.36, top + 3, crest, top + 3);
    Stroke(cr, 3, pal::White, snow ? 0.95 : 0.5);
    // The outline is stroked last and without the clip, so its full width shows and it lies over
    // the end of the crest highlight.
    outline();
    Stroke(cr, 2.2, k.line, 0.85);
    if (!snow) {
        Tuft(cr, w * 0.16, h * 0.8, 12, 3, Hex(0xA8A048));
        Tuft(cr, w * 0.74, h * 0.72, 10, 4, Hex(0x97903E));
    }
}

// ---- Rocks: a lumpy boulder resting on a flat foot, with strata or a cap
// of snow.
void Rock(cairo_t* cr, double w, double h, const TLook& k, int seed, bool snow) {
    GroundShadow(cr, w / 2, h - 4, w * 0.48, 5, 0.35);
    const double foot = h - 3;
    // Called for the fill, for the snow's clip and for the outline, always with the same
    // arguments. All of them must trace the same silhouette, so the seed and the sizes have to
    // stay shared here.
    auto body = [&]() { Lump(cr, w * 0.5, h * 0.6, w * 0.47, h * 0.56, 9, 0.2, seed, foot); };
    body();
    FillRadial(cr, w * 0.36, h * 0.3, w * 0.7, k.light, k.dark, 1, 1, true);
    cairo_save(cr);
    // The path is preserved because Sheen fills whatever path is current. The cairo_new_path after
    // it then drops the path, or the first stratum's stroke would draw the boulder's outline too.
    cairo_clip_preserve(cr);
    Sheen(cr, w * 0.2, h * 0.05, w * 0.6, h * 0.7, 0.35);
    cairo_new_path(cr);
    // Strata or facets.
    for (int i = 0; i < 3; ++i) {
        double y = h * (0.45 + 0.16 * i);
        cairo_move_to(cr, 0, y + 4 * Hash01(i, seed, 3));
        cairo_curve_to(cr, w * 0.3, y - 5, w * 0.65, y + 6, w, y - 2);
        Stroke(cr, 1.6, k.line, 0.3);
    }
    // A crack.
    double cx = w * (0.55 + 0.2 * Hash01(seed, 1, 5));
    // The crack starts somewhere between 0.55 and 0.75 w, chosen by the rock's seed, so the large
    // and the small rock are not marked alike.
    cairo_move_to(cr, cx, h * 0.15);
    cairo_line_to(cr, cx - w * 0.04, h * 0.32);
    cairo_line_to(cr, cx + w * 0.02, h * 0.45);
    Stroke(cr, 1.6, k.line, 0.6);
    Shade(cr, w, h * 0.6, h, Darker(k.dark, 0.3), 0.5);
    cairo_restore(cr);
    if (snow) {
        // A cap of snow over the top, its edge hanging in soft scallops.
        cairo_save(cr);
        // The restore above has dropped the first clip, so the body is traced again to keep the
        // snow on the stone.
        body();
        cairo_clip(cr);
        TPoints cap;
        const int n = 8;
        for (int i = 0; i <= n; ++i)
            cap.push_back({w * i / n, h * (0.34 + 0.08 * std::sin(i * 1.9 + seed)) + (i % 2) * h * 0.06});
        // The scalloped lower edge is left open and then joined to two corners above the picture.
        // There the cap's stroke falls outside the visible area, and only the hanging edge gets a
        // line. The edge itself swings between 0.26 and 0.48 h, as the sine gives 0.08 either way
        // and odd points hang 0.06 lower.
        SmoothPath(cr, cap, false);
        cairo_line_to(cr, w, -2);
        cairo_line_to(cr, 0, -2);
        cairo_close_path(cr);
        FillVertical(cr, 0, h * 0.45, kSnow.light, kSnow.mid, 1, true);
        Stroke(cr, 2, kSnow.line, 0.6);
        cairo_restore(cr);
    }
    // The outline comes after the cap, so stone and snow share one unbroken contour.
    body();
    Stroke(cr, 2.4, k.line);
    if (snow)
        Glint(cr, w * 0.34, h * 0.2, 4);
    else
        Tuft(cr, w * 0.12, h - 4, h * 0.16, seed, Hex(0xA8A048));
}

// ---- Plants.

// A palm leaf from (x, y) heading at angle `a` (radians, 0 = right), `len`
// long and drooping by `droop`.
void Frond(cairo_t* cr, double x, double y, double a, double len, double droop, double width, int seed) {
    // The spine has n + 1 points, and each of the n steps between them carries one leaflet on
    // either side.
    const int n = 12;
    TPoints spine;
    for (int i = 0; i <= n; ++i) {
        double t = double(i) / n;
        // The droop grows with the square of t, so the leaf leaves the crown straight and bends
        // more toward its tip. With a = -2.7, len = 58 and droop = 40 the tip lands about 52
        // pixels left of the start and 15 below it, although the leaf sets out upward.
        double px = x + std::cos(a) * len * t, py = y + std::sin(a) * len * t + droop * t * t;
        spine.push_back({px, py});
    }
    // Leaflets on both sides of the rib, combed toward the tip: the outline
    // zigzags between leaflet tips and the notches near the rib.
    TPoints upper, lower;
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n;
        auto [px, py] = spine[i];
        auto [ox, oy] = spine[i - 1];
        // The lower bound on l keeps the division below defined if two spine points coincide.
        double dx = px - ox, dy = py - oy, l = std::max(1e-6, std::hypot(dx, dy));
        dx /= l;
        dy /= l;
        // The direction turned by a quarter. For a leaf heading right, (1, 0) becomes (0, -1),
        // which is up on screen. For one heading left it points down, so the two lists trade sides
        // and the outline closes just the same.
        double nx = dy, ny = -dx;  // the side facing up
        // The half width follows a sine arch: about 0.67 of width at the first leaflet, full near
        // t = 0.35, and zero from t = 0.85 on because of the min. That draws the leaf to a point,
        // and without the min the sine would turn negative and cross the two sides over.
        double wd = width * std::sin(M_PI * std::min(1.0, 0.15 + t)) * (0.85 + 0.3 * Hash01(i, seed, 3));
        double fwd = l * 0.9;
        upper.push_back({ox + nx * wd * 0.4, oy + ny * wd * 0.4});
        // The leaflet's tip is pushed 0.9 of a step beyond its own spine point, while its notch
        // sits back at the previous one. That offset is what makes the leaflets slant toward the
        // leaf's tip.
        upper.push_back({px + nx * wd + dx * fwd, py + ny * wd + dy * fwd});
        lower.push_back({ox - nx * wd * 0.4, oy - ny * wd * 0.4});
        lower.push_back({px - nx * wd * 1.1 + dx * fwd, py - ny * wd * 1.1 + dy * fwd});
    }
    cairo_move_to(cr, x, y);
    for (const auto& p : upper) cairo_line_to(cr, p.first, p.second);
    cairo_line_to(cr, spine.back().first, spine.back().second);
    // The second side is walked backward, from tip to root, so that the outline is one loop and
    // not a figure crossing itself.
    for (auto it = lower.rbegin(); it != lower.rend(); ++it) cairo_line_to(cr, it->first, it->second);
    cairo_close_path(cr);
    FillStops(cr, x, y - width, x + std::cos(a) * len, y + std::sin(a) * len + droop,
              {{0, Hex(0x8BD05A)}, {0.6, Hex(0x5FA63A)}, {1, Hex(0x3F7E2A)}}, true);
    // The zigzag has very sharp corners, and mitred joins would shoot spikes out of them.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Stroke(cr, 1.1, Hex(0x2E5A22));
    SmoothPath(cr, spine, false);
    Stroke(cr, 1.6, Hex(0xD8F09A), 0.9);
}

// Paints from back to front: shadow, hummock, trunk, rear fronds, coconuts, front fronds. The
// order of the calls is the only depth there is.
void Palm(cairo_t* cr, double w, double h) {
    GroundShadow(cr, w * 0.5, h - 5, w * 0.3, 5, 0.35);
    // A sandy hummock at the foot.
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h - 4);
    cairo_scale(cr, w * 0.2, 7);
    // With y growing downward, the angles from M_PI to 2 * M_PI give the upper half of the circle,
    // which the scale stretches into a low mound 7 pixels high.
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    // Restoring here keeps the path, since cairo does not save paths with the state, but brings
    // back the plain scale. Stroked under the squashed scale, the outline would be of uneven
    // thickness.
    cairo_restore(cr);
    cairo_close_path(cr);
    FillVertical(cr, h - 11, h - 4, kSand.light, kSand.mid, 1, true);
    Stroke(cr, 1.6, kSand.line, 0.8);
    // The trunk: rings of bark narrowing as they lean toward the crown.
    const double bx = w * 0.5, by = h - 6, tx = w * 0.56, ty = h * 0.3;
    const int rings = 11;
    for (int i = 0; i < rings; ++i) {
        double t0 = double(i) / rings, t1 = double(i + 1) / rings;
        auto at = [&](double t) {
            // A straight line from foot to crown plus a sideways bow of 0.1 w at half height. The
            // sine is zero at both ends, so the bow does not move the foot or the crown.
            double x = bx + (tx - bx) * t + std::sin(t * M_PI) * w * 0.1;
            return std::make_pair(x, by + (ty - by) * t);
        };
        auto [x0, y0] = at(t0);
        // Each ring reaches 0.02 past its share of the trunk. The next ring is painted over that
        // overlap, so no gap opens between them.
        auto [x1, y1] = at(t1 + 0.02);
        // The radius shrinks from 8.5 at the foot to 5.5 at the crown. The ring's upper edge is
        // then widened by 1.5 on each side, so every ring flares out over the narrower start of
        // the next like a collar of bark.
        double r0 = 8.5 - 3 * t0, r1 = 8.5 - 3 * t1;
        cairo_move_to(cr, x0 - r0, y0);
        cairo_line_to(cr, x1 - r1 - 1.5, y1 + 1);
        cairo_line_to(cr, x1 + r1 + 1.5, y1 + 1);
        cairo_line_to(cr, x0 + r0, y0);
        cairo_curve_to(cr, x0 + r0 * 0.4, y0 + 3, x0 - r0 * 0.4, y0 + 3, x0 - r0, y0);
        cairo_close_path(cr);
        FillStops(cr, x0 - r0, 0, x0 + r0, 0, {{0, Hex(0xD69A5E)}, {0.4, Hex(0xB4763F)}, {1, Hex(0x7A4824)}}, true);
        Stroke(cr, 1.4, pal::DarkBrown);
    }
    // Fronds hanging back, then those in front; coconuts between.
    const double fronds[][4] = {{-2.7, 58, 40, 13}, {-0.45, 58, 40, 13}, {-2.0, 44, 18, 12},
                                {-1.1, 44, 18, 12}, {-3.3, 56, 58, 13},  {0.2, 56, 58, 13}};
    // The columns are angle, length, droop and width. The row number is also the seed, so moving a
    // row changes both its depth and the shape of its leaflets. Rows 0 to 3 lie behind the
    // coconuts, rows 4 and 5 in front.
    for (int i = 0; i < 4; ++i) Frond(cr, tx, ty, fronds[i][0], fronds[i][1], fronds[i][2], fronds[i][3], i);
    const double nuts[][2] = {{-5, 6}, {4, 7}, {-1, 11}};
    for (const auto& n : nuts) {
        cairo_arc(cr, tx + n[0], ty + n[1], 5, 0, 2 * M_PI);
        FillRadial(cr, tx + n[0] - 2, ty + n[1] - 2, 7, Hex(0x9A6A3A), Hex(0x4A2C16), 1, 1, true);
        Stroke(cr, 1.2, pal::Ink);
    }
    for (int i = 4; i < 6; ++i) Frond(cr, tx, ty, fronds[i][0], fronds[i][1], fronds[i][2], fronds[i][3], i);
    Frond(cr, tx, ty, -2.35, 48, 36, 12, 7);
    Frond(cr, tx, ty, -0.75, 50, 36, 12, 8);
    Frond(cr, tx, ty, -1.6, 30, 8, 10, 9);
}

// Both arms are painted before the body, so the body's bar hides where they begin.
void Cactus(cairo_t* cr, double w, double h) {
    GroundShadow(cr, w * 0.5, h - 4, w * 0.4, 4, 0.35);
    const TRgb green = Hex(0x6DB04A), line = Hex(0x24481C);
    // One limb: a rounded upright bar, shaded round, with ribs and spines.
    auto limb = [&](double x, double y0, double y1, double r) {
        // The corner radius is half the width, which makes both ends of the bar half circles.
        RoundRect(cr, x - r, y0, 2 * r, y1 - y0, r);
        FillStops(cr, x - r, 0, x + r, 0,
                  {{0, Darker(green, 0.25)}, {0.3, Lighter(green, 0.3)}, {0.6, green}, {1, Darker(green, 0.45)}}, true);
        Stroke(cr, 2, line);
        for (double k : {-0.45, 0.0, 0.45}) {
            cairo_move_to(cr, x + k * r, y0 + r * 0.8);
            cairo_line_to(cr, x + k * r, y1 - 2);
            Stroke(cr, 1.1, Darker(green, 0.5), 0.5);
        }
        // Spines sit 7 pixels apart along both edges, starting where the rounded top turns
        // straight and stopping short of the foot. In the inner loop k is the side as well as the
        // outward direction.
        for (double y = y0 + r; y < y1 - 4; y += 7) {
            for (double k : {-1.0, 1.0}) {
                double sx = x + k * r;
                cairo_move_to(cr, sx, y);
                cairo_line_to(cr, sx + k * 3.5, y - 1.5);
                Stroke(cr, 1, Hex(0xFFF4D0), 0.9);
            }
        }
    };
    // An arm: out from the body, round the elbow and up, shaded as a tube.
    auto arm = [&](double bx, double by, double ex, double top, double r) {
        // The sign of the direction from body to arm mirrors the elbow, the shade and the
        // highlight, so one lambda serves both sides.
        const double s = ex > bx ? 1 : -1;
        auto tube = [&](double dx, double dy) {
            cairo_move_to(cr, bx + dx, by + dy);
            cairo_line_to(cr, ex - s * r * 1.4 + dx, by + dy);
            cairo_curve_to(cr, ex - s * r * 0.3 + dx, by + dy, ex + dx, by - r * 0.3 + dy, ex + dx, by - r * 1.4 + dy);
            // The line stops r short of top because the round cap adds another r; the green tube
            // thus ends exactly at top.
            cairo_line_to(cr, ex + dx, top + r + dy);
        };
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        tube(0, 0);
        // The tube is a stack of strokes along one path, each pass covering part of the last. The
        // outline is 4 pixels wider than the green on top of it, which leaves a 2 pixel rim on
        // each side. The shade is shifted outward and down, the highlight inward and up.
        Stroke(cr, 2 * r + 4, line);
        tube(0, 0);
        Stroke(cr, 2 * r, green);
        tube(s * r * 0.4, r * 0.4);
        Stroke(cr, r * 0.7, Darker(green, 0.45), 0.55);
        tube(-s * r * 0.35, -r * 0.35);
        Stroke(cr, r * 0.5, Lighter(green, 0.35), 0.7);
        // The cap style stays set in the context, so it is put back to keep the spines and ribs
        // drawn afterwards square at their ends.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        for (double y = top + r; y < by - r * 1.5; y += 7)
            for (double k : {-1.0, 1.0}) {
                cairo_move_to(cr, ex + k * (r + 1), y);
                cairo_line_to(cr, ex + k * (r + 4), y - 1.5);
                Stroke(cr, 1, Hex(0xFFF4D0), 0.9);
            }
    };
    // The arms begin at 0.44 and 0.56 w. In a picture 70 wide that is x = 31 and 39, inside the
    // body, which covers 23 to 47.
    arm(w * 0.44, h * 0.56, w * 0.16, h * 0.3, 7);
    arm(w * 0.56, h * 0.66, w * 0.84, h * 0.42, 6.5);
    limb(w * 0.5, h * 0.06, h - 4, 12);
    // A pink flower on top.
    for (int i = 0; i < 5; ++i) {
        double a = -M_PI / 2 + i * 2 * M_PI / 5;
        cairo_save(cr);
        cairo_translate(cr, w * 0.5 + std::cos(a) * 3.5, h * 0.06 + 1 + std::sin(a) * 3.5);
        cairo_rotate(cr, a);
        cairo_scale(cr, 4, 2.6);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        // The gradient is centred on the flower, not on the petal, so all five shade from a pale
        // heart to darker tips. The gold disc comes last and covers their inner ends.
        FillRadial(cr, w * 0.5, h * 0.06, 8, Hex(0xFFD2E0), pal::Rose, 1, 1, true);
        Stroke(cr, 1, Darker(pal::Rose, 0.4));
    }
    cairo_arc(cr, w * 0.5, h * 0.06 + 1, 2.2, 0, 2 * M_PI);
    SetColor(cr, pal::Gold);
    cairo_fill(cr);
}

void Pine(cairo_t* cr, double w, double h) {
    GroundShadow(cr, w * 0.5, h - 6, w * 0.42, 6, 0.3);
    // Trunk.
    RoundRect(cr, w * 0.5 - 7, h * 0.8, 14, h * 0.2 - 5, 3);
    FillStops(cr, w * 0.5 - 7, 0, w * 0.5 + 7, 0, {{0, Hex(0xB47A48)}, {1, Hex(0x6A3E20)}}, true);
    Stroke(cr, 1.6, pal::DarkBrown);
    // Tiers from the bottom up, each a skirt of boughs with a scalloped hem
    // and snow lying on its shoulders.
    const double tiers[][3] = {{0.87, 0.44, 0.48}, {0.69, 0.27, 0.39}, {0.51, 0.12, 0.3}, {0.33, 0.01, 0.2}};
    const TRgb needles = Hex(0x173528);
    const double cx = w * 0.5;
    // Columns are hem height, tip height and half width, as shares of the picture. Working upward
    // lets each tier cover the tip of the one below, so the rows must stay in this order.
    for (int i = 0; i < 4; ++i) {
        const double base = h * tiers[i][0], top = h * tiers[i][1], half = w * tiers[i][2];
        // Distance up to the next tier's hem, which sets how far the snow reaches down. The top
        // tier has no neighbour above and takes half its own height.
        const double step = i < 3 ? base - h * tiers[i + 1][0] : (base - top) * 0.5;
        // The integer division gives 6, 5, 5 and 4 scallops from the bottom tier to the top, so
        // their size shrinks less than the tiers do.
        const int n = 6 - (i + 1) / 2;
        auto skirt = [&]() {
            cairo_move_to(cr, cx, top);
            cairo_curve_to(cr, cx + half * 0.25, top + (base - top) * 0.45, cx + half * 0.7, base - 8, cx + half, base - 2);
            // The right flank has just been drawn, so the hem runs from right to left: x0 is a
            // scallop's right end and x1 its left. Its sag depends only on i and k, so the second
            // call traces the same hem as the clip.
            for (int k = n; k > 0; --k) {
                double x0 = cx - half + 2 * half * k / n, x1 = cx - half + 2 * half * (k - 1) / n;
                double dip = base + 4 + 2 * Hash01(i, k, 3);
                cairo_curve_to(cr, x0 - (x0 - x1) * 0.15, dip, x1 + (x0 - x1) * 0.15, dip, x1, base - 2);
            }
            cairo_curve_to(cr, cx - half * 0.7, base - 8, cx - half * 0.25, top + (base - top) * 0.45, cx, top);
            cairo_close_path(cr);
        };
        skirt();
        FillStops(cr, cx - half, top, cx + half * 0.6, base,
                  {{0, Hex(0x67AC82)}, {0.5, Hex(0x3E7D5C)}, {1, Hex(0x24503D)}}, true);
        cairo_save(cr);
        cairo_clip(cr);
        // Bough lines fanning from the tip.
        for (int k = 0; k <= 2 * n; ++k) {
            double x = cx - half + 2 * half * k / (2 * n);
            cairo_move_to(cr, cx + (x - cx) * 0.25, top + (base - top) * 0.3);
            cairo_line_to(cr, x, base + 2);
            Stroke(cr, 1.2, needles, 0.3);
        }
        // Snow over the shoulders, its lower edge dripping in lumps.
        const double edge = top + (base - top) - step * 0.62;
        cairo_move_to(cr, cx - half - 4, top - 4);
        cairo_line_to(cr, cx + half + 4, top - 4);
        const int lumps = 2 * n;
        for (int k = lumps; k >= 0; --k) {
            double x = cx - half + 2 * half * k / lumps;
            // Odd points hang 5 lower and even ones 1 higher, which makes the lumps. The last term
            // lifts the edge by up to 3 pixels toward both ends, where k is furthest from the
            // middle.
            double y = edge + (k % 2 ? 5 : -1) + 3 * Hash01(i, k, 9) - 6 * std::abs(k - lumps / 2.0) / lumps;
            cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        FillVertical(cr, top, edge + 6, kSnow.light, kSnow.mid, 1, true);
        Stroke(cr, 1.4, kSnow.line, 0.5);
        cairo_restore(cr);
        // The clip used up the first skirt, so it is traced again, and stroked after the restore
        // to lie over both needles and snow.
        skirt();
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        Stroke(cr, 2, needles);
    }
    Glint(cr, w * 0.42, h * 0.2, 4);
    Glint(cr, w * 0.7, h * 0.55, 3.5);
    Glint(cr, w * 0.25, h * 0.72, 3);
}

void Snowman(cairo_t* cr, double w, double h) {
    GroundShadow(cr, w * 0.5, h - 5, w * 0.42, 5, 0.3);
    // The light's centre is up and to the left, and the gradient's radius is 1.5 r so that it
    // reaches past the far edge of the ball.
    auto ball = [&](double cx, double cy, double r) {
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        FillRadial(cr, cx - r * 0.35, cy - r * 0.4, r * 1.5, kSnow.light, kSnow.dark, 1, 1, true);
        Stroke(cr, 2, kSnow.line);
    };
    const double cx = w * 0.5;
    // Stick arms behind the middle ball.
    cairo_move_to(cr, cx - 14, h * 0.5);
    cairo_line_to(cr, 6, h * 0.36);
    // Each move_to starts a separate line, so both arms and their twigs go into one path and one
    // stroke.
    cairo_move_to(cr, 11, h * 0.4);
    cairo_line_to(cr, 5, h * 0.43);
    cairo_move_to(cr, cx + 14, h * 0.5);
    cairo_line_to(cr, w - 6, h * 0.38);
    cairo_move_to(cr, w - 11, h * 0.42);
    cairo_line_to(cr, w - 8, h * 0.33);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Stroke(cr, 3, Hex(0x6A3E20));
    // Bottom to top, each ball overlapping the one before: in a picture 120 high they cover y = 64
    // to 116, 41 to 79 and 17 to 47. The middle one has radius 19 and so hides the inner ends of
    // the arms, 14 pixels from the centre.
    ball(cx, h - 30, 26);
    ball(cx, h * 0.5, 19);
    ball(cx, h * 0.27, 15);
    // Buttons.
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, cx, h * 0.44 + i * 8, 2.3, 0, 2 * M_PI);
        SetColor(cr, pal::Ink);
        cairo_fill(cr);
    }
    // Scarf round the neck with a hanging end.
    RoundRect(cr, cx - 16, h * 0.36, 32, 7, 3.5);
    // The scarf lies at y = 43 to 50 in a 120 pixel picture, right over the seam where the head
    // meets the middle ball.
    FillVertical(cr, h * 0.36, h * 0.36 + 7, Hex(0xF06A5A), Hex(0xB8322A), 1, true);
    Stroke(cr, 1.5, Hex(0x6A1A14));
    RoundRect(cr, cx + 6, h * 0.37, 7, 18, 3);
    FillVertical(cr, h * 0.37, h * 0.37 + 18, Hex(0xE04A3C), Hex(0xB8322A), 1, true);
    Stroke(cr, 1.5, Hex(0x6A1A14));
    // Face: coal eyes, a carrot nose, a smile of pebbles.
    for (int s : {-1, 1}) {
        cairo_arc(cr, cx + s * 5, h * 0.245, 2.2, 0, 2 * M_PI);
        SetColor(cr, pal::Ink);
        cairo_fill(cr);
        cairo_arc(cr, cx + s * 5 - 0.7, h * 0.245 - 0.8, 0.7, 0, 2 * M_PI);
        SetColor(cr, pal::White);
        cairo_fill(cr);
    }
    Polygon(cr, {{cx, h * 0.27 - 2.5}, {cx + 13, h * 0.28 + 1}, {cx, h * 0.27 + 2.5}});
    FillVertical(cr, h * 0.27 - 3, h * 0.27 + 3, Hex(0xFFA040), Hex(0xE06A18), 1, true);
    Stroke(cr, 1, Hex(0x8A3A10));
    for (int i = 0; i < 5; ++i) {
        // Angles from 45 to 135 degrees are the lower part of a circle when y grows downward. The
        // middle pebble, at 90 degrees, is the lowest, 6 pixels under the nose's height, which
        // turns the row into a smile.
        double a = M_PI * (0.25 + 0.125 * i);
        cairo_arc(cr, cx + std::cos(a) * 7, h * 0.27 + std::sin(a) * 6, 1.1, 0, 2 * M_PI);
        SetColor(cr, pal::Ink);
        cairo_fill(cr);
    }
    // A knitted hat with a bobble.
    cairo_move_to(cr, cx - 13, h * 0.2);
    cairo_curve_to(cr, cx - 12, h * 0.06, cx + 10, h * 0.05, cx + 13, h * 0.2);
    cairo_close_path(cr);
    FillVertical(cr, h * 0.06, h * 0.2, Hex(0x4A9AD8), Hex(0x2A62A0), 1, true);
    Stroke(cr, 1.5, Hex(0x1A3A66));
    // The brim is drawn after the crown so that it covers the crown's straight lower edge.
    RoundRect(cr, cx - 14.5, h * 0.18, 29, 5, 2.5);
    FillVertical(cr, h * 0.18, h * 0.18 + 5, pal::White, kSnow.dark, 1, true);
    Stroke(cr, 1.2, Hex(0x1A3A66));
    cairo_arc(cr, cx, h * 0.055, 4, 0, 2 * M_PI);
    FillRadial(cr, cx - 1, h * 0.05, 5, pal::White, kSnow.dark, 1, 1, true);
    Stroke(cr, 1.2, Hex(0x1A3A66));
}

// ---- Ruins and icicles.
void Ruin(cairo_t* cr, double w, double h) {
    const TLook& k = kSandstone;
    GroundShadow(cr, w * 0.5, h - 4, w * 0.48, 4, 0.35);
    // Plinth of two steps.
    RoundRect(cr, 2, h - 16, w - 4, 13, 2);
    FillVertical(cr, h - 16, h - 3, k.light, k.dark, 1, true);
    Stroke(cr, 2, k.line);
    // The upper step overlaps the lower one by a pixel, so nothing shows between them. Its top, h
    // - 25, is also where the shaft begins; the two have to move together.
    RoundRect(cr, 6, h - 25, w - 12, 10, 2);
    FillVertical(cr, h - 25, h - 15, k.light, k.mid, 1, true);
    Stroke(cr, 2, k.line);
    // The fluted shaft, snapped off at an angle.
    const double x0 = w * 0.2, x1 = w * 0.8;
    auto shaft = [&]() {
        cairo_move_to(cr, x0, h - 25);
        cairo_line_to(cr, x0, h * 0.17);
        cairo_line_to(cr, x0 + 5, h * 0.13);
        cairo_line_to(cr, x0 + 10, h * 0.16);
        cairo_line_to(cr, w * 0.45, h * 0.06);
        cairo_line_to(cr, w * 0.55, h * 0.11);
        cairo_line_to(cr, w * 0.64, h * 0.08);
        cairo_line_to(cr, x1 - 2, h * 0.2);
        cairo_line_to(cr, x1, h * 0.24);
        cairo_line_to(cr, x1, h - 25);
        cairo_close_path(cr);
    };
    shaft();
    // The gradient runs purely sideways, light left of the middle and dark at the right edge,
    // which is what makes the flat outline look like a round column.
    FillStops(cr, x0, 0, x1, 0, {{0, k.mid}, {0.3, k.light}, {0.75, k.mid}, {1, k.dark}}, true);
    cairo_save(cr);
    cairo_clip(cr);
    for (int f = 1; f < 5; ++f) {
        double x = x0 + (x1 - x0) * f / 5;
        // Flutes run the whole height of the picture and leave it to the clip to end them at the
        // broken top and at the plinth.
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, h);
        Stroke(cr, 2.4, k.dark, 0.45);
        cairo_move_to(cr, x + 1.8, 0);
        cairo_line_to(cr, x + 1.8, h);
        Stroke(cr, 1.2, pal::White, 0.35);
    }
    // Drums of stone and a crack.
    for (double y : {h * 0.38, h * 0.62}) {
        cairo_move_to(cr, x0, y);
        cairo_curve_to(cr, x0 + 10, y + 3, x1 - 10, y + 3, x1, y);
        Stroke(cr, 1.8, k.line, 0.6);
    }
    cairo_move_to(cr, w * 0.62, h * 0.1);
    cairo_line_to(cr, w * 0.56, h * 0.2);
    cairo_line_to(cr, w * 0.63, h * 0.27);
    cairo_line_to(cr, w * 0.58, h * 0.33);
    Stroke(cr, 1.5, k.line, 0.8);
    // The broken face on top, lighter.
    cairo_move_to(cr, x0, h * 0.17);
    // These points repeat the broken edge from the shaft lambda. A change to one must be made in
    // the other, or the pale face no longer follows the break.
    cairo_line_to(cr, x0 + 5, h * 0.13);
    cairo_line_to(cr, x0 + 10, h * 0.16);
    cairo_line_to(cr, w * 0.45, h * 0.06);
    cairo_line_to(cr, w * 0.55, h * 0.11);
    cairo_line_to(cr, w * 0.64, h * 0.08);
    cairo_line_to(cr, x1 - 2, h * 0.2);
    cairo_line_to(cr, x1, h * 0.24);
    cairo_line_to(cr, x1, h * 0.28);
    cairo_line_to(cr, x0, h * 0.21);
    cairo_close_path(cr);
    SetColor(cr, Lighter(k.light, 0.3), 0.7);
    cairo_fill(cr);
    cairo_restore(cr);
    shaft();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Stroke(cr, 2.2, k.line);
    // A creeper climbing the shaft.
    cairo_move_to(cr, x0 + 2, h - 26);
    cairo_curve_to(cr, x0 + 14, h * 0.75, x0 - 4, h * 0.66, x0 + 8, h * 0.52);
    Stroke(cr, 1.6, Hex(0x4E7A2A));
    const double leaves[][2] = {{0.84, 5}, {0.74, 9}, {0.66, 2}, {0.56, 7}};
    for (const auto& l : leaves) {
        cairo_save(cr);
        cairo_translate(cr, x0 + l[1], h * l[0]);
        // The leaf's offset from the shaft's edge also sets its tilt: offset 2 gives -0.4 radians
        // and offset 9 gives 0.3, so the leaves do not all point the same way.
        cairo_rotate(cr, -0.6 + l[1] * 0.1);
        cairo_scale(cr, 4, 2.4);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        FillVertical(cr, h * l[0] - 3, h * l[0] + 3, Hex(0x8BD05A), Hex(0x4E8A34), 1, true);
        Stroke(cr, 1, Hex(0x24481C));
    }
    // A fallen chip by the plinth.
    Pebble(cr, w - 7, h - 5, 5, k.mid, k.line);
}

void Icicles(cairo_t* cr, double w, double h) {
    // The icicles first, hanging from under the ledge of snow.
    const int n = 11;
    for (int i = 0; i < n; ++i) {
        // 0.9 * i is computed first and is a double, so dividing by the integer n - 1 loses
        // nothing. In a picture 200 wide the icicles stand 18 pixels apart, each shifted by up to
        // 2.
        double x = w * (0.05 + 0.9 * i / (n - 1)) + 4 * (Hash01(i, 1, 5) - 0.5);
        double len = h * (0.35 + 0.6 * Hash01(i, 2, 5));
        // Every third icicle, beginning with the second, is made long, so the row keeps some
        // reaching far down whatever the hash gives the others.
        if (i % 3 == 1) len = h * (0.85 + 0.1 * Hash01(i, 3, 5));
        // len is the y of the tip, not the length from the root at y = 12. Keeping it 3 pixels
        // above the foot leaves space for the tip's outline.
        len = std::min(len, h - 3.0);
        double r = 4.5 + 3 * Hash01(i, 4, 5);
        cairo_move_to(cr, x - r, 12);
        cairo_curve_to(cr, x - r * 0.8, 12 + len * 0.4, x - 1.5, len - 6, x, len);
        cairo_curve_to(cr, x + 1.5, len - 6, x + r * 0.8, 12 + len * 0.4, x + r, 12);
        cairo_close_path(cr);
        FillStops(cr, x - r, 0, x + r, 0, {{0, kIce.mid}, {0.35, kIce.light}, {0.7, kIce.mid}, {1, kIce.dark}}, true);
        Stroke(cr, 1.4, kIce.line, 0.85);
        cairo_move_to(cr, x - r * 0.35, 16);
        cairo_curve_to(cr, x - r * 0.3, 16 + len * 0.3, x - 0.8, len * 0.7, x - 0.5, len - 8);
        Stroke(cr, 1.2, pal::White, 0.85);
        if (i % 4 == 2) {
            // A drop about to fall.
            cairo_arc(cr, x, std::min(h - 3.5, len + 3.5), 1.8, 0, 2 * M_PI);
            SetColor(cr, kIce.light);
            // The fill keeps the circle so that the stroke after it can outline the same drop.
            cairo_fill_preserve(cr);
            Stroke(cr, 0.8, kIce.line, 0.7);
        }
    }
    // The snowy brow they hang from.
    SnowBrow(cr, w, 10, 13, 4, 2, 9, 4);
    // The snow is painted after the icicles so that it lies over their flat upper ends.
    FillVertical(cr, 0, 18, kSnow.light, kSnow.dark, 1, true);
    Stroke(cr, 1.8, kSnow.line, 0.8);
    for (int i = 0; i < 4; ++i) Glint(cr, w * (0.12 + 0.25 * i), 6 + 3 * Hash01(i, 1, 3), 2.8);
}

// ---- Ledges, platforms and floors: the parts boxes rest on; their tops are
// flat and run the full width.

void SandstoneLedge(cairo_t* cr, double w, double h) {
    const TLook& k = kSandstone;
    // The top runs level at y = 2 between the rounded corners while the underside is uneven, since
    // this is the surface things rest on. Keep it straight when reshaping the rest.
    auto body = [&]() {
        cairo_move_to(cr, 4, 2);
        cairo_line_to(cr, w - 4, 2);
        cairo_curve_to(cr, w, 2, w - 1, 10, w - 3, 14);
        cairo_curve_to(cr, w - 8, h - 2, w * 0.75, h - 3, w * 0.62, h - 6);
        cairo_curve_to(cr, w * 0.5, h - 1, w * 0.3, h - 2, w * 0.2, h - 5);
        cairo_curve_to(cr, w * 0.1, h - 3, 5, h - 8, 2, 12);
        cairo_curve_to(cr, 1, 6, 1, 2, 4, 2);
        cairo_close_path(cr);
    };
    body();
    FillVertical(cr, 2, h, k.mid, k.dark, 1, true);
    cairo_save(cr);
    cairo_clip(cr);
    // The lit top face and strata.
    cairo_rectangle(cr, 0, 0, w, 8);
    // The pale band is a plain rectangle across the full width; the clip gives it the ledge's
    // rounded corners.
    FillVertical(cr, 0, 8, Lighter(k.light, 0.25), k.light);
    cairo_move_to(cr, 0, 8);
    cairo_line_to(cr, w, 8);
    Stroke(cr, 1.5, k.line, 0.5);
    for (int i = 0; i < 2; ++i) {
        double y = 14 + 5 * i;
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, w * 0.3, y + 2, w * 0.6, y - 2, w, y + 1);
        Stroke(cr, 1.2, k.line, 0.3);
    }
    for (int i = 0; i < 5; ++i) {
        // Each speck is filled at once. With a path still open, cairo_arc would join the next
        // speck to it with a line.
        cairo_arc(cr, w * (0.1 + 0.2 * i + 0.08 * Hash01(i, 1, 7)), 12 + 10 * Hash01(i, 2, 7), 1.3, 0, 2 * M_PI);
        SetColor(cr, k.line, 0.45);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    body();
    Stroke(cr, 2, k.line);
}

// Built like SandstoneLedge, with a level top and a ragged foot, but the foot uses straight lines
// so that it looks broken and not worn.
void IceLedge(cairo_t* cr, double w, double h) {
    auto body = [&]() {
        cairo_move_to(cr, 4, 3);
        cairo_line_to(cr, w - 4, 3);
        cairo_curve_to(cr, w - 1, 3, w - 1, 8, w - 2, 12);
        cairo_line_to(cr, w - 10, h - 6);
        cairo_line_to(cr, w * 0.7, h - 9);
        cairo_line_to(cr, w * 0.55, h - 3);
        cairo_line_to(cr, w * 0.4, h - 8);
        cairo_line_to(cr, w * 0.22, h - 4);
        cairo_line_to(cr, 8, h - 8);
        cairo_line_to(cr, 2, 12);
        cairo_curve_to(cr, 1, 8, 1, 3, 4, 3);
        cairo_close_path(cr);
    };
    body();
    FillVertical(cr, 3, h, kIce.light, kIce.dark, 1, true);
    cairo_save(cr);
    cairo_clip(cr);
    // Facets inside the ice.
    const double facets[][4] = {{0.15, 0.3, 0.28, 0.9}, {0.42, 0.35, 0.36, 0.95}, {0.7, 0.3, 0.8, 0.9}};
    for (const auto& f : facets) {
        cairo_move_to(cr, w * f[0], h * f[1]);
        cairo_line_to(cr, w * f[2], h * f[3]);
        Stroke(cr, 1.6, pal::White, 0.6);
    }
    // The snow lying on top.
    SnowBrow(cr, w, 9, 8, 3, 0, 1, 3);
    // Still under the clip, so the snow cannot widen the ledge or change its contour, and the
    // outline drawn afterwards runs over it.
    FillVertical(cr, 0, 12, kSnow.light, kSnow.mid, 1, true);
    Stroke(cr, 1.2, kSnow.line, 0.6);
    cairo_restore(cr);
    body();
    Stroke(cr, 2, kIce.line);
    Glint(cr, w * 0.78, 5, 3);
}

// A moving platform of the desert: two boards in a brass-bound frame.
void WoodPlatform(cairo_t* cr, double w, double h) {
    Planks(cr, 2, 2, w - 4, h - 4, 5, Hex(0xC08A52), 2, false);
    // The bands mirror each other: each is 10 wide and ends 12 pixels from its side. The 12.0 has
    // to be a double, as a braced list in a range loop needs all its values of one type.
    for (double x : {12.0, w - 22}) {
        RoundRect(cr, x, 1, 10, h - 2, 2);
        FillStops(cr, x, 0, x + 10, 0, {{0, Hex(0xE8C060)}, {0.4, Hex(0xFFE8A0)}, {1, Hex(0xA07020)}}, true);
        Stroke(cr, 1.5, pal::DarkBrown);
        for (double y : {6.0, h - 6}) {
            cairo_arc(cr, x + 5, y, 1.8, 0, 2 * M_PI);
            FillRadial(cr, x + 4.4, y - 0.6, 2.5, Hex(0xFFF4D0), Hex(0x7A5218));
        }
    }
}

// A moving platform of the snow: a floe of ice with snow on it.
void Floe(cairo_t* cr, double w, double h) {
    // Traced twice, first for the fill and the clip, then for the closing outline over the snow.
    auto body = [&]() {
        cairo_move_to(cr, 6, 4);
        cairo_line_to(cr, w - 6, 4);
        cairo_curve_to(cr, w, 4, w, 10, w - 3, 14);
        cairo_line_to(cr, w - 12, h - 3);
        cairo_line_to(cr, 12, h - 3);
        cairo_line_to(cr, 3, 14);
        cairo_curve_to(cr, 0, 10, 0, 4, 6, 4);
        cairo_close_path(cr);
    };
    body();
    FillVertical(cr, 4, h, kIce.mid, kIce.dark, 1, true);
    cairo_save(cr);
    cairo_clip(cr);
    // The waterline band and glints on the side.
    cairo_rectangle(cr, 0, h - 8, w, 8);
    SetColor(cr, kIce.line, 0.25);
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        double x = w * (0.15 + 0.22 * i);
        cairo_move_to(cr, x, 14);
        cairo_line_to(cr, x + 6, h - 5);
        Stroke(cr, 1.4, pal::White, 0.5);
    }
    // The flat top of snow.
    RoundRect(cr, -4, 0, w + 8, 13, 6);
    // The snow's rectangle sticks out 4 pixels on either side, so its own rounded corners fall
    // outside the floe. Its top is cut as well, to the body's edge at y = 4, which leaves a level
    // band of snow down to 13.
    FillVertical(cr, 0, 13, kSnow.light, kSnow.mid, 1, true);
    Stroke(cr, 1.4, kSnow.line, 0.6);
    cairo_restore(cr);
    body();
    Stroke(cr, 2, kIce.line);
    Glint(cr, w * 0.25, 6, 3);
}

// A rising floor: a slab of dressed blocks on a band of darker stone, or of
// ice blocks under snow.
void FloorSlab(cairo_t* cr, double w, double h, bool snow) {
    const TLook& k = snow ? kIce : kSandstone;
    RoundRect(cr, 1, 1, w - 2, h - 2, 6);
    FillVertical(cr, 1, h, k.mid, k.dark, 1, true);
    cairo_save(cr);
    cairo_clip(cr);
    // Blocks in two courses.
    for (int row = 0; row < 2; ++row) {
        double y0 = row ? h * 0.5 : 0, y1 = row ? h : h * 0.5;
        // The lower course is shifted by half a block, as in a laid wall, so its joints fall under
        // the middle of the blocks above. At w = 440 a block is about 73 wide and the shift about
        // 37.
        double bw = w / 6.0, off = row ? bw / 2 : 0;
        // Starting at -1 supplies the half block at the left end of the shifted course. Blocks
        // wholly or partly outside the slab are dropped or cut by the clip.
        for (int i = -1; i < 7; ++i) {
            double x0 = i * bw + off;
            RoundRect(cr, x0 + 1.5, y0 + 1.5, bw - 3, y1 - y0 - 3, 3);
            // The hash moves each block's colour between 30 and 70% of the way from mid to light,
            // so neighbours differ slightly and the joints stay readable.
            TRgb c = Mix(k.mid, k.light, 0.3 + 0.4 * Hash01(i, row, 11));
            FillVertical(cr, y0, y1, Lighter(c, 0.15), row ? Darker(k.mid, 0.12) : c, 1, true);
            Stroke(cr, 1.5, k.line, 0.55);
            // A bevel light along each block's top.
            cairo_move_to(cr, x0 + 5, y0 + 3.5);
            cairo_line_to(cr, x0 + bw - 5, y0 + 3.5);
            Stroke(cr, 1.2, pal::White, snow ? 0.8 : 0.45);
        }
    }
    if (snow) {
        SnowBrow(cr, w, 22, 7, 3, 2, 5, 3);
        FillVertical(cr, 0, 12, kSnow.light, kSnow.mid, 1, true);
        Stroke(cr, 1.2, kSnow.line, 0.6);
    } else {
        cairo_rectangle(cr, 0, 0, w, 5);
        FillVertical(cr, 0, 5, Lighter(k.light, 0.3), k.light);
    }
    cairo_restore(cr);
    // Traced again because the clip consumed the first path, and stroked after the restore so that
    // the line is not cut to its inner half.
    RoundRect(cr, 1, 1, w - 2, h - 2, 6);
    Stroke(cr, 2.2, k.line);
    if (snow)
        for (int i = 0; i < 5; ++i) Glint(cr, w * (0.1 + 0.2 * i + 0.06 * Hash01(i, 2, 5)), 5, 2.8);
}

struct TDecor {
    const char* path;
    int w, h;
    // A plain function pointer: functions that need only the context and the size are listed
    // directly, and those with further arguments are wrapped in lambdas. Such a lambda must
    // capture nothing, or it will not convert.
    void (*draw)(cairo_t*, double, double);
};

// Adding a picture takes only a row here. The path does more than name the file: its ending
// selects the format, and a "/snow/" folder selects the colour placed behind a JPEG.
const TDecor kDecor[] = {
    {"data/img/levels/desert/deco_ground.jpg", 440, 70,
     [](cairo_t* cr, double w, double h) { Ground(cr, w, h, kSand, false); }},
    {"data/img/levels/desert/deco_dune.png", 320, 90,
     [](cairo_t* cr, double w, double h) { Mound(cr, w, h, kSand, false); }},
    {"data/img/levels/desert/deco_palm.png", 130, 230, Palm},
    {"data/img/levels/desert/deco_cactus.png", 70, 120, Cactus},
    {"data/img/levels/desert/deco_rock_big.png", 160, 90,
     [](cairo_t* cr, double w, double h) { Rock(cr, w, h, kSandstone, 3, false); }},
    {"data/img/levels/desert/deco_rock_small.png", 70, 45,
     [](cairo_t* cr, double w, double h) { Rock(cr, w, h, kSandstone, 8, false); }},
    {"data/img/levels/desert/deco_ruin.png", 60, 170, Ruin},
    {"data/img/levels/desert/deco_ledge.png", 140, 28, SandstoneLedge},
    {"data/img/levels/desert/deco_platform.png", 130, 26, WoodPlatform},
    {"data/img/levels/desert/deco_floor.png", 440, 40,
     [](cairo_t* cr, double w, double h) { FloorSlab(cr, w, h, false); }},
    {"data/img/levels/snow/deco_ground.jpg", 440, 70,
     [](cairo_t* cr, double w, double h) { Ground(cr, w, h, kSnow, true); }},
    {"data/img/levels/snow/deco_drift.png", 320, 90,
     [](cairo_t* cr, double w, double h) { Mound(cr, w, h, kSnow, true); }},
    {"data/img/levels/snow/deco_pine.png", 130, 230, Pine},
    {"data/img/levels/snow/deco_snowman.png", 80, 120, Snowman},
    {"data/img/levels/snow/deco_rock_big.png", 160, 90,
     [](cairo_t* cr, double w, double h) { Rock(cr, w, h, kGranite, 5, true); }},
    {"data/img/levels/snow/deco_rock_small.png", 70, 45,
     [](cairo_t* cr, double w, double h) { Rock(cr, w, h, kGranite, 11, true); }},
    {"data/img/levels/snow/deco_icicles.png", 200, 60, Icicles},
    {"data/img/levels/snow/deco_ledge.png", 140, 28, IceLedge},
    {"data/img/levels/snow/deco_platform.png", 130, 26, Floe},
    {"data/img/levels/snow/deco_floor.png", 440, 40,
     [](cairo_t* cr, double w, double h) { FloorSlab(cr, w, h, true); }},
};

bool EndsWith(const std::string& s, const std::string& end) {
    // The length is checked first because the subtraction is unsigned and would wrap around for a
    // string shorter than the ending. The comparison is case sensitive.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A JPEG cannot hold alpha: the colours go to "name.jpg" over the picture's
// own mean colour at its edge, the opacity to the grey "name_.jpg".
bool SaveMaskedJpeg(const TCanvas& picture, const std::string& path, TRgb bleed) {
    TCanvas colour(picture.w(), picture.h()), mask(picture.w(), picture.h());
    cairo_t* cr = colour.cr();
    cairo_rectangle(cr, 0, 0, colour.w(), colour.h());
    // The backing matters at soft edges: a half-covered pixel ends up half picture and half bleed,
    // and JPEG blocks spread colour across the border. A backing close to the ground's own tone
    // keeps a foreign fringe from showing there.
    SetColor(cr, bleed);
    cairo_fill(cr);
    cairo_set_source_surface(cr, picture.surface(), 0, 0);
    cairo_paint(cr);
    cairo_t* m = mask.cr();
    SetColor(m, pal::White);
    // White is painted through the picture's alpha, and its colours play no part: full cover gives
    // full white, half cover half as much.
    cairo_mask_surface(m, picture.surface(), 0, 0);
    std::string maskPath = path;
    // The underscore goes before the last dot, so "deco_ground.jpg" becomes "deco_ground_.jpg".
    // The path must contain a dot, as insert throws when given npos; the caller comes here only
    // with names ending in ".jpg".
    maskPath.insert(maskPath.rfind('.'), "_");
    // The mask is written only once the colours have been saved, and a failure of either makes the
    // whole picture count as failed.
    return colour.SaveJpeg(path, 92) && mask.SaveJpeg(maskPath, 95);
}

}  // namespace

// Walks the table, draws each entry and saves it under dir. A picture that cannot be written is
// reported on stderr and the loop goes on, so one bad path does not stop the rest; the caller gets
// no result back.
void WriteLevelDecorations(const std::string& dir) {
    for (const TDecor& d : kDecor) {
        const std::string file = dir + "/" + d.path;
        MakeParentDirs(file);
        // Each picture gets its own canvas, so line caps, joins or a leftover path from one
        // drawing cannot reach the next.
        TCanvas c(d.w, d.h);
        d.draw(c.cr(), d.w, d.h);
        bool snow = std::string(d.path).find("/snow/") != std::string::npos;
        bool ok = EndsWith(file, ".jpg") ? SaveMaskedJpeg(c, file, snow ? kSnow.mid : kSand.mid) : c.SavePng(file);
        if (!ok) std::fprintf(stderr, "lumo-gen: cannot write %s\n", d.path);
    }
}
