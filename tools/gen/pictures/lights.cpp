// Light, glow and particle pictures, the clouds and the swaying scenery of
// the polygon animations.
#include <cmath>
#include <string>
#include <vector>

#include "pictures/figures.h"
#include "pictures/picture_table.h"
#include "pictures/screens.h"
#include "manifest/manifest.h"

// Fills a picture table with effect, particle and cloud entries, pairing an id, a file name and a
// pixel size with a cairo routine that draws the picture. The routines work from the width and
// height they are handed, and the animated ones also vary with a frame number. Add and Anim return
// the new entry, so a property such as midhandle can be set on it in the same statement. The
// table's folder is shared state that is changed between groups, so an entry has to stay below the
// assignment that names its directory.
void AddLightPictures(TPictureTable& t) {
    // ---- Light, glow and particle pictures.
    t.Enter("Init", "data/img/fx");
    t.Anim("IMAGE_FLASH", "flash.png", 64, 64, 8, 40, [](cairo_t* cr, int f, double w, double h) {
        // Dividing by 9 instead of 8 keeps the last frame visible: frame 0 gives 1.0 and frame 7
        // about 0.22, so neither the glow's strength nor the star's size reaches zero.
        double k = 1.0 - f / 9.0;
        Glow(cr, w / 2, h / 2, w / 2 * (0.6 + 0.4 * k), pal::White, k);
        // Star only lays down the path; the colour and the fill that follow put it on the picture.
        Star(cr, w / 2, h / 2, w * 0.45 * k, w * 0.06, 4, f * 0.1);
        SetColor(cr, Lighter(pal::Gold, 0.6), 0.8 * k);
        cairo_fill(cr);
    }).midhandle = true;  // flashes and sparks are placed and shrink about their centre
    // Lights are drawn 1.5 to 8 times over: a box's glow (scale 3) reaches
    // just past its 64-pixel box.
    t.Add("IMAGE_LIGHT", "light.png", 32, 32,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, Hex(0xFFF0C0), 0.9); });
    // The chase lamps sit about 18 pixels apart along the playfield's frame.
    t.Add("IMAGE_RED_LAMP", "red_lamp.png", 32, 32, [](cairo_t* cr, int, double w, double h) {
        Glow(cr, w / 2, h / 2, w / 2, Hex(0xFF4030), 1.0);
        // The smaller, paler glow must come second, since it is the hot core painted over the red
        // halo.
        Glow(cr, w / 2, h / 2, w * 0.2, Hex(0xFFD0B0), 1.0);
    }).midhandle = true;
    t.Add("IMAGE_TROPHY_LIGHT", "trophy_light.png", 256, 256, [](cairo_t* cr, int, double w, double h) {
        for (int i = 0; i < 12; ++i) {
            // Twelve wedges start 30 degrees apart and each spans M_PI / 14, about 13 degrees,
            // which leaves gaps of about 17 degrees between the rays.
            double a = i * M_PI / 6;
            // cairo_arc joins the current point to the start of the arc with a line, so starting
            // from the centre makes a wedge.
            cairo_move_to(cr, w / 2, h / 2);
            cairo_arc(cr, w / 2, h / 2, w / 2, a, a + M_PI / 14);
            cairo_close_path(cr);
        }
        // All the wedges are still one path here, so a single radial fill fades them together from
        // 0.8 at the centre to nothing at the rim.
        FillRadial(cr, w / 2, h / 2, w / 2, Hex(0xFFF2B0), Hex(0xFFF2B0), 0.8, 0.0);
        Glow(cr, w / 2, h / 2, w * 0.25, pal::White, 0.8);
    }).midhandle = true;  // the glint turns about its centre
    // The critical line: a red band with a soft glow, the same all along so
    // that tiling it gives one unbroken line 16 rows high.
    t.Add("IMAGE_RAY", "ray.png", 64, 16, [](cairo_t* cr, int, double w, double h) {
        cairo_rectangle(cr, 0, 0, w, h);
        // The gradient runs from top to bottom only, so every column is alike. Both outer stops
        // have zero alpha, and the opaque core between 0.42 and 0.58 covers roughly rows 7 to 9 of
        // the 16.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 0.05, 0.05, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.3, 0.9, 0.08, 0.06, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 0.42, 0.95, 0.1, 0.08, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.35, 0.3, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.58, 0.9, 0.06, 0.05, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.7, 0.8, 0.04, 0.04, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.7, 0.02, 0.02, 0);
        FillWith(cr, p);
    });
    t.Add("IMAGE_RING", "ring.png", 128, 128, [](cairo_t* cr, int, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w * 0.4, 0, 2 * M_PI);
        Stroke(cr, w * 0.12, Hex(0xFFE9A0), 0.35);
        // The circle is traced again for the second stroke, a thin bright line down the middle of
        // the wide faint one.
        cairo_arc(cr, w / 2, h / 2, w * 0.4, 0, 2 * M_PI);
        Stroke(cr, w * 0.04, pal::White, 0.9);
    });
    t.Anim("IMAGE_LAZER", "lazer.png", 64, 64, 4, 60, [](cairo_t* cr, int f, double w, double h) {
        // The radius grows from 0.35 to 0.50 of the width over the four frames, that is 22.4 to 32
        // pixels, so the last frame just touches the picture's edge. A fifth frame at this step
        // would be cut off.
        Glow(cr, w / 2, h / 2, w * (0.35 + 0.05 * f), Hex(0xFF5A4A), 0.9);
        Glow(cr, w / 2, h / 2, w * 0.15, pal::White, 1);
    }).midhandle = true;  // the ray's emitter hangs centred under the claw
    t.Anim("IMAGE_AIM", "aim.png", 64, 64, 0, -1, [](cairo_t* cr, int, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w * 0.36, 0, 2 * M_PI);
        Stroke(cr, 3, pal::Gold, 0.9);
        for (int i = 0; i < 4; ++i) {
            double a = i * M_PI / 2;
            cairo_move_to(cr, w / 2 + w * 0.2 * std::cos(a), h / 2 + h * 0.2 * std::sin(a));
            cairo_line_to(cr, w / 2 + w * 0.46 * std::cos(a), h / 2 + h * 0.46 * std::sin(a));
        }
        // No width or colour is set for the four spokes; they are drawn with whatever state the
        // Stroke call above left on the context.
        cairo_stroke(cr);
    }).midhandle = true;
    // One row per particle: s serves as both width and height, and d takes no frame number because
    // these pictures are still.
    struct {
        const char* id;
        const char* file;
        int s;
        std::function<void(cairo_t*, double, double)> d;
    } particles[] = {
        {"IMAGE_PART_SPARK", "spark.png", 32, [](cairo_t* cr, double w, double h) {
             Glow(cr, w / 2, h / 2, w / 2, Hex(0xFFE7A0), 1);
             Star(cr, w / 2, h / 2, w * 0.45, w * 0.07, 4);
             SetColor(cr, pal::White);
             cairo_fill(cr);
         }},
        {"IMAGE_PART_DOT", "dot.png", 16, [](cairo_t* cr, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, pal::White, 1); }},
        {"IMAGE_PART_PUFF", "puff.png", 64, [](cairo_t* cr, double w, double h) {
             for (int i = 0; i < 5; ++i) {
                 double a = i * 2 * M_PI / 5;
                 // Each blob sits 9.6 pixels off centre with a radius of about 20.5, so the
                 // cluster reaches about 30 pixels and stays inside the half-width of 32.
                 Glow(cr, w / 2 + w * 0.15 * std::cos(a), h / 2 + h * 0.15 * std::sin(a), w * 0.32, pal::White, 0.5);
             }
         }},
        {"IMAGE_PART_SMOKE", "smoke.png", 64, [](cairo_t* cr, double w, double h) {
             for (int i = 0; i < 6; ++i) {
                 double a = i * 2 * M_PI / 6 + 0.4;
                 Glow(cr, w / 2 + w * 0.14 * std::cos(a), h / 2 + h * 0.12 * std::sin(a), w * 0.3, Hex(0xB8B0A8), 0.45);
             }
         }},
        {"IMAGE_PART_DROP", "drop.png", 16, [](cairo_t* cr, double w, double h) {
             cairo_move_to(cr, w / 2, 1);
             cairo_curve_to(cr, w * 0.9, h * 0.55, w * 0.85, h - 1, w / 2, h - 1);
             cairo_curve_to(cr, w * 0.15, h - 1, w * 0.1, h * 0.55, w / 2, 1);
             FillVertical(cr, 0, h, Lighter(pal::Sky, 0.5), pal::DeepSky, 0.9);
         }},
        {"IMAGE_PART_BUBBLE", "bubble.png", 32, [](cairo_t* cr, double w, double h) {
             cairo_arc(cr, w / 2, h / 2, w * 0.42, 0, 2 * M_PI);
             // The final true keeps the circle as the current path, so the Stroke after it can
             // outline the same shape.
             FillRadial(cr, w / 2, h / 2, w * 0.45, pal::Sky, pal::White, 0.1, 0.6, true);
             Stroke(cr, 1.5, pal::White, 0.9);
             cairo_arc(cr, w * 0.36, h * 0.34, w * 0.1, 0, 2 * M_PI);
             SetColor(cr, pal::White);
             cairo_fill(cr);
         }},
        {"IMAGE_PART_COIN", "coin.png", 32, [](cairo_t* cr, double w, double h) { Symbol(cr, "coin", w / 2, h / 2, w * 0.95, pal::Gold); }},
        {"IMAGE_PART_GEM", "gem.png", 32, [](cairo_t* cr, double w, double h) { Symbol(cr, "gem", w / 2, h / 2, w * 0.9, Hex(0x5FD0E8)); }},
        {"IMAGE_PART_STAR", "star.png", 32, [](cairo_t* cr, double w, double h) {
             Glow(cr, w / 2, h / 2, w / 2, pal::Gold, 0.6);
             Symbol(cr, "star", w / 2, h / 2, w * 0.75, pal::Gold);
         }},
        {"IMAGE_PART_CHIP", "chip.png", 16, [](cairo_t* cr, double w, double h) {
             // The uneven corners, (2,4), (13,2), (14,11) and (4,14) at 16 pixels, make an
             // irregular fragment.
             Polygon(cr, {{2, 4}, {w - 3, 2}, {w - 2, h - 5}, {4, h - 2}});
             FillVertical(cr, 0, h, Hex(0xE0A070), pal::Terracotta, 1, true);
             Stroke(cr, 1, pal::DarkBrown);
         }},
        {"IMAGE_PART_SNOW", "snowflake.png", 16, [](cairo_t* cr, double w, double h) {
             Glow(cr, w / 2, h / 2, w / 2, pal::White, 1);
         }},
        {"IMAGE_PART_RAIN", "raindrop.png", 16, [](cairo_t* cr, double w, double h) {
             cairo_move_to(cr, w / 2, 0);
             cairo_line_to(cr, w / 2, h);
             Stroke(cr, 2, Hex(0xBFD8F0), 0.8);
         }},
        {"IMAGE_PART_FLAME", "flame.png", 32, [](cairo_t* cr, double w, double h) {
             Glow(cr, w / 2, h / 2, w / 2, Hex(0xFF9A3A), 0.9);
             Glow(cr, w / 2, h / 2, w / 4, Hex(0xFFF0A0), 1);
         }},
        {"IMAGE_PART_LETTER", "letter_glow.png", 32, [](cairo_t* cr, double w, double h) {
             Glow(cr, w / 2, h / 2, w / 2, Hex(0xFFE0A0), 0.8);
         }},
        {"IMAGE_PART_ICE", "ice_shard.png", 16, [](cairo_t* cr, double w, double h) {
             Symbol(cr, "gem", w / 2, h / 2, w * 0.9, pal::Ice);
         }},
        {"IMAGE_PART_ELECTRO", "electro.png", 32, [](cairo_t* cr, double w, double h) {
             Glow(cr, w / 2, h / 2, w / 2, Hex(0x9FD8FF), 0.9);
             Symbol(cr, "bolt", w / 2, h / 2, w * 0.7, Hex(0xE8F6FF));
         }},
        {"IMAGE_PART_LEAF", "leaf.png", 16, [](cairo_t* cr, double w, double h) {
             cairo_move_to(cr, 2, h / 2);
             cairo_curve_to(cr, w * 0.3, 1, w * 0.7, 1, w - 2, h / 2);
             cairo_curve_to(cr, w * 0.7, h - 1, w * 0.3, h - 1, 2, h / 2);
             SetColor(cr, pal::Leaf);
             cairo_fill(cr);
         }},
    };
    t.folder = "data/img/particles";
    for (auto& p : particles) {
        // The drawing function is copied into the lambda because the particles array is local and
        // ends with this call. The wrapper also drops the frame number, which d does not accept.
        auto d = p.d;
        t.Add(p.id, p.file, p.s, p.s, [d](cairo_t* cr, int, double w, double h) { d(cr, w, h); }).midhandle = true;
    }
    t.Anim("IMAGE_PART_COIN_SPIN", "coin_spin.png", 32, 32, 8, 60, [](cairo_t* cr, int f, double w, double h) {
        // Eight steps of M_PI / 8 make half a turn. The absolute cosine goes 1, 0.92, 0.71, 0.38,
        // 0 and back up, so the frame after the last would equal frame 0 and the loop has no jump.
        double k = std::fabs(std::cos(f * M_PI / 8));
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        // Frame 4 is edge-on and would shrink to nothing; the floor of 0.15 leaves a sliver about
        // 4.6 pixels wide. Scaling after the translation squeezes the coin about its own centre.
        cairo_scale(cr, std::max(0.15, k), 1);
        Symbol(cr, "coin", 0, 0, w * 0.95, pal::Gold);
        cairo_restore(cr);
    }).midhandle = true;

    // ---- Clouds.
    t.folder = "data/img/clouds";
    // The two arrays are paired by index, so a size added to one needs a partner in the other and
    // a new modulus below.
    int cw[] = {256, 192, 160, 256, 128}, chh[] = {128, 96, 80, 112, 64};
    for (const std::string& m : IdFamily("IMAGE_CLOUD_0").members) {
        // Members must be numbers from 1 upwards, as they index the sizes: 1 gives 256 by 128, and
        // 6 wraps round to the same size. The number is also the seed, which is what sets two
        // clouds of equal size apart.
        int i = std::stoi(m), seed = i;
        t.Add("IMAGE_CLOUD_0" + m, "cloud_0" + m + ".png", cw[(i - 1) % 5], chh[(i - 1) % 5],
              [seed](cairo_t* cr, int, double w, double h) { Cloud(cr, w, h, seed); });
    }
}

