// Breakable scenery of the puzzle levels: each picture a level places as an
// obstacle, with its damage strip beside it ("<name>_anim.png": the same size
// per frame, frames left to right, ever more broken).
#include <cmath>
#include <cstdio>
#include <string>

#include "pictures/art.h"

namespace {

// A slab of sandstone, cracked `damage` times over (0 whole).
void Slab(cairo_t* cr, double w, double h, int damage, TRgb top, TRgb bottom) {
    const int pieces = 1 + damage * 2;
    for (int i = 0; i < pieces; ++i) {
        double x0 = w * i / pieces, x1 = w * (i + 1) / pieces;
        double gap = damage ? 2.0 + damage : 0;
        double sag = damage * 2.5 * Hash01(i, damage, 3);
        cairo_save(cr);
        RoundRect(cr, x0 + gap / 2, 4 + sag, x1 - x0 - gap, h - 8 - sag, damage ? 5 : 10);
        FillVertical(cr, 4, h - 4, top, bottom, 1, true);
        Stroke(cr, 2.5, Darker(bottom, 0.35));
        cairo_restore(cr);
    }
    // Strata lines and pebbles.
    for (int k = 1; k < 3; ++k) {
        cairo_move_to(cr, 10, h * k / 3.0);
        cairo_line_to(cr, w - 10, h * k / 3.0 + 3 * std::sin(k * 1.7));
        Stroke(cr, 1.5, Darker(top, 0.2), 0.6);
    }
    for (int c = 0; c < damage * 3; ++c) {
        double cx = w * Hash01(c, damage, 17), cy = h * (0.25 + 0.5 * Hash01(c, damage, 19));
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 8 * (Hash01(c, 1, 23) - 0.5), cy + 10);
        cairo_line_to(cr, cx + 12 * (Hash01(c, 2, 29) - 0.5), cy + 18);
        Stroke(cr, 2, Darker(bottom, 0.5), 0.9);
    }
}

// A parasites' nest: a purple mound with glowing eggs, torn open a little
// more with every stage.
void Nest(cairo_t* cr, double w, double h, int damage) {
    const TRgb body = Hex(0x7A3C8E), dark = Hex(0x3E1848);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.58);
    cairo_scale(cr, w * 0.46, h * 0.4);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    FillRadial(cr, w * 0.42, h * 0.45, w * 0.55, Lighter(body, 0.35), dark, 1, 1, true);
    Stroke(cr, 3, dark);
    const int eggs = 5 - damage;
    for (int i = 0; i < eggs; ++i) {
        double ex = w * (0.25 + 0.5 * i / 4.0), ey = h * (0.5 + 0.08 * std::sin(i * 2.1));
        Glow(cr, ex, ey, w * 0.08, Hex(0xB8F06A), 0.8);
        cairo_arc(cr, ex, ey, w * 0.045, 0, 2 * M_PI);
        SetColor(cr, Hex(0xE6FFB0));
        cairo_fill(cr);
    }
    for (int c = 0; c < damage * 3; ++c) {
        double cx = w * (0.2 + 0.6 * Hash01(c, damage, 31)), cy = h * (0.35 + 0.4 * Hash01(c, damage, 37));
        cairo_move_to(cr, cx - 6, cy - 4);
        cairo_line_to(cr, cx + 2, cy + 3);
        cairo_line_to(cr, cx - 1, cy + 12);
        Stroke(cr, 3, Hex(0x1A0A20), 0.9);
    }
}

struct TObstacleArt {
    const char* path;  // the whole picture; the strip goes beside it
    int w, h, frames;
    void (*draw)(cairo_t*, double, double, int damage);
};

const TObstacleArt kObstacles[] = {
    {"data/img/levels/desert/obstacle_slab.png", 160, 48, 2,
     [](cairo_t* cr, double w, double h, int d) { Slab(cr, w, h, d, Hex(0xE8C27E), Hex(0xB07A44)); }},
    {"data/img/levels/snow/obstacle_slab.png", 160, 48, 2,
     [](cairo_t* cr, double w, double h, int d) { Slab(cr, w, h, d, pal::Snow, pal::Ice); }},
    {"data/img/levels/desert/obstacle_nest.png", 96, 80, 4, Nest},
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
