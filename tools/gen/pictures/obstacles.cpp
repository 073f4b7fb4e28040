// Breakable scenery of the puzzle levels: each picture a level places as an
// obstacle, with its damage strip beside it ("<name>_anim.png": the same size
// per frame, frames left to right, ever more broken).
#include <cmath>
#include <cstdio>
#include <string>

#include "pictures/art.h"
#include "pictures/shapes.h"

namespace {

// A bar from y0 to y1 across the picture, split in 1 + 2 x damage pieces that
// sag apart as it breaks; `inside` draws over each piece, kept within it.
void BrokenBar(cairo_t* cr, double w, double y0, double y1, int damage, int seed, double radius, TRgb top,
               TRgb bottom, TRgb line, double lineWidth,
               void (*inside)(cairo_t*, double x0, double y0, double x1, double y1, int piece) = nullptr) {
    const int pieces = 1 + damage * 2;
    for (int i = 0; i < pieces; ++i) {
        double x0 = w * i / pieces, x1 = w * (i + 1) / pieces;
        double gap = damage ? 2.0 + damage : 0;
        double sag = damage * 2.5 * Hash01(i, damage, seed);
        cairo_save(cr);
        RoundRect(cr, x0 + gap / 2, y0 + sag, x1 - x0 - gap, y1 - y0 - sag, radius);
        FillVertical(cr, y0, y1, top, bottom, 1, true);
        if (inside) {
            cairo_save(cr);
            cairo_clip_preserve(cr);
            cairo_new_path(cr);
            inside(cr, x0 + gap / 2, y0 + sag, x1 - gap / 2, y1, i);
            cairo_restore(cr);
        }
        Stroke(cr, lineWidth, line);
        cairo_restore(cr);
    }
}

// A crack down a broken piece (one narrower than a whole slab).
void PieceCrack(cairo_t* cr, double x0, double y0, double x1, double y1, int piece, TRgb line) {
    if (x1 - x0 > 100) return;
    double cx = x0 + (x1 - x0) * (0.3 + 0.4 * Hash01(piece, 1, 17)), cy = y0 + 6;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + 8 * (Hash01(piece, 1, 23) - 0.5), cy + (y1 - y0) * 0.35);
    cairo_line_to(cr, cx + 12 * (Hash01(piece, 2, 29) - 0.5), y1);
    Stroke(cr, 2, line, 0.85);
}

// The face of one piece of a sandstone slab: a lit top, strata and pits.
void SandstoneFace(cairo_t* cr, double x0, double y0, double x1, double y1, int piece) {
    cairo_rectangle(cr, x0 - 2, y0 - 2, x1 - x0 + 4, 10);
    FillVertical(cr, y0, y0 + 8, Hex(0xFBE4B4), Hex(0xECC384));
    cairo_move_to(cr, x0, y0 + 8);
    cairo_line_to(cr, x1, y0 + 8);
    Stroke(cr, 1.5, Hex(0x8A5A30), 0.55);
    for (int k = 0; k < 2; ++k) {
        double y = y0 + (y1 - y0) * (0.5 + 0.22 * k);
        cairo_move_to(cr, x0, y + 2 * Hash01(piece, k, 61));
        cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, y + 3, x0 + (x1 - x0) * 0.6, y - 2, x1, y + 1);
        Stroke(cr, 1.3, Hex(0x8A5A30), 0.3);
    }
    const int pits = std::max(1, static_cast<int>((x1 - x0) / 28));
    for (int k = 0; k < pits; ++k) {
        double x = x0 + (x1 - x0) * (k + 0.3 + 0.4 * Hash01(piece, k, 63)) / pits;
        double y = y0 + 13 + (y1 - y0 - 18) * Hash01(piece, k, 67);
        cairo_arc(cr, x, y, 1.8, 0, 2 * M_PI);
        SetColor(cr, Hex(0x6A3E20), 0.55);
        cairo_fill(cr);
        cairo_arc(cr, x + 0.6, y + 0.8, 1.8, 0.1 * M_PI, 0.9 * M_PI);
        Stroke(cr, 1, pal::White, 0.45);
    }
    PieceCrack(cr, x0, y0, x1, y1, piece, Hex(0x5A3620));
}

