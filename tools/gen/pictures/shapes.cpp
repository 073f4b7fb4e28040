/*
 * Draws the larger shapes that the pictures are put together from: faces and buttons, boards,
 * landscapes, symbols, clouds and buildings, all through the caller's Cairo context. Most routines
 * build a path, fill it while keeping it, and then stroke the same path as a rim, painting from
 * back to front. SmoothPath, Lump and SnowBrow only add a path and leave the painting to the
 * caller. Scenery is assembled from Hills and Building, and Lump rests on SmoothPath. Irregular
 * details come from Hash01 with fixed keys or a seed, not from a running random state, so the
 * order of calls does not alter them.
 */
#include "shapes.h"

#include <cmath>

// State 0 looks straight ahead, 1 to 4 look up, left, down and right, 5 opens the mouth into a
// dot, and 6 only sets the last flag handed to Eyes. Any other state draws the same as 0.
void JellyBox(cairo_t* cr, double w, double h, TRgb c, int state) {
    double m = w * 0.1;
    double x = m, y = m, bw = w - 2 * m, bh = h - 2 * m;
    double r = w * 0.18;
    // Body with a soft vertical gradient and a darker rim.
    RoundRect(cr, x, y, bw, bh, r);
    // The final true keeps the path, which the Stroke after it needs for the rim.
    FillVertical(cr, y, y + bh, Lighter(c, 0.35), Darker(c, 0.25), 1.0, true);
    Stroke(cr, std::max(1.5, w * 0.045), Darker(c, 0.6));
    // Glossy top.
    RoundRect(cr, x + bw * 0.12, y + bh * 0.08, bw * 0.76, bh * 0.3, r * 0.7);
    // The gradient spans the same 0.08 to 0.38 of the body as the gloss rectangle, so the white
    // has faded out fully at the lower edge and no line shows there.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + bh * 0.08, 0, y + bh * 0.38);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.0);
    FillWith(cr, p);
    double dx = 0, dy = 0;
    // y grows downwards, so looking up is -1.
    if (state == 1) dy = -1;
    if (state == 2) dx = -1;
    if (state == 3) dy = 1;
    if (state == 4) dx = 1;
    double cx = w / 2, cy = h * 0.47;
    // The gaze moves the whole pair of eyes by 3 percent of the box, about 1.9 px at 64, and is
    // also passed on as a direction.
    Eyes(cr, cx + dx * w * 0.03, cy + dy * h * 0.03, w * 0.34, w * 0.12, dx, dy, state == 6);
    // Mouth.
    cairo_new_path(cr);
    // The path was cleared just above because cairo_arc draws a line from any current point to its
    // start, which would add a stray stroke to the mouth.
    SetColor(cr, pal::Ink);
    cairo_set_line_width(cr, std::max(1.2, w * 0.035));
    if (state == 5) {
        cairo_arc(cr, cx, cy + h * 0.22, w * 0.06, 0, 2 * M_PI);
        cairo_fill(cr);
    } else {
        // With y downwards, the angles from 0.2 to 0.8 pi run along the bottom of the circle,
        // which makes a smile.
        cairo_arc(cr, cx, cy + h * 0.1, w * 0.1, M_PI * 0.2, M_PI * 0.8);
        cairo_stroke(cr);
    }
    // Cheeks.
    for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, cx + s * w * 0.25, cy + h * 0.14, w * 0.05, 0, 2 * M_PI);
        SetColor(cr, pal::Rose, 0.45);
        cairo_fill(cr);
    }
}

namespace {

// A button's face colour in each of its frames: normal, lit, pressed, disabled.
TRgb FaceTint(TRgb base, int frame) {
    // Frame 0 and any number outside 1 to 3 fall through to the plain base colour.
    if (frame == 1) return Lighter(base, 0.22);
    if (frame == 2) return Darker(base, 0.15);
    if (frame == 3) return Mix(base, pal::Stone, 0.75);
    return base;
}

}  // namespace

// A positive ts sets the caption's starting size; zero or less derives it from the height. An
// empty caption leaves a bare face.
void ButtonFace(cairo_t* cr, double w, double h, const std::string& caption, TRgb base, int frame, double ts) {
    TRgb b = FaceTint(base, frame);
    // A pressed button moves down 1.5 px and its panel loses the same 1.5 px of height, so its
    // lower edge stays at h - 1 while the top sinks.
    double off = frame == 2 ? 1.5 : 0;
    cairo_save(cr);
    cairo_translate(cr, 0, off);
    // The corner radius grows with the height up to 16: a height of 30 gives 13.5, a height of 40
    // would give 18 and is held at 16.
    double r = std::min(h * 0.45, 16.0);
    Panel(cr, 1, 1, w - 2, h - 2 - off, r, b, Darker(b, 0.6), 2.5, frame != 2);
    if (frame == 1) {
        RoundRect(cr, 3, 3, w - 7, h - 9, r - 2);
        Stroke(cr, 2, pal::Gold, 0.9);
    }
    if (!caption.empty()) {
        // A height of 40 starts at size 20. The loop then takes off 1 at a time until the text
        // leaves 18 px of the width free or the size is no longer above 8, so a very long caption
        // can still be wider than that.
        double size = ts > 0 ? ts : std::min(h * 0.5, 26.0);
        while (size > 8 && CaptionWidth(cr, caption, size) > w - 18) size -= 1;
        // The disabled frame swaps the cream lettering for pale grey, to go with the stone mixed
        // into its face.
        TRgb fill = frame == 3 ? Lighter(pal::Stone, 0.5) : pal::Cream;
        Caption(cr, caption, w / 2, (h - 3) / 2, size, fill, Darker(b, 0.7), 3.0);
    }
    cairo_restore(cr);
}

void RoundButton(cairo_t* cr, double w, double h, const std::string& symbol, TRgb base, int frame) {
    TRgb b = FaceTint(base, frame);
    double off = frame == 2 ? 1 : 0;
    // The 3 px kept free hold the outer half of the rim and the shadow, which sits 2 px lower than
    // the face.
    double r = std::min(w, h) / 2 - 3;
    // The shadow leaves out `off`, so in the pressed frame the face moves 1 px towards it and the
    // button looks lower.
    cairo_arc(cr, w / 2, h / 2 + 2, r, 0, 2 * M_PI);
    SetColor(cr, {0, 0, 0}, 0.2);
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h / 2 + off, r, 0, 2 * M_PI);
    FillRadial(cr, w / 2 - r * 0.3, h / 2 - r * 0.4, r * 1.6, Lighter(b, 0.45), Darker(b, 0.2), 1, 1, true);
    Stroke(cr, 2.5, Darker(b, 0.6));
    if (frame == 1) {
        cairo_arc(cr, w / 2, h / 2 + off, r - 3, 0, 2 * M_PI);
        Stroke(cr, 2, pal::Gold, 0.9);
    }
    Symbol(cr, symbol, w / 2, h / 2 + off, r * 1.1, frame == 3 ? Lighter(pal::Stone, 0.5) : pal::Cream);
}

