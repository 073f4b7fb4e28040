// The comics pages and the heroes of their physics scenes.
#include <cmath>
#include <string>
#include <vector>

#include "pictures/figures.h"
#include "pictures/picture_table.h"
#include "pictures/screens.h"

namespace {

const TRgb kRedrice = Hex(0xE0503A), kEllo = Hex(0xF2C230), kBrownie = Hex(0x8A5A34);

// A glowing orb of light with a bright core.
void Orb(cairo_t* cr, double x, double y, double r) {
    Glow(cr, x, y, r * 2.4, Hex(0xFFE0A0), 0.7);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    FillRadial(cr, x - r * 0.3, y - r * 0.3, r * 1.3, pal::White, Hex(0xFFD070));
}

// The story told on one comics page, drawn over its scenery.
void ComicStory(cairo_t* cr, double w, double h, int page) {
    double g = h * 0.8;  // ground line of the scenery
    switch (page) {
        case 1:  // Home: the two friends in front of their house.
            cairo_save(cr);
            cairo_translate(cr, w * 0.06, g - h * 0.42);
            Building(cr, w * 0.3, h * 0.42, pal::Parchment, pal::Terracotta, false);
            cairo_restore(cr);
            Creature(cr, w * 0.55, g, h * 0.1, h * 0.1, kRedrice, 0.5, 0, 0);
            Creature(cr, w * 0.74, g, h * 0.1, h * 0.1, kEllo, -0.5, 0, 0);
            break;
        case 2:  // A falling star crosses the night.
            cairo_move_to(cr, w * 0.1, h * 0.1);
            cairo_line_to(cr, w * 0.62, h * 0.5);
            Stroke(cr, 6, Hex(0xFFE0A0), 0.5);
            Orb(cr, w * 0.64, h * 0.52, h * 0.06);
            for (int i = 0; i < 5; ++i) Orb(cr, w * (0.5 + 0.08 * i), h * (0.62 + 0.05 * (i % 2)), h * 0.015);
            break;
        case 3:  // A dark stranger looms over the village.
            Glow(cr, w * 0.72, h * 0.5, h * 0.45, Hex(0x5A2040), 0.6);
            Creature(cr, w * 0.72, h * 0.55, h * 0.26, h * 0.26, kBrownie, -0.6, 0.2, 2);
            Creature(cr, w * 0.24, g, h * 0.09, h * 0.09, kRedrice, 0.6, -0.4, 1);
            break;
        case 4:  // Far away, in the snow.
            Creature(cr, w * 0.4, g - h * 0.02, h * 0.14, h * 0.15, pal::Snow, 0.4, 0, 1);
            Creature(cr, w * 0.66, g, h * 0.09, h * 0.09, kEllo, -0.5, 0, 1);
            break;
        case 6:  // Under the storm, every light shut in a crate, glowing through its bars.
            for (int row = 0; row < 3; ++row)
                for (int i = 0; i < 4 - row; ++i) {
                    const double bs = h * 0.17;
                    const double x = w * 0.5 + (i - (3 - row) / 2.0) * bs * 1.02, y = g - (row + 1) * bs * 0.95;
                    const double mx = x + bs / 2, my = y + bs / 2;
                    Glow(cr, mx, my, bs * 0.95, Hex(0xFFD070), 0.55);
                    Planks(cr, x + 3, y + 3, bs - 6, bs - 6, 6, Hex(0x8A5A2E), 3, true);
                    RoundRect(cr, mx - bs * 0.24, my - bs * 0.24, bs * 0.48, bs * 0.48, 5);  // a window in the lid
                    SetColor(cr, Hex(0x2A1808));
                    cairo_fill(cr);
                    Orb(cr, mx, my, bs * 0.13);
                    for (int k = -1; k <= 1; ++k) {  // the bars that hold it in
                        cairo_rectangle(cr, mx + k * bs * 0.12 - 2, my - bs * 0.24, 4, bs * 0.48);
                        SetColor(cr, Hex(0x4A2E18), 0.95);
                        cairo_fill(cr);
                    }
                }
            Creature(cr, w * 0.16, g, h * 0.09, h * 0.09, kRedrice, 1, -0.4, 1);
            Creature(cr, w * 0.84, g, h * 0.09, h * 0.09, kEllo, -1, -0.4, 1);
            break;
        case 7: {  // Without the glow: the village grey and cold, the friends shivering.
            for (int i = 0; i < 3; ++i) {
                cairo_save(cr);
                cairo_translate(cr, w * (0.1 + 0.3 * i), g - h * (0.3 + 0.04 * (i % 2)));
                Building(cr, w * 0.2, h * (0.3 + 0.04 * (i % 2)), pal::Parchment, pal::Terracotta, false);
                cairo_restore(cr);
            }
            // Every colour drained from the scenery and the houses, under a cold haze.
            cairo_save(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_HSL_SATURATION);
            cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_rectangle(cr, 0, 0, w, h);
            SetColor(cr, Hex(0x5A6A80), 0.35);
            cairo_fill(cr);
            const TRgb grey = Hex(0x9A9A9A);
            const double xs[2] = {w * 0.4, w * 0.58};
            const TRgb bodies[2] = {Mix(kRedrice, grey, 0.45), Mix(kEllo, grey, 0.45)};
            for (int k = 0; k < 2; ++k) {
                Creature(cr, xs[k], g, h * 0.09, h * 0.085, bodies[k], k ? -0.4 : 0.4, 0.3, 1);
                for (int s = -1; s <= 1; s += 2)  // shiver marks on both sides
                    for (int m = 0; m < 2; ++m) {
                        const double x0 = xs[k] + s * (h * 0.12 + m * 9), y0 = g - m * 8;
                        cairo_move_to(cr, x0, y0 - 10);
                        cairo_curve_to(cr, x0 + s * 5, y0 - 4, x0 - s * 5, y0 + 4, x0, y0 + 10);
                        Stroke(cr, 2.5, pal::White, 0.85);
                    }
            }
            break;
        }
        case 9:  // The stone of light.
            Glow(cr, w * 0.5, h * 0.5, h * 0.4, Hex(0x9FF0D0), 0.7);
            Symbol(cr, "gem", w * 0.5, h * 0.5, h * 0.3, Hex(0x5FD0A8));
            Creature(cr, w * 0.22, g, h * 0.1, h * 0.1, kRedrice, 1, -0.6, 1);
            Creature(cr, w * 0.78, g, h * 0.1, h * 0.1, kEllo, -1, -0.6, 1);
            break;
        case 10: {  // The stage of the clickable page: the ground and the Brownie's rock.
            Glow(cr, w * 0.3, h * 0.35, h * 0.35, Hex(0x6A4AB0), 0.35);
            Glow(cr, w * 0.72, h * 0.62, h * 0.4, Hex(0x2E7A9A), 0.35);
            // The picture is drawn centred on the 800-wide screen: screen x is
            // picture x - 80. The scene stands its bodies on y 488 and the
            // rock's top on y 266, from x 470 to 640.
            const double left = 80;
            cairo_rectangle(cr, 0, 488, w, h - 488);
            SetColor(cr, pal::Brown);
            cairo_fill(cr);
            cairo_rectangle(cr, 0, 488, w, 6);
            SetColor(cr, pal::Moss);
            cairo_fill(cr);
            RoundRect(cr, left + 466, 266, 178, 230, 10);
            SetColor(cr, pal::Stone);
            cairo_fill_preserve(cr);
            Stroke(cr, 4, pal::Ink);
            break;
        }
        case 11:  // Celebration.
            for (int i = 0; i < 12; ++i) {
                double x = w * Hash01(i, 1, 11), y = h * 0.5 * Hash01(i, 2, 11);
                Star(cr, x, y, h * 0.03, h * 0.012, 5, i * 0.3);
                SetColor(cr, i % 2 ? pal::Gold : pal::Rose, 0.9);
                cairo_fill(cr);
            }
            Creature(cr, w * 0.38, g - h * 0.08, h * 0.1, h * 0.1, kRedrice, 0.3, -0.5, 0);
            Creature(cr, w * 0.62, g - h * 0.04, h * 0.1, h * 0.1, kEllo, -0.3, -0.5, 0);
            break;
        default:
            break;
    }
}

void ComicPanel(cairo_t* cr, double w, double h, const std::string& kind, int seed, int page) {
    RoundRect(cr, 2, 2, w - 4, h - 4, 10);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    Scenery(cr, w, h, kind, seed);
    ComicStory(cr, w, h, page);
    cairo_restore(cr);
    Stroke(cr, 4, pal::Ink);
}

}  // namespace