// The face of one piece of an ice slab: streaks of light and snow on top.
void IceFace(cairo_t* cr, double x0, double y0, double x1, double y1, int piece) {
    for (int k = 0; k < 3; ++k) {
        double x = x0 + (x1 - x0) * (0.15 + 0.3 * k + 0.1 * Hash01(piece, k, 71));
        cairo_move_to(cr, x, y0 + 10);
        cairo_line_to(cr, x + 8, y1 - 4);
        Stroke(cr, 1.6, pal::White, 0.55);
    }
    PieceCrack(cr, x0, y0, x1, y1, piece, Hex(0x2E5F8A));
    cairo_save(cr);
    cairo_translate(cr, x0 - 2, y0 - 1);
    SnowBrow(cr, x1 - x0 + 4, std::max(3, static_cast<int>((x1 - x0) / 15)), 8, 3, 2, 73 + piece, 3);
    FillVertical(cr, 0, 12, pal::White, Hex(0xD6E8F6), 1, true);
    Stroke(cr, 1.3, Hex(0x4A6A8E), 0.6);
    cairo_restore(cr);
}

// A slab of sandstone or of ice, cracked `damage` times over (0 whole).
void Slab(cairo_t* cr, double w, double h, int damage, bool snow) {
    const TRgb top = snow ? Hex(0xD8F4FF) : Hex(0xE8B87A), bottom = snow ? Hex(0x6AB4DC) : Hex(0xB4703C);
    const TRgb line = snow ? Hex(0x2E5F8A) : Hex(0x5A3620);
    BrokenBar(cr, w, 4, h - 4, damage, 3, damage ? 5 : 8, top, bottom, line, 2.5, snow ? IceFace : SandstoneFace);
}

// A parasites' nest: a purple mound with glowing eggs, torn open a little
// more with every stage. The snow's nest is colder, frosted and capped with
// snow that falls away as it breaks.
void Nest(cairo_t* cr, double w, double h, int damage, bool snow) {
    const TRgb body = snow ? Hex(0x6A4A9A) : Hex(0x7A3C8E), dark = snow ? Hex(0x2A1A4A) : Hex(0x3E1848);
    const TRgb glow = snow ? Hex(0x8AE8FF) : Hex(0xB8F06A), egg = snow ? Hex(0xE4FBFF) : Hex(0xE6FFB0);
    auto mound = [&]() {
        EllipsePath(cr, w / 2, h * 0.58, w * 0.46, h * 0.4);
    };
    mound();
    FillRadial(cr, w * 0.42, h * 0.45, w * 0.55, Lighter(body, 0.35), dark, 1, 1, true);
    Stroke(cr, 3, dark);
    if (snow) {
        // Frost in the folds, then a cap of snow lumps over the top, fewer
        // with every stage.
        cairo_save(cr);
        mound();
        cairo_clip(cr);
        for (int i = 0; i < 5; ++i) {
            double x = w * (0.2 + 0.15 * i);
            cairo_move_to(cr, x, h * 0.97);
            cairo_curve_to(cr, x + 4, h * 0.86, x - 3, h * 0.8, x + 1, h * 0.72);
            Stroke(cr, 1.4, Hex(0xC8E8FF), 0.3);
        }
        cairo_restore(cr);
        const int lumps = 6 - damage;
        auto capLumps = [&](double grow) {
            for (int i = 0; i < lumps; ++i) {
                double a = M_PI * (1.12 + 0.76 * (i + 0.5 * (damage % 2)) / 5.0);
                double r = w * (0.12 + 0.03 * Hash01(i, damage, 7)) + grow;
                cairo_new_sub_path(cr);
                cairo_arc(cr, w / 2 + std::cos(a) * w * 0.4, h * 0.6 + std::sin(a) * h * 0.36, r, 0, 2 * M_PI);
            }
        };
        capLumps(1.5);
        SetColor(cr, Hex(0x4A6A8E));
        cairo_fill(cr);
        capLumps(0);
        FillVertical(cr, h * 0.08, h * 0.45, Hex(0xFFFFFF), Hex(0xC8DDF0));
        for (int i = 0; i < 3 - damage / 2; ++i) {
            double x = w * (0.3 + 0.2 * i), y = h * (0.16 + 0.05 * (i % 2));
            Glow(cr, x, y, 4, pal::White, 0.9);
        }
    }
    const int eggs = 5 - damage;
    for (int i = 0; i < eggs; ++i) {
        double ex = w * (0.25 + 0.5 * i / 4.0), ey = h * (0.6 + 0.05 * std::sin(i * 2.1));
        if (!snow) ey = h * (0.5 + 0.08 * std::sin(i * 2.1));
        Glow(cr, ex, ey, w * 0.08, glow, 0.8);
        cairo_arc(cr, ex, ey, w * 0.045, 0, 2 * M_PI);
        SetColor(cr, egg);
        cairo_fill(cr);
    }
    for (int c = 0; c < damage * 3; ++c) {
        double cx = w * (0.2 + 0.6 * Hash01(c, damage, 31)), cy = h * (0.35 + 0.4 * Hash01(c, damage, 37));
        cairo_move_to(cr, cx - 6, cy - 4);
        cairo_line_to(cr, cx + 2, cy + 3);
        cairo_line_to(cr, cx - 1, cy + 12);
        Stroke(cr, 3, Hex(0x1A0A20), 0.9);
    }
    // The woven rim of twigs round its foot, torn looser at every stage.
    const int twigs = 16 - 3 * damage;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < twigs; ++i) {
            double span = 0.5 + 0.4 * Hash01(i, damage, 83);
            double a0 = 0.1 + (M_PI - 0.2 - span) * Hash01(i, damage, 81);
            double ry = h * (0.1 + 0.04 * Hash01(i, damage, 85)), cy = h * (0.76 + 0.04 * Hash01(i, damage, 87));
            cairo_save(cr);
            cairo_translate(cr, w / 2, cy);
            cairo_scale(cr, w * (0.43 + 0.03 * Hash01(i, damage, 91)), ry);
            cairo_arc(cr, 0, 0, 1, a0, a0 + span);
            cairo_restore(cr);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            if (pass == 0)
                Stroke(cr, 5.5, Hex(0x3A2010));
            else
                Stroke(cr, 3.2, Mix(Hex(0xB07A44), Hex(0x7A4A26), Hash01(i, damage, 89)));
        }
    if (snow)
        for (int i = 0; i < 5 - damage; ++i) {
            double x = w * (0.2 + 0.15 * i), y = h * (0.84 + 0.02 * (i % 2));
            EllipsePath(cr, x, y, 6, 2.2);
            SetColor(cr, pal::White, 0.9);
            cairo_fill(cr);
        }
}