void Inset(cairo_t* cr, double x, double y, double w, double h, double r) {
    RoundRect(cr, x, y, w, h, r);
    // Dark above and light below is the reverse of the raised shapes here, which makes the area
    // look sunken.
    FillVertical(cr, y, y + h, Darker(pal::Parchment, 0.12), Lighter(pal::Parchment, 0.3), 1.0, true);
    Stroke(cr, 1.5, Darker(pal::Parchment, 0.45));
}

void Board(cairo_t* cr, double w, double h, const std::string& title, TRgb base) {
    // The corner radius is 15 percent of the shorter side, at most 28. For a board of 400 by 300
    // it is 28, as 45 is over the limit.
    double r = std::min(28.0, std::min(w, h) * 0.15);
    // Wooden frame.
    Panel(cr, 0, 0, w, h, r, pal::Brown, pal::DarkBrown, 3.0, true);
    // Wood grain.
    cairo_save(cr);
    // The grain lines run the full width, so they are clipped to a rectangle just inside the
    // frame's rim. The clip ends with the restore, before the parchment is drawn.
    RoundRect(cr, 4, 4, w - 9, h - 11, r - 2);
    cairo_clip(cr);
    // One grain line falls in every 7 px of height, moved down by a hashed amount so that the
    // spacing looks uneven: a height of 300 gives 42 lines.
    for (int i = 0; i < static_cast<int>(h / 7); ++i) {
        double yy = 6 + i * 7 + Hash01(i, 1, 7) * 3;
        cairo_move_to(cr, 0, yy);
        cairo_curve_to(cr, w * 0.3, yy + 2, w * 0.7, yy - 2, w, yy + 1);
        Stroke(cr, 1, pal::DarkBrown, 0.12);
    }
    cairo_restore(cr);
    // Parchment face.
    double bw = std::min(14.0, std::min(w, h) * 0.07);
    // The parchment is 1 px narrower and 3 px shorter than an even border would make it, and the
    // studs on the right and bottom use the same 1 and 3.
    RoundRect(cr, bw, bw, w - 2 * bw - 1, h - 2 * bw - 3, std::max(4.0, r - bw / 2));
    FillRadial(cr, w / 2, h * 0.4, std::max(w, h) * 0.7, Lighter(base, 0.45), Darker(base, 0.08), 1, 1, true);
    Stroke(cr, 2, Darker(pal::Brown, 0.3));
    // Corner studs, on the frame's band along each corner's diagonal, so that
    // they sit inside the rounded corners however round they are.
    const double s = r - (r - bw / 2) / std::sqrt(2.0);
    for (int i = 0; i < 4; ++i) {
        double cx = (i % 2) ? w - s - 1 : s, cy = (i / 2) ? h - s - 3 : s;
        // The test does not depend on i, so a board with a side under 60 px gets no studs at all.
        if (std::min(w, h) < 60) break;
        cairo_arc(cr, cx, cy, std::max(2.0, bw * 0.28), 0, 2 * M_PI);
        FillRadial(cr, cx - 1, cy - 1, bw * 0.4, pal::Gold, Darker(pal::Gold, 0.4));
    }
    if (!title.empty()) {
        // The title takes 12 percent of the height, up to 30, and is placed below the frame's
        // band, so callers should leave the top of the board free.
        double size = std::min(30.0, h * 0.12);
        Caption(cr, title, w / 2, bw + size * 0.9, size, pal::Orange, pal::DarkBrown, 4);
    }
}

namespace {

// Fills everything from a wavy ridge down to the bottom edge, so ridges must be drawn from far to
// near. base is the lowest the ridge goes; the wave and the hash only lift it.
void Hills(cairo_t* cr, double w, double h, double base, double amp, int seed, TRgb top, TRgb bottom) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    // Wide scenes get more points, so that their ridges stay smooth.
    int n = std::max(40, static_cast<int>(w / 20));
    for (int i = 0; i <= n; ++i) {
        double x = w * i / n;
        // The wave's phase moves 0.45 per point, so more points also mean more waves: 40 points
        // make nearly three, and 100 points about seven.
        double y = base - amp * (0.5 + 0.5 * std::sin(i * 0.45 + seed)) - amp * 0.4 * Hash01(i, seed, 3);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    // The wave lifts by up to amp and the hash by up to 0.4 of it, so the gradient starts at the
    // highest possible peak, base - 1.4 * amp.
    FillVertical(cr, base - amp * 1.4, h, top, bottom);
}

}  // namespace