// Adds three plants rooted on the bottom edge of their pictures. Unlike most of the effects above,
// none of them sets midhandle.
void AddSwayingPictures(TPictureTable& t) {
    // ---- Swaying scenery for the polygon animations (power-of-two sides).
    t.Enter("Init", "data/img/polyanim");
    t.Add("IMAGE_POLY_PALM", "palm.png", 64, 128, [](cairo_t* cr, int, double w, double h) {
        cairo_move_to(cr, w / 2, h);
        cairo_curve_to(cr, w * 0.55, h * 0.7, w * 0.45, h * 0.4, w / 2, h * 0.25);
        Stroke(cr, 7, pal::Brown);
        for (int i = 0; i < 6; ++i) {
            // The six fronds fan from M_PI to 2 * M_PI in steps of 36 degrees; y grows downwards
            // in cairo, so this is the upper half circle.
            double a = M_PI + i * M_PI / 5;
            cairo_move_to(cr, w / 2, h * 0.25);
            // Taking 6 off the first control point and adding 10 to the tip makes a frond rise and
            // then droop: the first leaves (32,32) and ends at (1,42). These offsets are in pixels
            // and suit a width of 64.
            cairo_curve_to(cr, w / 2 + std::cos(a) * 20, h * 0.25 + std::sin(a) * 20 - 6, w / 2 + std::cos(a) * 30,
                           h * 0.25 + std::sin(a) * 24, w / 2 + std::cos(a) * 31, h * 0.25 + std::sin(a) * 26 + 10);
            Stroke(cr, 6, pal::Moss);
        }
    });
    t.Add("IMAGE_POLY_GRASS", "grass.png", 128, 64, [](cairo_t* cr, int, double w, double h) {
        for (int i = 0; i < 22; ++i) {
            // Dividing by 21 for 22 blades puts the first at x = 4 and the last at w - 4.
            double x = 4 + i * (w - 8) / 21;
            cairo_move_to(cr, x, h);
            // The sines of the index give an uneven lean of at most 8 pixels that is the same on
            // every run.
            cairo_curve_to(cr, x, h * 0.6, x + 6 * std::sin(i), h * 0.4, x + 8 * std::sin(i * 1.7),
                           h * (0.15 + 0.3 * Hash01(i, 1, 3)));
            Stroke(cr, 3, Mix(pal::Leaf, pal::Moss, Hash01(i, 2, 3)));
        }
    });
    t.Add("IMAGE_POLY_PINE", "pine.png", 64, 128, [](cairo_t* cr, int, double w, double h) {
        // The trunk is drawn first so that the lowest tier, which ends at 0.95 of the height,
        // covers its top and leaves only a short stub showing.
        cairo_rectangle(cr, w / 2 - 4, h * 0.8, 8, h * 0.2);
        SetColor(cr, pal::Brown);
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i) {
            // Tiers start 0.25 of the height apart but are 0.35 tall, so each overlaps the one
            // above by 0.1, or 12.8 pixels. Working downwards paints the lower tier over the
            // upper.
            double y = h * (0.1 + 0.25 * i);
            cairo_move_to(cr, w / 2, y);
            cairo_line_to(cr, w / 2 + w * (0.25 + 0.1 * i), y + h * 0.35);
            cairo_line_to(cr, w / 2 - w * (0.25 + 0.1 * i), y + h * 0.35);
            cairo_close_path(cr);
            FillVertical(cr, y, y + h * 0.35, Hex(0x5E9C7A), Hex(0x2E5E4A), 1, true);
            Stroke(cr, 2, pal::Snow);
        }
    });
}