// Facets of crystal across one piece of a bar: slanted faces, each lit its
// own way, and a glint along the top.
void Facets(cairo_t* cr, double x0, double y0, double x1, double y1, int piece) {
    // Cuts run from the top edge to the foot, leaning this way and that; each
    // face between two cuts gets its own light.
    double top = x0 - 10, foot = x0 - 14;
    for (int k = 0; top < x1 + 10; ++k) {
        double nextTop = top + 12 + 12 * Hash01(k, piece, 51);
        double nextFoot = nextTop + (k % 2 ? -8.0 : 6.0) * (0.6 + 0.6 * Hash01(k, piece, 53));
        Polygon(cr, {{top, y0}, {nextTop, y0}, {nextFoot, y1}, {foot, y1}});
        double shade = Hash01(k, piece, 57);
        SetColor(cr, shade > 0.45 ? Hex(0xFFFFFF) : Hex(0x3A2A8E), shade > 0.45 ? 0.1 + 0.35 * (shade - 0.45) : 0.08 + 0.3 * shade);
        cairo_fill(cr);
        cairo_move_to(cr, nextTop, y0);
        cairo_line_to(cr, nextFoot, y1);
        Stroke(cr, 1, Hex(0x2A2A6E), 0.3);
        if (k % 3 == 1) {
            // A face split again across its middle.
            double my = y0 + (y1 - y0) * (0.4 + 0.3 * Hash01(k, piece, 59));
            cairo_move_to(cr, (top + foot) / 2, my);
            cairo_line_to(cr, (nextTop + nextFoot) / 2, my + 3);
            Stroke(cr, 1, pal::White, 0.35);
        }
        top = nextTop;
        foot = nextFoot;
    }
    cairo_move_to(cr, x0 + 4, y0 + 3);
    cairo_line_to(cr, x1 - 4, y0 + 3);
    Stroke(cr, 2, pal::White, 0.7);
    PieceCrack(cr, x0, y0, x1, y1, piece, Hex(0x2A2A6E));
}