// Paints sky, then sun or moon, far ridge, village, near ridge, trees and snowfall, each over the
// last. The kinds night, sky and map return early and have no ridges. An unknown kind gets the
// warm daytime landscape.
void Scenery(cairo_t* cr, double w, double h, const std::string& kind, int seed) {
    // rfind with position 0 tests only the start of the string, so snow2 counts as snow. The evil
    // test accepts the word anywhere, so one kind can be both.
    bool snow = kind.rfind("snow", 0) == 0;
    bool evil = kind.find("evil") != std::string::npos;
    bool night = kind == "night";
    TRgb skyTop = snow ? Hex(0x7FB8E0) : Hex(0x5FB4E8), skyBottom = snow ? Hex(0xE4F2FA) : Hex(0xFFE7B0);
    // The later tests overwrite the earlier colours, so the evil sky wins over the snowy one,
    // while the ground further down is darkened from its snow colours.
    if (evil) {
        skyTop = Hex(0x4A3A66);
        skyBottom = Hex(0xD9826B);
    }
    if (night) {
        skyTop = Hex(0x0B0F2A);
        skyBottom = Hex(0x2B2458);
    }
    bool dusk = kind == "credits2";
    if (kind == "credits") {
        skyTop = Hex(0xF6A65A);
        skyBottom = Hex(0xFFF0C8);
    }
    if (dusk) {
        skyTop = Hex(0x2E2A62);
        skyBottom = Hex(0xF4A866);
    }
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, skyTop, skyBottom);
    if (dusk) {
        // First stars and a rising moon instead of the sun.
        for (int i = 0; i < static_cast<int>(w * h / 4000); ++i) {
            double x = Hash01(i, 1, seed) * w, y = Hash01(i, 2, seed) * h * 0.45;
            // The stars lie in the top 45 percent and fade towards the horizon, from an opacity of
            // 0.85 at the very top to 0.35 at the lowest.
            Glow(cr, x, y, 1.5 + Hash01(i, 3, seed) * 2.5, pal::White, 0.35 + 0.5 * (1 - y / (h * 0.45)));
        }
        Glow(cr, w * 0.22, h * 0.2, h * 0.22, Hex(0xFFF2C8), 0.6);
        double mx = w * 0.22, my = h * 0.2, mr = h * 0.07;
        cairo_arc(cr, mx, my, mr, 0, 2 * M_PI);
        FillRadial(cr, mx - mr * 0.3, my - mr * 0.3, mr * 1.4, Hex(0xFFFBEA), Hex(0xF2E2B8));
        for (int i = 0; i < 3; ++i) {  // soft craters
            cairo_arc(cr, mx + mr * (0.3 - 0.35 * i), my + mr * (-0.2 + 0.3 * (i % 2)), mr * (0.18 - 0.03 * i), 0,
                      2 * M_PI);
            SetColor(cr, Hex(0xD8C69A), 0.45);
            cairo_fill(cr);
        }
    }
    if (night) {
        // This sky is denser, with 533 stars at 800 by 600, and they cover the full height because
        // no ridge will hide any.
        for (int i = 0; i < static_cast<int>(w * h / 900); ++i) {
            double x = Hash01(i, 1, seed) * w, y = Hash01(i, 2, seed) * h;
            double r = 0.5 + Hash01(i, 3, seed) * 1.2;
            Glow(cr, x, y, r * 3, pal::White, 0.5 + 0.5 * Hash01(i, 4, seed));
        }
        return;
    }
    if (kind == "sky") {
        // Each of the six clouds is three overlapping glows set 0.06w apart, which blend into one
        // wide puff.
        for (int i = 0; i < 6; ++i) {
            double x = Hash01(i, 1, seed) * w, y = h * (0.15 + 0.5 * Hash01(i, 2, seed));
            // Each cloud is drawn a tile to either side as well, so that its
            // cut halves meet where the tile repeats across the screen.
            for (double wrap : {-w, 0.0, w})
                for (int k = -1; k <= 1; ++k) Glow(cr, x + wrap + k * w * 0.06, y, w * 0.08, pal::White, 0.35);
        }
        return;
    }
    // Sun.
    if (!dusk) {
        Glow(cr, w * 0.78, h * 0.2, h * 0.3, evil ? Hex(0xFF6A4A) : Hex(0xFFF2B0), 0.9);
        cairo_arc(cr, w * 0.78, h * 0.2, h * 0.06, 0, 2 * M_PI);
        SetColor(cr, evil ? Hex(0xFF8A5A) : Hex(0xFFF8D8));
        cairo_fill(cr);
    }
    if (kind == "map") {
        // The water covers the whole picture, including the sky and sun painted before it. The 60
        // short waves are each 18 px long whatever the size.
        cairo_rectangle(cr, 0, 0, w, h);
        FillVertical(cr, 0, h, Hex(0x4FB3D9), Hex(0x2A7DB5));
        for (int i = 0; i < 60; ++i) {
            double x = Hash01(i, 5, seed) * w, y = Hash01(i, 6, seed) * h;
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 6, y - 4, x + 12, y + 4, x + 18, y);
            Stroke(cr, 2, pal::White, 0.35);
        }
        return;
    }
    TRgb far1 = snow ? Hex(0xC9DDEE) : Hex(0xE7B77A), far2 = snow ? Hex(0xA7C4DD) : Hex(0xD28E55);
    TRgb near1 = snow ? Hex(0xF6FBFF) : Hex(0xF2C46D), near2 = snow ? Hex(0xCFE2F0) : Hex(0xC98A3E);
    // The front colours are darkened as well as the far ones, and this works on either palette
    // chosen above.
    if (evil) {
        far1 = Darker(far1, 0.35);
        far2 = Darker(far2, 0.4);
        near1 = Darker(near1, 0.3);
        near2 = Darker(near2, 0.45);
    }
    if (dusk) {
        far1 = Mix(far1, Hex(0x7A4A6A), 0.45);
        far2 = Mix(far2, Hex(0x5A3450), 0.45);
        near1 = Mix(near1, Hex(0xB06A4A), 0.35);
        near2 = Mix(near2, Hex(0x6A3A2A), 0.35);
    }
    // The far ridge comes before the village and the near ridge after it, so the houses stand on
    // one hill and are partly hidden by the other.
    Hills(cr, w, h, h * 0.62, h * 0.18, seed, far1, far2);
    if (kind == "credits" || dusk) {
        // A little village on the far ridge, windows lit at dusk.
        const uint32_t roofs[] = {0xC7532E, 0x2FA39A, 0x9B59B6, 0xEB7D2F, 0x3C8DC9};
        // The loop reads roofs[i], so its bound must match the five colours. The last house starts
        // at 0.89w at most and is 0.1w wide, so the row stays within the picture.
        for (int i = 0; i < 5; ++i) {
            double bw = w * 0.1, bh = bw * 0.85;
            double x = w * (0.08 + 0.19 * i) + Hash01(i, 4, seed) * w * 0.05;
            double y = h * (0.5 + 0.04 * Hash01(i, 5, seed));
            cairo_save(cr);
            // Building draws from the origin, so each house is placed by moving the context.
            cairo_translate(cr, x, y);
            Building(cr, bw, bh, dusk ? Hex(0xC8A880) : Hex(0xF3DDA8), Hex(roofs[i]), false);
            cairo_restore(cr);
            if (dusk) Glow(cr, x + bw / 2, y + bh * 0.6, bw * 0.45, pal::Gold, 0.35);
        }
    }
    // The shifted seed gives the near ridge another outline, so that it does not repeat the far
    // one.
    Hills(cr, w, h, h * 0.8, h * 0.12, seed + 5, near1, near2);
    // Little round trees or rocks along the front ridge.
    int trees = std::max(7, static_cast<int>(w / 115));
    for (int i = 0; i < trees; ++i) {
        // The spacing and the random shift both shrink as trees are added. With seven they are
        // 0.14w and at most 0.05w, so neighbours keep their order and never swap places.
        double x = w * (0.05 + 0.98 / trees * i + 0.05 * 7 / trees * Hash01(i, 9, seed));
        double y = h * (0.73 + 0.04 * Hash01(i, 8, seed));
        double r = h * (0.025 + 0.02 * Hash01(i, 7, seed));
        // Snow scenes get triangular firs; the others get a trunk with a round crown, drawn in
        // that order so that the crown covers the trunk's top.
        if (snow) {
            cairo_move_to(cr, x, y - r * 3);
            cairo_line_to(cr, x + r * 1.3, y);
            cairo_line_to(cr, x - r * 1.3, y);
            cairo_close_path(cr);
            FillVertical(cr, y - r * 3, y, Hex(0x5E9C7A), Hex(0x2E5E4A));
        } else {
            cairo_rectangle(cr, x - r * 0.15, y - r, r * 0.3, r * 1.2);
            SetColor(cr, pal::Brown);
            cairo_fill(cr);
            cairo_arc(cr, x, y - r * 1.4, r, 0, 2 * M_PI);
            FillRadial(cr, x - r * 0.3, y - r * 1.7, r * 1.4, evil ? Hex(0x6F6A3A) : Hex(0xA8D45E),
                       evil ? Hex(0x3A3820) : pal::Moss);
        }
    }
    if (kind == "snow2") {
        // Gently falling snow.
        for (int i = 0; i < static_cast<int>(w * h / 2500); ++i) {
            double x = Hash01(i, 11, seed) * w, y = Hash01(i, 12, seed) * h;
            double r = 1.2 + Hash01(i, 13, seed) * 2.2;
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            SetColor(cr, pal::White, 0.55 + 0.35 * Hash01(i, 14, seed));
            cairo_fill(cr);
        }
    }
}

