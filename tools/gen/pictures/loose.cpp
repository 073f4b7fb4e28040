// Pictures the game opens by file name rather than through res.xml: the
// game-complete screen (the villages' walkability maps come from the
// villages step, level select's pictures from lumo-levelsheet, which plays
// each level's opening).
#include <cmath>
#include <cstdio>
#include <string>

#include "manifest/manifest.h"
#include "pictures/art.h"
#include "pictures/shapes.h"

namespace {

// Paints one 800 by 600 picture and saves it as a JPEG. WriteLoosePictures makes the canvas and
// hands its cairo context and size to GameComplete, which lays the scene down from back to front:
// sky, star glows, fireworks through Burst, hill, houses, figures, then the caption. Each layer
// covers what was painted before it, so the order of the calls is the depth order. Positions are
// fractions of the width and height, while most sizes are plain pixels.
void Burst(cairo_t* cr, double cx, double cy, double r, TRgb c, int seed) {
    Glow(cr, cx, cy, r * 0.8, c, 0.5);
    for (int i = 0; i < 18; ++i) {
        double a = i * 2 * M_PI / 18 + Hash01(i, seed, 5) * 0.2;
        // The angle is fixed before this loop, so the four dots of a spoke stay in line. From k =
        // 1 to 4 they grow from radius 1.9 to 4.0 and fade from 0.85 to 0.4.
        for (int k = 1; k <= 4; ++k) {
            double d = r * k / 4.0;
            cairo_arc(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 1.2 + k * 0.7, 0, 2 * M_PI);
            SetColor(cr, Lighter(c, 0.1 * k), 1.0 - k * 0.15);
            cairo_fill(cr);
        }
    }
}

void GameComplete(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, Hex(0x1E1A48), Hex(0xF2A25A));
    for (int i = 0; i < 120; ++i) {
        double x = Hash01(i, 1, 91) * w, y = Hash01(i, 2, 91) * h * 0.5;
        Glow(cr, x, y, 2 + Hash01(i, 3, 91) * 2.5, pal::White, 0.6);
    }
    Burst(cr, w * 0.22, h * 0.2, 70, pal::Gold, 1);
    Burst(cr, w * 0.52, h * 0.12, 55, pal::Rose, 2);
    Burst(cr, w * 0.8, h * 0.24, 80, pal::Sky, 3);
    Burst(cr, w * 0.38, h * 0.33, 40, pal::Leaf, 4);
    // Hills with the village on them.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, h * 0.66);
    cairo_curve_to(cr, w * 0.3, h * 0.56, w * 0.6, h * 0.7, w, h * 0.6);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    FillVertical(cr, h * 0.56, h, Hex(0xE0A25A), Hex(0x8A5230));
    const uint32_t roofs[] = {0xC7532E, 0x2FA39A, 0x9B59B6, 0xEB7D2F};
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        double x = w * (0.06 + 0.24 * i), y = h * (0.5 + 0.03 * (i % 2));
        cairo_translate(cr, x, y);
        Building(cr, 150, 125, Hex(0xF3DDA8), Hex(roofs[i]), false);
        cairo_restore(cr);
    }
    // The heroes and their friends cheering in front.
    Creature(cr, w * 0.4, h * 0.84, 48, 46, Hex(0xE0503A), 0.2, -0.4, 0);
    Creature(cr, w * 0.6, h * 0.84, 48, 46, Hex(0xF2C230), -0.2, -0.4, 0);
    const uint32_t crowd[] = {0x4DBB3A, 0x3A7BE0, 0xA64CD0, 0x34D2D8, 0x9A5E2E, 0xF2A22C};
    for (int i = 0; i < 6; ++i) {
        // Three figures stand on each side, at x 56, 136 and 216 and at 584, 664 and 744 on an
        // 800-wide canvas, which leaves the middle to the pair at 320 and 480.
        double x = i < 3 ? w * (0.07 + 0.1 * i) : w * (0.73 + 0.1 * (i - 3));
        Creature(cr, x, h * 0.9, 26, 25, Hex(crowd[i]), 0, -0.5, i % 3 == 1 ? 1 : 0);
    }
    Caption(cr, "Well done!", w / 2, h * 0.46, 64, pal::Honey, pal::DarkBrown, 7);
}

}  // namespace

void WriteLoosePictures(const std::string& dir) {
    {
        TCanvas c(800, 600);
        GameComplete(c.cr(), c.w(), c.h());
        // The folder must exist before the save. A failed save only prints a message, and the
        // caller gets no result.
        MakeParentDirs(dir + "/data/img/game/gamecomplete.jpg");
        if (!c.SaveJpeg(dir + "/data/img/game/gamecomplete.jpg"))
            std::fprintf(stderr, "lumo-gen: cannot write the game-complete picture\n");
    }
}