// A slab of violet crystal with points hanging under it; its top stays flat
// for the boxes. Breaking splits the slab and snaps the points.
void Crystal(cairo_t* cr, double w, double h, int damage) {
    const TRgb line = Hex(0x2A2A6E);
    const double barTop = 6, barFoot = h - 14;
    // The points under the slab, drawn first so the slab covers their roots.
    const int n = 6;
    for (int i = 0; i < n; ++i) {
        double cx = w * (0.1 + 0.8 * i / (n - 1)) + 6 * (Hash01(i, 1, 13) - 0.5);
        double hw = 5 + 3 * Hash01(i, 2, 13);
        double tip = h - 2 - 6 * Hash01(i, 3, 13);
        bool snapped = damage > 0 && Hash01(i, damage, 17) < 0.3 * damage + 0.15;
        if (snapped) tip = barFoot + 3 + 2 * Hash01(i, 4, 13);
        double lean = 0.25 * (Hash01(i, 5, 13) - 0.5);
        cairo_save(cr);
        cairo_translate(cr, cx, barFoot);
        cairo_rotate(cr, lean);
        cairo_translate(cr, -cx, -barFoot);
        if (snapped)
            Polygon(cr, {{cx - hw, barFoot - 4}, {cx - hw, tip - 1}, {cx - hw * 0.3, tip + 1}, {cx + hw * 0.4, tip - 2},
                         {cx + hw, tip}, {cx + hw, barFoot - 4}});
        else
            Polygon(cr, {{cx - hw, barFoot - 4}, {cx - hw, tip - hw}, {cx, tip}, {cx + hw, tip - hw}, {cx + hw, barFoot - 4}});
        FillStops(cr, cx - hw, 0, cx + hw, 0,
                  {{0, Hex(0xC8BCFF)}, {0.48, Hex(0xF0ECFF)}, {0.52, Hex(0x9A8AF0)}, {1, Hex(0x5A4AB8)}}, true);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        Stroke(cr, 1.6, line);
        cairo_restore(cr);
    }
    BrokenBar(cr, w, barTop, barFoot, damage, 7, damage ? 4 : 7, Hex(0xD8D0FF), Hex(0x7A6AD8), line, 2.4, Facets);
    // Sparkles while it is whole, fewer as it breaks.
    for (int i = 0; i < 3 - damage; ++i) {
        double x = w * (0.18 + 0.32 * i), y = barTop + 6 + 8 * Hash01(i, 5, 13);
        Glow(cr, x, y, 6, pal::White, 0.7);
        Star(cr, x, y, 5, 1, 4);
        SetColor(cr, pal::White);
        cairo_fill(cr);
    }
}

struct TObstacleArt {
    const char* path;  // the whole picture; the strip goes beside it
    int w, h, frames;
    void (*draw)(cairo_t*, double, double, int damage);
};

const TObstacleArt kObstacles[] = {
    {"data/img/levels/desert/obstacle_slab.png", 160, 48, 2,
     [](cairo_t* cr, double w, double h, int d) { Slab(cr, w, h, d, false); }},
    {"data/img/levels/snow/obstacle_slab.png", 160, 48, 2,
     [](cairo_t* cr, double w, double h, int d) { Slab(cr, w, h, d, true); }},
    {"data/img/levels/desert/obstacle_nest.png", 96, 80, 4,
     [](cairo_t* cr, double w, double h, int d) { Nest(cr, w, h, d, false); }},
    {"data/img/levels/snow/obstacle_nest.png", 96, 80, 4,
     [](cairo_t* cr, double w, double h, int d) { Nest(cr, w, h, d, true); }},
    {"data/img/levels/snow/obstacle_crystal.png", 160, 48, 2, Crystal},
};

}  // namespace

void WriteObstaclePictures(const std::string& dir) {
    for (const auto& o : kObstacles) {
        const std::string whole = dir + "/" + o.path;
        std::string strip = whole;
        strip.insert(strip.rfind('.'), "_anim");
        MakeParentDirs(whole);
        TCanvas picture(o.w, o.h);
        o.draw(picture.cr(), o.w, o.h, 0);
        TCanvas frames(o.w * o.frames, o.h);
        for (int f = 0; f < o.frames; ++f) {
            cairo_save(frames.cr());
            cairo_translate(frames.cr(), o.w * f, 0);
            cairo_rectangle(frames.cr(), 0, 0, o.w, o.h);
            cairo_clip(frames.cr());
            o.draw(frames.cr(), o.w, o.h, f + 1);
            cairo_restore(frames.cr());
        }
        if (!picture.SavePng(whole) || !frames.SavePng(strip))
            std::fprintf(stderr, "lumo-gen: cannot write %s\n", o.path);
    }
}