// Draws the symbol named n about the centre cx, cy in a square of side s. Some symbols, such as
// coin, bomb and tree, have colours of their own and take nothing from c.
void Symbol(cairo_t* cr, const std::string& n, double cx, double cy, double s, TRgb c) {
    // Several branches rotate the context or change the fill rule and line width; the restore at
    // the end undoes all of that for the caller. A branch must therefore not return early.
    cairo_save(cr);
    // cairo_save does not cover the path, so a path left by the caller would otherwise join the
    // symbol.
    cairo_new_path(cr);
    TRgb edge = Darker(c, 0.75);
    cairo_set_line_width(cr, std::max(1.5, s * 0.07));
    // Fills and outlines the current path and clears it. The edge colour stays set afterwards, and
    // several branches rely on that for a further stroke, such as the mug's handle and the book's
    // spine.
    auto finish = [&]() {
        SetColor(cr, c);
        cairo_fill_preserve(cr);
        SetColor(cr, edge);
        cairo_stroke(cr);
    };
    // The current path stroked wide in the edge colour, then narrower in `inner`.
    auto outlinedLine = [&](TRgb inner, double edgeWidth, double innerWidth) {
        // Half the difference of the two widths shows as a rim on each side: a tick of size 40 is
        // 10.4 px wide under 6 px, which leaves 2.2 px.
        SetColor(cr, edge);
        cairo_set_line_width(cr, edgeWidth);
        cairo_stroke_preserve(cr);
        Stroke(cr, innerWidth, inner);
    };
    double h = s / 2;
    if (n == "left" || n == "right" || n == "up" || n == "down") {
        // Only an arrow to the right is drawn; the others are turned. With y downwards a positive
        // quarter turn points down.
        double a = n == "right" ? 0 : n == "down" ? M_PI / 2 : n == "left" ? M_PI : -M_PI / 2;
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        Polygon(cr, {{h * 0.8, 0}, {-h * 0.2, -h * 0.7}, {-h * 0.2, -h * 0.3}, {-h * 0.8, -h * 0.3},
                     {-h * 0.8, h * 0.3}, {-h * 0.2, h * 0.3}, {-h * 0.2, h * 0.7}});
        finish();
    } else if (n == "cross") {
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, M_PI / 4);
        // An upright plus, turned by 45 degrees. The winding rule fills the square where the bars
        // overlap, which even-odd would leave open.
        RoundRect(cr, -h * 0.75, -h * 0.2, h * 1.5, h * 0.4, h * 0.1);
        RoundRect(cr, -h * 0.2, -h * 0.75, h * 0.4, h * 1.5, h * 0.1);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        finish();
    } else if (n == "tick") {
        cairo_move_to(cr, cx - h * 0.7, cy);
        cairo_line_to(cr, cx - h * 0.2, cy + h * 0.55);
        cairo_line_to(cr, cx + h * 0.75, cy - h * 0.6);
        outlinedLine(c, s * 0.26, s * 0.15);
    } else if (n == "star") {
        Star(cr, cx, cy, h, h * 0.45, 5);
        finish();
    } else if (n == "coin") {
        cairo_arc(cr, cx, cy, h * 0.9, 0, 2 * M_PI);
        FillRadial(cr, cx - h * 0.3, cy - h * 0.3, h * 1.4, Lighter(pal::Gold, 0.5), Darker(pal::Gold, 0.3), 1, 1, true);
        SetColor(cr, Darker(pal::Gold, 0.6));
        cairo_stroke(cr);
        Star(cr, cx, cy, h * 0.45, h * 0.2, 5);
        SetColor(cr, Lighter(pal::Gold, 0.6));
        cairo_fill(cr);
    } else if (n == "heart") {
        // Two mirrored curves run from the lower tip to the notch and back, so the path closes
        // itself.
        cairo_move_to(cr, cx, cy + h * 0.8);
        cairo_curve_to(cr, cx - h * 1.2, cy - h * 0.1, cx - h * 0.6, cy - h * 1.0, cx, cy - h * 0.35);
        cairo_curve_to(cr, cx + h * 0.6, cy - h * 1.0, cx + h * 1.2, cy - h * 0.1, cx, cy + h * 0.8);
        finish();
    } else if (n == "house") {
        Polygon(cr, {{cx - h * 0.8, cy - h * 0.05}, {cx, cy - h * 0.8}, {cx + h * 0.8, cy - h * 0.05},
                     {cx + h * 0.6, cy - h * 0.05}, {cx + h * 0.6, cy + h * 0.75}, {cx - h * 0.6, cy + h * 0.75},
                     {cx - h * 0.6, cy - h * 0.05}});
        finish();
        cairo_rectangle(cr, cx - h * 0.15, cy + h * 0.25, h * 0.3, h * 0.5);
        SetColor(cr, edge);
        cairo_fill(cr);
    } else if (n == "question") {
        Caption(cr, "?", cx, cy, s * 1.0, c, edge, 3);
    } else if (n == "mug") {
        RoundRect(cr, cx - h * 0.55, cy - h * 0.5, h * 0.9, h * 1.25, h * 0.12);
        finish();
        cairo_arc(cr, cx + h * 0.4, cy + h * 0.1, h * 0.3, -M_PI / 2, M_PI / 2);
        cairo_stroke(cr);
        cairo_arc(cr, cx - h * 0.3, cy - h * 0.6, h * 0.28, 0, 2 * M_PI);
        cairo_arc(cr, cx + h * 0.1, cy - h * 0.65, h * 0.3, 0, 2 * M_PI);
        SetColor(cr, pal::White);
        cairo_fill(cr);
    } else if (n == "tree") {
        cairo_rectangle(cr, cx - h * 0.12, cy + h * 0.1, h * 0.24, h * 0.7);
        SetColor(cr, pal::Brown);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy - h * 0.2, h * 0.6, 0, 2 * M_PI);
        SetColor(cr, pal::Leaf);
        cairo_fill_preserve(cr);
        SetColor(cr, pal::Moss);
        cairo_stroke(cr);
    } else if (n == "frown" || n == "smile") {
        cairo_arc(cr, cx, cy, h * 0.85, 0, 2 * M_PI);
        finish();
        cairo_arc(cr, cx - h * 0.3, cy - h * 0.2, h * 0.12, 0, 2 * M_PI);
        cairo_arc(cr, cx + h * 0.3, cy - h * 0.2, h * 0.12, 0, 2 * M_PI);
        SetColor(cr, edge);
        cairo_fill(cr);
        // Both mouths are arcs stroked in the edge colour set for the eyes. The smile uses the
        // bottom of its circle; the frown uses the top of one centred lower.
        if (n == "smile")
            cairo_arc(cr, cx, cy + h * 0.05, h * 0.45, M_PI * 0.2, M_PI * 0.8);
        else
            cairo_arc(cr, cx, cy + h * 0.65, h * 0.4, M_PI * 1.2, M_PI * 1.8);
        cairo_stroke(cr);
    } else if (n == "book") {
        cairo_move_to(cr, cx, cy - h * 0.5);
        cairo_curve_to(cr, cx - h * 0.4, cy - h * 0.75, cx - h * 0.8, cy - h * 0.6, cx - h * 0.9, cy - h * 0.5);
        cairo_line_to(cr, cx - h * 0.9, cy + h * 0.6);
        cairo_curve_to(cr, cx - h * 0.6, cy + h * 0.45, cx - h * 0.3, cy + h * 0.5, cx, cy + h * 0.7);
        cairo_curve_to(cr, cx + h * 0.3, cy + h * 0.5, cx + h * 0.6, cy + h * 0.45, cx + h * 0.9, cy + h * 0.6);
        cairo_line_to(cr, cx + h * 0.9, cy - h * 0.5);
        cairo_curve_to(cr, cx + h * 0.8, cy - h * 0.6, cx + h * 0.4, cy - h * 0.75, cx, cy - h * 0.5);
        cairo_close_path(cr);
        finish();
        cairo_move_to(cr, cx, cy - h * 0.5);
        cairo_line_to(cr, cx, cy + h * 0.7);
        cairo_stroke(cr);
    } else if (n == "telescope") {
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.5);
        RoundRect(cr, -h * 0.9, -h * 0.18, h * 1.6, h * 0.36, h * 0.1);
        finish();
        RoundRect(cr, h * 0.55, -h * 0.26, h * 0.35, h * 0.52, h * 0.08);
        finish();
    } else if (n == "moon") {
        cairo_arc(cr, cx, cy, h * 0.8, 0, 2 * M_PI);
        cairo_arc_negative(cr, cx + h * 0.35, cy - h * 0.25, h * 0.65, 2 * M_PI, 0);
        // The second circle overlaps the first, and even-odd leaves the shared part empty, which
        // cuts the crescent.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        finish();
    } else if (n == "bolt") {
        Polygon(cr, {{cx + h * 0.2, cy - h * 0.9}, {cx - h * 0.5, cy + h * 0.1}, {cx - h * 0.05, cy + h * 0.1},
                     {cx - h * 0.25, cy + h * 0.9}, {cx + h * 0.5, cy - h * 0.15}, {cx + h * 0.05, cy - h * 0.15}});
        finish();
    } else if (n == "flake") {
        // Three lines through the centre, 60 degrees apart, make the six arms. Each move_to starts
        // a fresh line, so the arms are not linked.
        for (int i = 0; i < 3; ++i) {
            double a = i * M_PI / 3;
            cairo_move_to(cr, cx - h * 0.85 * std::cos(a), cy - h * 0.85 * std::sin(a));
            cairo_line_to(cr, cx + h * 0.85 * std::cos(a), cy + h * 0.85 * std::sin(a));
        }
        outlinedLine(c, s * 0.16, s * 0.08);
    } else if (n == "bomb") {
        cairo_arc(cr, cx - h * 0.1, cy + h * 0.1, h * 0.7, 0, 2 * M_PI);
        FillRadial(cr, cx - h * 0.35, cy - h * 0.2, h, Hex(0x6A6A7A), Hex(0x1E1E28), 1, 1, true);
        SetColor(cr, pal::Ink);
        cairo_stroke(cr);
        cairo_move_to(cr, cx + h * 0.3, cy - h * 0.45);
        cairo_curve_to(cr, cx + h * 0.5, cy - h * 0.8, cx + h * 0.7, cy - h * 0.6, cx + h * 0.75, cy - h * 0.85);
        SetColor(cr, pal::Brown);
        cairo_stroke(cr);
        Glow(cr, cx + h * 0.75, cy - h * 0.85, h * 0.3, pal::Honey);
    } else if (n == "key") {
        cairo_arc(cr, cx - h * 0.45, cy, h * 0.38, 0, 2 * M_PI);
        cairo_rectangle(cr, cx - h * 0.1, cy - h * 0.1, h * 0.95, h * 0.2);
        cairo_rectangle(cr, cx + h * 0.5, cy, h * 0.15, h * 0.35);
        cairo_rectangle(cr, cx + h * 0.7, cy, h * 0.15, h * 0.3);
        // The bow, shaft and teeth overlap, and winding merges them into one solid shape. The hole
        // in the bow is painted in the edge colour, not cut out.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        finish();
        cairo_arc(cr, cx - h * 0.45, cy, h * 0.15, 0, 2 * M_PI);
        SetColor(cr, edge);
        cairo_fill(cr);
    } else if (n == "clover") {
        for (int i = 0; i < 4; ++i) {
            double a = i * M_PI / 2 + M_PI / 4;
            // Without a new sub-path cairo_arc would join each leaf to the end of the previous one
            // with a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + h * 0.38 * std::cos(a), cy - h * 0.1 + h * 0.38 * std::sin(a), h * 0.34, 0, 2 * M_PI);
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        finish();
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, cx + h * 0.1, cy + h * 0.5, cx + h * 0.3, cy + h * 0.7, cx + h * 0.4, cy + h * 0.9);
        SetColor(cr, edge);
        cairo_stroke(cr);
    } else if (n == "scroll") {
        RoundRect(cr, cx - h * 0.7, cy - h * 0.6, h * 1.4, h * 1.2, h * 0.2);
        finish();
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, cx - h * 0.4, cy - h * 0.25 + i * h * 0.25);
            cairo_line_to(cr, cx + h * 0.4, cy - h * 0.25 + i * h * 0.25);
        }
        SetColor(cr, edge, 0.7);
        cairo_stroke(cr);
    } else if (n == "gem") {
        Polygon(cr, {{cx - h * 0.8, cy - h * 0.2}, {cx - h * 0.4, cy - h * 0.7}, {cx + h * 0.4, cy - h * 0.7},
                     {cx + h * 0.8, cy - h * 0.2}, {cx, cy + h * 0.85}});
        FillVertical(cr, cy - h, cy + h, Lighter(c, 0.5), Darker(c, 0.3), 1, true);
        SetColor(cr, edge);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - h * 0.8, cy - h * 0.2);
        cairo_line_to(cr, cx + h * 0.8, cy - h * 0.2);
        cairo_move_to(cr, cx - h * 0.3, cy - h * 0.2);
        cairo_line_to(cr, cx, cy + h * 0.85);
        cairo_line_to(cr, cx + h * 0.3, cy - h * 0.2);
        Stroke(cr, 1.2, pal::White, 0.5);
    } else if (n == "flask") {
        Polygon(cr, {{cx - h * 0.15, cy - h * 0.8}, {cx + h * 0.15, cy - h * 0.8}, {cx + h * 0.15, cy - h * 0.25},
                     {cx + h * 0.7, cy + h * 0.7}, {cx - h * 0.7, cy + h * 0.7}, {cx - h * 0.15, cy - h * 0.25}});
        finish();
        Polygon(cr, {{cx - h * 0.45, cy + h * 0.3}, {cx + h * 0.45, cy + h * 0.3}, {cx + h * 0.62, cy + h * 0.62},
                     {cx - h * 0.62, cy + h * 0.62}});
        SetColor(cr, pal::Leaf);
        cairo_fill(cr);
    } else if (n == "ring") {
        cairo_arc(cr, cx, cy + h * 0.15, h * 0.6, 0, 2 * M_PI);
        outlinedLine(pal::Gold, s * 0.2, s * 0.12);
        // The stone is drawn by a nested call at 0.4 of the size. That call saves and restores its
        // own state, so nothing needs resetting here.
        Symbol(cr, "gem", cx, cy - h * 0.55, s * 0.4, c);
    } else if (n == "shield") {
        cairo_move_to(cr, cx, cy - h * 0.85);
        cairo_curve_to(cr, cx + h * 0.4, cy - h * 0.6, cx + h * 0.7, cy - h * 0.7, cx + h * 0.8, cy - h * 0.7);
        cairo_curve_to(cr, cx + h * 0.85, cy + h * 0.1, cx + h * 0.4, cy + h * 0.65, cx, cy + h * 0.9);
        cairo_curve_to(cr, cx - h * 0.4, cy + h * 0.65, cx - h * 0.85, cy + h * 0.1, cx - h * 0.8, cy - h * 0.7);
        cairo_curve_to(cr, cx - h * 0.7, cy - h * 0.7, cx - h * 0.4, cy - h * 0.6, cx, cy - h * 0.85);
        cairo_close_path(cr);
        finish();
    } else if (n == "zeppelin") {
        EllipsePath(cr, cx, cy - h * 0.15, h * 0.9, h * 0.45);
        finish();
        RoundRect(cr, cx - h * 0.25, cy + h * 0.35, h * 0.5, h * 0.22, h * 0.06);
        finish();
    } else if (n == "play") {
        cairo_move_to(cr, cx - h * 0.45, cy - h * 0.7);
        cairo_line_to(cr, cx + h * 0.75, cy);
        cairo_line_to(cr, cx - h * 0.45, cy + h * 0.7);
        cairo_close_path(cr);
        finish();
    } else if (n == "menu") {
        for (int i = -1; i <= 1; ++i) RoundRect(cr, cx - h * 0.7, cy + i * h * 0.45 - h * 0.12, h * 1.4, h * 0.24, h * 0.1);
        finish();
    } else if (n == "hammer") {
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.7);
        // The handle goes first so that the head, drawn after it, covers its upper end.
        RoundRect(cr, -h * 0.1, -h * 0.4, h * 0.2, h * 1.25, h * 0.08);
        SetColor(cr, pal::Brown);
        cairo_fill_preserve(cr);
        SetColor(cr, edge);
        cairo_stroke(cr);
        RoundRect(cr, -h * 0.6, -h * 0.8, h * 1.2, h * 0.45, h * 0.1);
        finish();
    } else if (n == "trophy") {
        cairo_move_to(cr, cx - h * 0.6, cy - h * 0.75);
        cairo_line_to(cr, cx + h * 0.6, cy - h * 0.75);
        cairo_curve_to(cr, cx + h * 0.6, cy + h * 0.1, cx + h * 0.2, cy + h * 0.2, cx + h * 0.1, cy + h * 0.3);
        cairo_line_to(cr, cx + h * 0.1, cy + h * 0.55);
        cairo_line_to(cr, cx + h * 0.45, cy + h * 0.8);
        cairo_line_to(cr, cx - h * 0.45, cy + h * 0.8);
        cairo_line_to(cr, cx - h * 0.1, cy + h * 0.55);
        cairo_line_to(cr, cx - h * 0.1, cy + h * 0.3);
        cairo_curve_to(cr, cx - h * 0.2, cy + h * 0.2, cx - h * 0.6, cy + h * 0.1, cx - h * 0.6, cy - h * 0.75);
        cairo_close_path(cr);
        finish();
    } else if (n == "back") {
        cairo_move_to(cr, cx + h * 0.6, cy + h * 0.6);
        cairo_curve_to(cr, cx + h * 0.6, cy - h * 0.2, cx + h * 0.1, cy - h * 0.3, cx - h * 0.2, cy - h * 0.3);
        outlinedLine(c, s * 0.24, s * 0.13);
        cairo_move_to(cr, cx - h * 0.8, cy - h * 0.3);
        cairo_line_to(cr, cx - h * 0.15, cy - h * 0.8);
        cairo_line_to(cr, cx - h * 0.15, cy + h * 0.2);
        cairo_close_path(cr);
        finish();
    } else if (!n.empty()) {
        // Any other name is written out as text, so a misspelt symbol shows up as a word in the
        // picture. An empty name draws nothing.
        Caption(cr, n, cx, cy, s * 0.8, c, edge, 3);
    }
    cairo_restore(cr);
}