void AddComicsPictures(TPictureTable& t) {
    // ---- Comics.
    t.Enter("Comics", "data/img/comics");
    struct {
        const char* id;
        const char* file;
        const char* kind;
        int w, h;
        int story;
    } pages[] = {{"IMAGE_COMICS_INTRO_01", "intro_01.png", "desert", 960, 600, 1},
                 {"IMAGE_COMICS_INTRO_02", "intro_02.png", "night", 960, 600, 2},
                 {"IMAGE_COMICS_INTRO_03", "intro_03.png", "desert_evil", 960, 600, 3},
                 {"IMAGE_COMICS_INTRO_04", "intro_04.png", "snow", 960, 600, 4},
                 {"IMAGE_COMICS_INTRO_06", "intro_06.png", "desert_evil", 960, 600, 6},
                 {"IMAGE_COMICS_INTRO_07", "intro_07.png", "desert", 960, 600, 7},
                 {"IMAGE_COMICS_INTRO_09", "intro_09.png", "credits2", 960, 600, 9},
                 {"IMAGE_COMICS_INTRO_09_BACK", "intro_09_back.png", "night", 960, 600, 10},
                 {"IMAGE_COMICS_INTRO_11", "intro_11.png", "desert", 960, 600, 11}};
    int seed = 70;
    for (auto& p : pages) {
        std::string kind = p.kind;
        int s = seed++, story = p.story;
        // Full pages, drawn centred: a little wider than the screen so the
        // slow zoom and drift never show an edge.
        t.Add(p.id, p.file, p.w, p.h, [kind, s, story](cairo_t* cr, int, double w, double h) {
            ComicPanel(cr, w, h, kind, s, story);
        }).midhandle = true;
    }
    t.Add("IMAGE_COMICS_INTRO_PLANET", "intro_planet.png", 256, 256, [](cairo_t* cr, int, double w, double h) {
        Glow(cr, w / 2, h / 2, w / 2, Hex(0x8CD2F0), 0.6);
        cairo_arc(cr, w / 2, h / 2, w * 0.36, 0, 2 * M_PI);
        FillRadial(cr, w * 0.4, h * 0.38, w * 0.5, Hex(0x9FE0A0), Hex(0x2E7A9A));
    }).midhandle = true;
    t.Add("IMAGE_COMICS_ORBICS", "orbics.png", 128, 128,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, Hex(0xFFE0A0), 1); }).midhandle =
        true;
    t.Add("IMAGE_COMICS_PARTICLES", "particles.png", 64, 64,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, pal::White, 1); }).midhandle = true;
    // Comics heroes sit on boxes of the physics scene: power-of-two sides.
    t.Add("IMAGE_COMICS_ELLO", "ello.png", 128, 128,
          [](cairo_t* cr, int, double w, double h) { JellyBox(cr, w, h, Hex(0xF2C230), 0); });
    t.Add("IMAGE_COMICS_REDRICE", "redrice.png", 128, 128,
          [](cairo_t* cr, int, double w, double h) { JellyBox(cr, w, h, Hex(0xE0503A), 0); });
    t.Add("IMAGE_COMICS_BROWNIE", "brownie.png", 128, 128,
          [](cairo_t* cr, int, double w, double h) { JellyBox(cr, w, h, Hex(0x8A5A34), 4); });
    t.Add("IMAGE_COMICS_STONE_01", "stone_01.png", 64, 64,
          [](cairo_t* cr, int, double w, double h) { Symbol(cr, "gem", w / 2, h / 2, w * 0.9, Hex(0x5FD0A8)); }).midhandle =
        true;
}