void Cloud(cairo_t* cr, double w, double h, int seed, double alpha) {
    // A puff with bumps all the way round and no flat base: the near clouds
    // turn slowly as they drift, and a puff reads as a cloud at any angle.
    const double cx = w / 2, cy = h / 2, rx = w * 0.34, ry = h * 0.3;
    const int n = 9;
    cairo_new_path(cr);
    EllipsePath(cr, cx, cy, rx, ry);
    for (int i = 0; i < n; ++i) {
        // The nine bumps stand 40 degrees apart, each pushed on by up to 0.3 of that step, so they
        // stay in order and leave no wide gap.
        const double a = (i + 0.3 * Hash01(i, seed, 5)) * 2 * M_PI / n;
        // Bigger bumps on top, smaller below, so a level cloud still looks like one.
        const double top = 0.5 - 0.5 * std::sin(a);
        // `top` is 1 at the highest point, where sin(a) is -1, and 0 at the lowest. The radius
        // thus goes from 0.22h above to 0.14h below, before the hash varies it by 15 percent
        // either way.
        const double r = h * (0.14 + 0.08 * top) * (0.85 + 0.3 * Hash01(i, seed, 11));
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + rx * std::cos(a), cy + ry * std::sin(a), r, 0, 2 * M_PI);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    FillVertical(cr, h * 0.05, h * 0.95, pal::White, Hex(0xE6EEF6), alpha, false);
}

void Bubble(cairo_t* cr, double w, double h, bool tail) {
    // With a tail the body takes only the upper 80 percent of the height, which leaves the rest
    // for the tip at h - 3.
    double bh = tail ? h * 0.8 : h - 4;
    cairo_new_path(cr);
    EllipsePath(cr, w / 2, bh / 2 + 1, w / 2 - 3, bh / 2 - 3);
    if (tail) {
        cairo_move_to(cr, w * 0.3, bh * 0.8);
        cairo_line_to(cr, w * 0.18, h - 3);
        cairo_line_to(cr, w * 0.48, bh * 0.9);
        cairo_close_path(cr);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    FillVertical(cr, 0, h, pal::White, pal::Cream, 1, true);
    Stroke(cr, 2.5, pal::DarkBrown);
}

void Gear(cairo_t* cr, double cx, double cy, double r, int teeth, double turn, TRgb c) {
    cairo_new_path(cr);
    // Each tooth has four points, two at the full radius and two at 0.8 of it. Twelve teeth make
    // 48 points, 7.5 degrees apart.
    for (int i = 0; i < teeth * 4; ++i) {
        double a = turn + i * 2 * M_PI / (teeth * 4);
        double rr = (i % 4 < 2) ? r : r * 0.8;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The bore runs the opposite way to the rim, so it stays open under the winding rule as well
    // as under even-odd. The new sub-path above keeps a line from joining the two.
    cairo_arc_negative(cr, cx, cy, r * 0.25, 2 * M_PI, 0);
    FillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.4, Lighter(c, 0.4), Darker(c, 0.3), 1, 1, true);
    Stroke(cr, std::max(1.0, r * 0.06), Darker(c, 0.7));
}

// Draws within a box of w by h from the origin; callers move the context to place it. The roof
// follows the walls and reaches 4 px over them, so no gap shows at the eaves.
void Building(cairo_t* cr, double w, double h, TRgb wall, TRgb roof, bool snow) {
    double bx = w * 0.15, by = h * 0.45, bw = w * 0.7, bh = h * 0.5;
    RoundRect(cr, bx, by, bw, bh, 6);
    FillVertical(cr, by, by + bh, Lighter(wall, 0.2), Darker(wall, 0.2), 1, true);
    Stroke(cr, 2.5, pal::DarkBrown);
    cairo_move_to(cr, w * 0.06, by + 4);
    cairo_line_to(cr, w * 0.5, h * 0.08);
    cairo_line_to(cr, w * 0.94, by + 4);
    cairo_close_path(cr);
    FillVertical(cr, h * 0.08, by, Lighter(roof, 0.2), Darker(roof, 0.2), 1, true);
    SetColor(cr, pal::DarkBrown);
    cairo_stroke(cr);
    // The snow cap lies just inside the roof's slopes, and its lower edge bulges upwards, so a
    // strip of the roof stays visible beneath it.
    if (snow) {
        cairo_move_to(cr, w * 0.12, by - 2);
        cairo_line_to(cr, w * 0.5, h * 0.1);
        cairo_line_to(cr, w * 0.88, by - 2);
        cairo_curve_to(cr, w * 0.7, by - 10, w * 0.3, by - 10, w * 0.12, by - 2);
        SetColor(cr, pal::Snow);
        cairo_fill(cr);
    }
    RoundRect(cr, w * 0.43, by + bh * 0.45, w * 0.14, bh * 0.55, 5);
    SetColor(cr, pal::DarkBrown);
    cairo_fill(cr);
    RoundRect(cr, w * 0.22, by + bh * 0.2, w * 0.14, bh * 0.25, 3);
    RoundRect(cr, w * 0.64, by + bh * 0.2, w * 0.14, bh * 0.25, 3);
    SetColor(cr, pal::Gold);
    cairo_fill(cr);
}


// Draws the boards inside a rounded clip, each h / boards high, and the outline on top. r serves
// both the corners and the nails' distance from the ends.
void Planks(cairo_t* cr, double x, double y, double w, double h, double r, TRgb wood, int boards, bool nails) {
    cairo_save(cr);
    RoundRect(cr, x, y, w, h, r);
    cairo_clip(cr);
    double bh = h / boards;
    for (int i = 0; i < boards; ++i) {
        double by = y + i * bh;
        // The shade is hashed from the board's index alone, so neighbours differ but the same
        // board looks alike in every picture with that wood.
        TRgb c = Mix(wood, Darker(wood, 0.25), Hash01(i, 3, 21) * 0.7);
        cairo_rectangle(cr, x, by, w, bh);
        FillVertical(cr, by, by + bh, Lighter(c, 0.2), Darker(c, 0.15));
        for (int g = 0; g < 3; ++g) {
            double gy = by + bh * (0.25 + 0.25 * g) + (Hash01(i, g, 5) - 0.5) * bh * 0.12;
            cairo_move_to(cr, x, gy);
            cairo_curve_to(cr, x + w * 0.3, gy - bh * 0.07, x + w * 0.6, gy + bh * 0.08, x + w, gy);
        }
        Stroke(cr, 1, Darker(c, 0.5), 0.22);
        // The seam belongs to the upper edge of each board except the first, whose edge is the
        // outline itself.
        if (i > 0) {
            cairo_move_to(cr, x, by);
            cairo_line_to(cr, x + w, by);
            Stroke(cr, 1.5, pal::DarkBrown, 0.7);
        }
        cairo_move_to(cr, x, by + 1.8);
        cairo_line_to(cr, x + w, by + 1.8);
        Stroke(cr, 1, pal::White, 0.22);
        if (nails && bh >= 8) {
            // The nail's radius is a tenth of the board's height, held between 1.4 and 3.5: a 20
            // px board gets 2 px. Boards under 8 px high get no nails.
            double nr = std::max(1.4, std::min(3.5, bh * 0.1));
            for (double nx : {x + std::max(r, bh * 0.5) + 2, x + w - std::max(r, bh * 0.5) - 2}) {
                cairo_arc(cr, nx, by + bh / 2, nr, 0, 2 * M_PI);
                FillRadial(cr, nx - nr * 0.3, by + bh / 2 - nr * 0.3, nr * 1.5, Hex(0xE8E2D6), Hex(0x5A4A3A));
            }
        }
    }
    // The clip has to end before the outline is stroked, or it would cut off the outer half of the
    // line.
    cairo_restore(cr);
    RoundRect(cr, x, y, w, h, r);
    Stroke(cr, 2.5, pal::DarkBrown);
}

// Adds a curve that passes through every given point and leaves it as the current path. Fewer than
// two points add nothing at all.
void SmoothPath(cairo_t* cr, const std::vector<std::pair<double, double>>& p, bool closed) {
    const int n = static_cast<int>(p.size());
    if (n < 2) return;
    auto at = [&](int i) {
        // A closed curve wraps its indexes: with five points -1 becomes 4. The extra + n is needed
        // because % keeps the sign. An open curve repeats its end points instead.
        if (closed) return p[((i % n) + n) % n];
        return p[std::max(0, std::min(n - 1, i))];
    };
    cairo_move_to(cr, p[0].first, p[0].second);
    const int pieces = closed ? n : n - 1;
    for (int i = 0; i < pieces; ++i) {
        auto p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Each control point lies a sixth of the distance between the neighbours on either side
        // away from its end. Two pieces meeting at a point therefore share one direction there,
        // and no corner shows.
        cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                       p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6, p2.first,
                       p2.second);
    }
    if (closed) cairo_close_path(cr);
}

// Leaves a closed, uneven outline for the caller to paint. jitter only pulls points inwards, so rx
// and ry are the limits for the points, and the same seed gives the same lump.
void Lump(cairo_t* cr, double cx, double cy, double rx, double ry, int lumps, double jitter, int seed,
          double floor) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < lumps; ++i) {
        double a = 2 * M_PI * i / lumps + 0.3 * (Hash01(i, seed, 41) - 0.5);
        double r = 1 - jitter * Hash01(i, seed, 43);
        // y grows downwards, so min keeps the points from going below `floor`, which flattens the
        // base. The limit applies to the points, before they are smoothed.
        pts.push_back({cx + rx * r * std::cos(a), std::min(floor, cy + ry * r * std::sin(a))});
    }
    SmoothPath(cr, pts, true);
}

// A unit circle is stretched to the two radii, and the gradient stretches with it, fading from
// opacity a in the middle to nothing at the rim. Neither radius may be zero, since Cairo cannot
// invert such a scale.
void GroundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double a) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, pal::Ink.r, pal::Ink.g, pal::Ink.b, a);
    cairo_pattern_add_color_stop_rgba(p, 1, pal::Ink.r, pal::Ink.g, pal::Ink.b, 0);
    FillWith(cr, p);
    cairo_restore(cr);
}

// Leaves a closed path with a straight top at y = 0 and a scalloped lower edge. n counts the spans
// and must be at least 1, because the x positions are divided by it.
void SnowBrow(cairo_t* cr, double w, int n, double base, double amp, double jitter, int seed, double droop) {
    std::vector<std::pair<double, double>> edge;
    // Odd points hang lower by amp. With n = 4 and w = 200 the points lie at 0, 50, 100, 150 and
    // 200, and those at 50 and 150 form the tips.
    for (int i = 0; i <= n; ++i) edge.push_back({w * i / n, base + (i % 2 ? amp : 0.0) + jitter * Hash01(i, 1, seed)});
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, edge.back().second);
    // The edge is followed from right to left, as the path has just come down the right side. Both
    // control points sit at the middle x, droop below their ends, so each span sags between its
    // points.
    for (int i = n - 1; i >= 0; --i) {
        double mx = (edge[i].first + edge[i + 1].first) / 2;
        cairo_curve_to(cr, mx, edge[i + 1].second + droop, mx, edge[i].second + droop, edge[i].first, edge[i].second);
    }
    cairo_close_path(cr);
}
