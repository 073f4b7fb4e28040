// The puzzle screen's playfield: claw, rails, rope and water, the frame and
// its machinery, the bricks and the backgrounds.
#include <cmath>
#include <string>
#include <vector>

#include "pictures/figures.h"
#include "pictures/picture_table.h"
#include "pictures/screens.h"

namespace {

// The level clock on the left panel, centred at (91, 216) on screen: its
// dial is kept small enough that the coin number above it stays clear.
constexpr double kDialSize = 76;               // the face picture's side
constexpr double kDialRim = kDialSize * 0.49;  // outer edge of the rim
constexpr double kDialFace = kDialSize * 0.43; // the face inside the rim

// The gauge's glass tube on the right panel: the fill rises from y 552 by up
// to 309 rows, so the tube runs from y 243 down to 552 (the fill picture is
// drawn from y 247; its handle lifts it to 243).
constexpr int kTubeTop = 243, kTubeBottom = 552, kTubeHoldersY = 329;

// The rounded, shaded block every brick is drawn on, outlined in `rim`.
void BrickBody(cairo_t* cr, double w, double h, TRgb top, TRgb bottom, double alpha, TRgb rim) {
    RoundRect(cr, 2, 6, w - 4, h - 12, 5);
    FillVertical(cr, 6, h - 6, top, bottom, alpha, true);
    Stroke(cr, 2, rim);
}

// Two straight cracks for each frame of damage, in the colour already set.
void StraightCracks(cairo_t* cr, double w, double h, int frame) {
    for (int k = 0; k < frame * 2; ++k) {
        cairo_move_to(cr, w * (0.25 + 0.35 * k), 8);
        cairo_line_to(cr, w * (0.45 + 0.2 * k), h - 8);
    }
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

}  // namespace

void AddMachineryPictures(TPictureTable& t) {
    // ---- Claw, rails, rope and water (textured polygons: power-of-two sides).
    t.Enter("Init", "data/img/game");
    // The claw hangs from its cap on the rail; the picture is centred 50
    // pixels above its tips, and its arms reach down to where the arcs start.
    t.Add("IMAGE_HOVER", "hover.png", 128, 192, [](cairo_t* cr, int, double w, double h) {
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, w / 2 + s * 10, h * 0.5);
            cairo_curve_to(cr, w / 2 + s * 44, h * 0.58, w / 2 + s * 48, h * 0.82, w / 2 + s * 30, h * 0.96);
            SetColor(cr, pal::DarkBrown);
            cairo_set_line_width(cr, 9);
            cairo_stroke_preserve(cr);
            Stroke(cr, 5, Hex(0xC0C8D0));
            cairo_arc(cr, w / 2 + s * 30, h * 0.96, 5, 0, 2 * M_PI);
            SetColor(cr, pal::Gold);
            cairo_fill_preserve(cr);
            Stroke(cr, 2, pal::DarkBrown);
        }
        RoundRect(cr, w * 0.3, h * 0.36, w * 0.4, h * 0.2, 10);
        FillVertical(cr, h * 0.36, h * 0.56, pal::Honey, pal::Orange, 1, true);
        Stroke(cr, 2.5, pal::DarkBrown);
    }).midhandle = true;
    t.Add("IMAGE_HOVERUP", "hover_up.png", 64, 32, [](cairo_t* cr, int, double w, double h) {
        RoundRect(cr, 4, 4, w - 8, h - 8, 8);
        FillVertical(cr, 0, h, Lighter(pal::Teal, 0.3), Darker(pal::Teal, 0.3), 1, true);
        Stroke(cr, 2.5, pal::DarkBrown);
        for (int i = 0; i < 2; ++i) {
            cairo_arc(cr, w * (0.3 + 0.4 * i), h / 2, 4, 0, 2 * M_PI);
            SetColor(cr, pal::Gold);
            cairo_fill(cr);
        }
    }).midhandle = true;
    t.Add("IMAGE_HOVER_LAMP", "hover_lamp.png", 32, 32,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, Hex(0xA0FFB0), 1); }).midhandle = true;
    t.Add("IMAGE_RELS", "rails.png", 480, 32, [](cairo_t* cr, int, double w, double h) {
        cairo_rectangle(cr, 0, h * 0.3, w, h * 0.4);
        FillVertical(cr, h * 0.3, h * 0.7, Hex(0xD8DEE4), Hex(0x6A7480));
        for (int i = 0; i < 24; ++i) {
            cairo_arc(cr, w * (i + 0.5) / 24, h / 2, 2.5, 0, 2 * M_PI);
            SetColor(cr, pal::DarkBrown);
            cairo_fill(cr);
        }
    });
    auto rope = [](TRgb c) {
        return [c](cairo_t* cr, int, double w, double h) {
            cairo_rectangle(cr, 0, 0, w, h);
            FillVertical(cr, 0, h, Lighter(c, 0.3), Darker(c, 0.3));
            for (int i = -2; i < 10; ++i) {
                cairo_move_to(cr, i * w / 8, h);
                cairo_line_to(cr, i * w / 8 + w / 8, 0);
            }
            Stroke(cr, 1.5, Darker(c, 0.6), 0.7);
        };
    };
    t.Add("IMAGE_ROPE_TEX", "rope.png", 64, 16, rope(Hex(0xC89A5A)));
    t.Add("IMAGE_CABLE_TEX", "cable.png", 64, 16, rope(Hex(0x7A8690)));
    auto water = [](TRgb c, int seed) {
        return [c, seed](cairo_t* cr, int, double w, double h) {
            cairo_rectangle(cr, 0, 0, w, h);
            FillVertical(cr, 0, h, Lighter(c, 0.3), Darker(c, 0.25), 0.8);
            for (int i = 0; i < 10; ++i) {
                double y = h * (0.1 + 0.08 * i);
                cairo_move_to(cr, 0, y);
                for (int k = 1; k <= 8; ++k)
                    cairo_line_to(cr, w * k / 8, y + std::sin(k * M_PI / 2 + i + seed) * 2);
                Stroke(cr, 1.5, pal::White, 0.25 - i * 0.02);
            }
        };
    };
    t.Add("IMAGE_WATER_TEX", "water.png", 128, 64, water(Hex(0x3FA8D8), 1));
    t.Add("IMAGE_WATER_BIG_TEX", "water_big.png", 256, 128, water(Hex(0x2E8FC4), 2));

    // ---- Puzzle playfield frame and machinery.
    // The cart is drawn from 34 px left of and 150 px above its floor's left
    // end: the floor runs from (34, 150) to (356, 150), the slanted walls
    // rise to (11, -5) and (379, -5), the wheels turn at (84, 180) and
    // (304, 180) and the clock sits at (198, 171).
    t.Add("IMAGE_TROLLEY_BACK", "trolley_back.png", 392, 208, [](cairo_t* cr, int, double, double) {
        // The inside of the cart: boards in shadow behind the load.
        Polygon(cr, {{14, 4}, {378, 4}, {354, 150}, {36, 150}});
        cairo_save(cr);
        cairo_clip_preserve(cr);
        FillVertical(cr, 4, 150, Darker(pal::Brown, 0.45), Darker(pal::Brown, 0.2), 1, true);
        cairo_new_path(cr);
        for (int i = 1; i < 6; ++i) {
            cairo_move_to(cr, 0, 4 + i * 146.0 / 6);
            cairo_line_to(cr, 392, 4 + i * 146.0 / 6);
        }
        Stroke(cr, 2, Darker(pal::Brown, 0.65), 0.8);
        cairo_restore(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 4, 0, 150);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.03, 0.02, 0.5);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.03, 0.02, 0.0);
        Polygon(cr, {{14, 4}, {378, 4}, {354, 150}, {36, 150}});
        FillWith(cr, p);
    });
    t.Add("IMAGE_TROLLEY_FRONT", "trolley_front.png", 392, 208, [](cairo_t* cr, int, double, double) {
        // Iron-bound slanted sides and the body under the floor, with the load
        // showing between them.
        for (int s = 0; s < 2; ++s) {
            const double x0 = s == 0 ? 11 : 381, x1 = s == 0 ? 36 : 356, d = s == 0 ? 1 : -1;
            Polygon(cr, {{x0 - 6 * d, -2}, {x0 + 12 * d, -2}, {x1 + 10 * d, 152}, {x1 - 8 * d, 152}});
            FillVertical(cr, 0, 152, pal::Orange, pal::Terracotta, 1, true);
            Stroke(cr, 3, pal::DarkBrown);
        }
        RoundRect(cr, 2, 0, 388, 12, 5);
        FillVertical(cr, 0, 12, Hex(0xE8E2D6), Hex(0x8A9098), 1, true);
        Stroke(cr, 2.5, pal::DarkBrown);
        Polygon(cr, {{24, 146}, {368, 146}, {352, 196}, {40, 196}});
        FillVertical(cr, 146, 196, pal::Orange, pal::Terracotta, 1, true);
        Stroke(cr, 3, pal::DarkBrown);
        RoundRect(cr, 22, 142, 348, 10, 4);
        FillVertical(cr, 142, 152, Hex(0xE8E2D6), Hex(0x8A9098), 1, true);
        Stroke(cr, 2, pal::DarkBrown);
        for (int i = 0; i < 9; ++i) {
            const double x = 52 + i * 36.0;
            if (x > 160 && x < 236) continue;  // the clock's place
            cairo_arc(cr, x, 170, 3, 0, 2 * M_PI);
            SetColor(cr, pal::Gold);
            cairo_fill_preserve(cr);
            Stroke(cr, 1, pal::DarkBrown);
        }
    });
    t.Add("IMAGE_TROLLEY_WHEEL", "trolley_wheel.png", 48, 48, [](cairo_t* cr, int, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w * 0.46, 0, 2 * M_PI);
        FillRadial(cr, w / 2, h / 2, w / 2, Hex(0x8A8480), Hex(0x4A4440), 1, 1, true);
        Stroke(cr, 3, pal::DarkBrown);
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3;
            cairo_move_to(cr, w / 2, h / 2);
            cairo_line_to(cr, w / 2 + w * 0.38 * std::cos(a), h / 2 + h * 0.38 * std::sin(a));
        }
        Stroke(cr, 3, Hex(0xC8C0B8));
        cairo_arc(cr, w / 2, h / 2, w * 0.12, 0, 2 * M_PI);
        SetColor(cr, pal::Gold);
        cairo_fill(cr);
    }).midhandle = true;
    auto clockFace = [](TRgb rim) {
        return [rim](cairo_t* cr, int, double w, double h) {
            cairo_arc(cr, w / 2, h / 2, w * 0.46, 0, 2 * M_PI);
            FillRadial(cr, w / 2, h / 2, w / 2, pal::Cream, pal::Parchment, 1, 1, true);
            Stroke(cr, w * 0.06, rim);
            for (int i = 0; i < 12; ++i) {
                double a = i * M_PI / 6;
                cairo_move_to(cr, w / 2 + w * 0.34 * std::cos(a), h / 2 + h * 0.34 * std::sin(a));
                cairo_line_to(cr, w / 2 + w * 0.4 * std::cos(a), h / 2 + h * 0.4 * std::sin(a));
            }
            Stroke(cr, 2, pal::DarkBrown);
        };
    };
    t.Add("IMAGE_TROLLEY_CLOCK", "trolley_clock.png", 64, 64, clockFace(pal::Orange)).midhandle = true;
    t.Add("IMAGE_TROLLEY_CLOCK_SHADOW", "trolley_clock_shadow.png", 64, 64, [](cairo_t* cr, int, double w, double h) {
        // Passed time: a dusky veil, deeper toward the rim.
        cairo_arc(cr, w / 2, h / 2, w / 2 - 0.5, 0, 2 * M_PI);
        FillRadial(cr, w / 2, h / 2, w / 2, Hex(0x4A3A70), Hex(0x2A1E48), 0.42, 0.68);
    }).midhandle = true;
    t.Add("IMAGE_CLOCK_SHADOW", "clock_shadow.png", 128, 128, [](cairo_t* cr, int, double w, double h) {
        // Passed time: a dusky veil, deeper toward the rim. The sector is cut
        // from this picture in straight-edged pieces that reach the picture's
        // edge, so the veil itself is the round mask: it covers only the face
        // inside the dial's rim (kDialFace) and is clear beyond.
        cairo_arc(cr, w / 2, h / 2, kDialFace, 0, 2 * M_PI);
        FillRadial(cr, w / 2, h / 2, kDialFace, Hex(0x4A3A70), Hex(0x2A1E48), 0.42, 0.68);
    }).midhandle = true;
    t.Add("IMAGE_CLOCK_PIP", "clock_pip.png", 16, 16, [](cairo_t* cr, int, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w * 0.4, 0, 2 * M_PI);
        FillRadial(cr, w * 0.4, h * 0.4, w * 0.5, pal::Gold, pal::Brown);
    }).midhandle = true;
    TPicture& arrow = t.Add("IMAGE_CLOCK_ARROW", "clock_arrow.png", 16, 64, [](cairo_t* cr, int, double w, double h) {
        Polygon(cr, {{w / 2, 8}, {w * 0.85, h * 0.55}, {w / 2, h * 0.62}, {w * 0.15, h * 0.55}});
        FillVertical(cr, 0, h, pal::Terracotta, pal::DarkBrown, 1, true);
        Stroke(cr, 1, pal::Ink);
    });
    arrow.hx = 8;
    arrow.hy = 38;
    t.Add("IMAGE_CLOCK_CAP", "clock_cap.png", 128, 128, [](cairo_t* cr, int, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, kDialRim, 0, 2 * M_PI);
        FillRadial(cr, w * 0.4, h * 0.35, w * 0.6, Lighter(pal::Teal, 0.4), Darker(pal::Teal, 0.3), 1, 1, true);
        Stroke(cr, 3, pal::DarkBrown);
        Symbol(cr, "moon", w / 2, h / 2, kDialRim, pal::Cream);
    }).midhandle = true;
    t.Add("IMAGE_CLOCK_FREEZE", "clock_freeze.png", 128, 128, [](cairo_t* cr, int, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, kDialRim, 0, 2 * M_PI);
        SetColor(cr, pal::Ice, 0.6);
        cairo_fill(cr);
        Symbol(cr, "flake", w / 2, h / 2, kDialRim * 1.5, pal::White);
    }).midhandle = true;
    // The tally's clock face, the size of the in-game dial whose veil, hand
    // and cap it shares: the tally draws it at a point 28 px left of and 29 px
    // above the dial's centre.
    TPicture& tallyClock = t.Add("IMAGE_CLOCK", "clock.png", static_cast<int>(kDialSize), static_cast<int>(kDialSize),
                                 clockFace(pal::Brown));
    tallyClock.hx = static_cast<int>(kDialSize) / 2 - 28;
    tallyClock.hy = static_cast<int>(kDialSize) / 2 - 29;
    // The lift platform, drawn from 43 px left of and 3 px above its first
    // segment (about 320 px long); its piston, centred under it, hangs from
    // 159 px right of the segment's start, 70 px down, to below the screen.
    t.Add("IMAGE_FLOOR", "floor.png", 428, 76, [](cairo_t* cr, int, double w, double) {
        RoundRect(cr, 6, 2, w - 12, 14, 5);
        FillVertical(cr, 2, 16, Hex(0xE8E2D6), Hex(0x8A9098), 1, true);
        Stroke(cr, 2, pal::DarkBrown);
        Polygon(cr, {{16, 16}, {w - 16, 16}, {w / 2 + 40, 74}, {w / 2 - 40, 74}});
        FillVertical(cr, 16, 74, Hex(0xA87444), Darker(Hex(0xA87444), 0.4), 1, true);
        Stroke(cr, 2.5, pal::DarkBrown);
        for (int i = 0; i < 2; ++i) {
            cairo_move_to(cr, 40 + i * (w - 80), 18);
            cairo_line_to(cr, w / 2 + (i == 0 ? -30 : 30), 70);
        }
        Stroke(cr, 4, Darker(Hex(0xA87444), 0.6));
    });
    t.Add("IMAGE_FLOOR_LEG", "floor_leg.png", 24, 420, [](cairo_t* cr, int, double w, double h) {
        // A round steel piston, shaded across, with a collar on top.
        cairo_rectangle(cr, 4, 0, w - 8, h);
        FillStops(cr, 4, 0, w - 4, 0, {{0, {0.3, 0.32, 0.36}}, {0.35, {0.85, 0.87, 0.9}}, {1, {0.28, 0.3, 0.34}}});
        RoundRect(cr, 1, 0, w - 2, 14, 4);
        FillVertical(cr, 0, 14, pal::Honey, pal::Terracotta, 1, true);
        Stroke(cr, 2, pal::DarkBrown);
    });
    // Drawn by its top-left corner over the arm's two segments: the plate at
    // x 5 from y 3 to 43, the rod along y 23 to the right.
    t.Add("IMAGE_TOLKALKA", "pusher.png", 160, 48, [](cairo_t* cr, int, double w, double) {
        cairo_rectangle(cr, 8, 19, w - 8, 9);
        FillVertical(cr, 19, 28, Hex(0xD8DEE4), Hex(0x6A7480));
        Stroke(cr, 1.5, pal::DarkBrown);
        RoundRect(cr, 1, 1, 10, 45, 4);
        FillVertical(cr, 0, 46, pal::Honey, pal::Terracotta, 1, true);
        Stroke(cr, 2, pal::DarkBrown);
    });
    // Drawn at (42, 0) above the score plate, which starts at y 78: both
    // wheels stay in the strip's top rows.
    t.Anim("IMAGE_GEARS", "gears.png", 128, 128, 8, 60, [](cairo_t* cr, int f, double w, double h) {
        Gear(cr, w * 0.3, h * 0.25, w * 0.24, 10, f * M_PI / 40, Hex(0xB08850));
        Gear(cr, w * 0.68, h * 0.3, w * 0.17, 7, -f * M_PI / 28 + 0.2, Hex(0x8C9AA6));
    });
    t.Anim("IMAGE_RIGHT_GEARS", "right_gears.png", 64, 128, 8, 60, [](cairo_t* cr, int f, double w, double h) {
        Gear(cr, w * 0.5, h * 0.3, w * 0.38, 8, -f * M_PI / 32, Hex(0xB08850));
        Gear(cr, w * 0.45, h * 0.75, w * 0.3, 7, f * M_PI / 28, Hex(0x8C9AA6));
    });
    t.Anim("IMAGE_SWING_ROPE", "swing_rope.png", 32, 128, 4, 50, [](cairo_t* cr, int f, double w, double h) {
        cairo_move_to(cr, w / 2, 0);
        cairo_curve_to(cr, w / 2 + (f - 1.5) * 3, h * 0.3, w / 2 - (f - 1.5) * 3, h * 0.7, w / 2, h);
        SetColor(cr, pal::DarkBrown);
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        Stroke(cr, 3, Hex(0xC89A5A));
    });
    t.Add("IMAGE_SWING_BODY", "swing_body.png", 128, 64, [](cairo_t* cr, int, double w, double h) {
        Panel(cr, 2, 2, w - 4, h - 4, 12, pal::Orange, pal::DarkBrown, 3);
    });
    t.Add("IMAGE_SWING_PLATFORM", "swing_platform.png", 256, 80, [](cairo_t* cr, int, double w, double h) {
        RoundRect(cr, 3, 10, w - 6, h - 10, 14);
        SetColor(cr, {0, 0, 0}, 0.2);
        cairo_fill(cr);
        Planks(cr, 1.5, 6, w - 3, h - 10, 14, Hex(0xC6A064), 3);
        // Iron bands holding the boards together.
        for (double bx : {w * 0.2, w * 0.8}) {
            cairo_rectangle(cr, bx - 6, 7, 12, h - 12);
            FillVertical(cr, 6, h - 4, Hex(0xB8C0C8), Hex(0x5A626C), 1, true);
            Stroke(cr, 1.5, Hex(0x3A3E44));
        }
    });
    t.Add("IMAGE_SWING_BIG_WHEEL", "swing_big_wheel.png", 64, 64, [](cairo_t* cr, int, double w, double h) {
        Gear(cr, w / 2, h / 2, w * 0.46, 12, 0, Hex(0xB08850));
    }).midhandle = true;
    t.Add("IMAGE_SWING_WHEEL", "swing_wheel.png", 32, 32, [](cairo_t* cr, int, double w, double h) {
        Gear(cr, w / 2, h / 2, w * 0.46, 8, 0, Hex(0x8C9AA6));
    }).midhandle = true;
    t.Add("IMAGE_SWING_TOP", "swing_top.png", 112, 32, [](cairo_t* cr, int, double w, double h) {
        Planks(cr, 2, 8, w - 4, h - 14, 6, Hex(0xC89A64), 1);
    });
    auto sidePanel = [clockFace](bool snow, bool right) {
        return [snow, right, clockFace](cairo_t* cr, int, double w, double h) {
            TRgb wood = snow ? Hex(0x8FA8C0) : Hex(0xA0683A);
            double x0 = right ? 40 : 0, pw = w - 40;
            cairo_rectangle(cr, x0, 0, pw, h);
            FillVertical(cr, 0, h, Lighter(wood, 0.15), Darker(wood, 0.25));
            for (int i = 0; i < 14; ++i) {
                double y = i * h / 14;
                cairo_move_to(cr, x0, y);
                cairo_line_to(cr, x0 + pw, y + 3);
                Stroke(cr, 2, pal::DarkBrown, 0.25);
            }
            // The rounded edge toward the playfield.
            double ex = right ? x0 : x0 + pw;
            cairo_rectangle(cr, ex - 8, 0, 16, h);
            FillVertical(cr, 0, h, snow ? pal::Snow : pal::Honey, snow ? pal::Ice : pal::Orange);
            cairo_move_to(cr, ex - 8, 0);
            cairo_line_to(cr, ex - 8, h);
            cairo_move_to(cr, ex + 8, 0);
            cairo_line_to(cr, ex + 8, h);
            Stroke(cr, 2.5, pal::DarkBrown);
            if (!right) {
                // The level clock's face; its hand and elapsed sector are drawn over it.
                cairo_save(cr);
                cairo_translate(cr, 91 - kDialSize / 2, 216 - kDialSize / 2);
                clockFace(snow ? pal::Ice : pal::Brown)(cr, 0, kDialSize, kDialSize);
                cairo_restore(cr);
            }
            if (snow) {
                cairo_move_to(cr, x0, 0);
                for (int i = 0; i <= 8; ++i) cairo_line_to(cr, x0 + pw * i / 8, 10 + 6 * std::sin(i * 1.3));
                cairo_line_to(cr, x0 + pw, 0);
                SetColor(cr, pal::White);
                cairo_fill(cr);
            }
        };
    };
    t.Add("IMAGE_LEFT_PANEL", "left_panel.png", 208, 600, sidePanel(false, false));
    t.Add("IMAGE_RIGHT_PANEL", "right_panel.png", 240, 600, sidePanel(false, true));
    t.Add("IMAGE_SNOW_LEFT_PANEL", "snow_left_panel.png", 208, 600, sidePanel(true, false));
    t.Add("IMAGE_SNOW_RIGHT_PANEL", "snow_right_panel.png", 240, 600, sidePanel(true, true));
    t.Add("IMAGE_RIGHT_PANEL_BACK", "right_panel_back.png", 200, 600, [](cairo_t* cr, int, double w, double h) {
        // Recessed boards in the shade of the panel, a touch see-through.
        cairo_push_group(cr);
        Planks(cr, -4, 0, w + 8, h, 0, Hex(0x6A4430), 12, false);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.08, 0.04, 0.02, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 0.25, 0.08, 0.04, 0.02, 0.1);
        cairo_pattern_add_color_stop_rgba(p, 0.75, 0.08, 0.04, 0.02, 0.1);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.08, 0.04, 0.02, 0.55);
        FillWith(cr, p);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.9);
    });
    // The plate behind the stage, score and coin numbers (their tops at y 86,
    // 116 and 148, x 110), drawn at (25, 91) and lifted by its handle to start
    // at y 76, above the stage number; it ends above the clock's dial. An icon
    // at the left of each row says what the number counts.
    TPicture& plate = t.Add("IMAGE_LEVELSCORE", "level_score.png", 160, 102, [](cairo_t* cr, int, double w, double h) {
        RoundRect(cr, 1, 1, w - 2, h - 2, 12);
        FillVertical(cr, 0, h, Hex(0x8A5430), Hex(0x5A3018), 1, true);
        Stroke(cr, 2.5, pal::DarkBrown);
        RoundRect(cr, 6, 6, w - 12, h - 12, 8);
        FillVertical(cr, 6, h - 6, Hex(0x4A2A16), Hex(0x3A2010), 0.85, true);
        Stroke(cr, 1.5, Hex(0xC08A50), 0.6);
        const double iconX = 24;
        const double rows[3] = {86 - 76 + 13, 116 - 76 + 13, 148 - 76 + 13};
        Symbol(cr, "scroll", iconX, rows[0], 19, pal::Parchment);
        Symbol(cr, "star", iconX, rows[1], 20, pal::Gold);
        Symbol(cr, "coin", iconX, rows[2], 19, pal::Gold);
    });
    plate.hy = 15;
    t.Add("IMAGE_STONE", "stone.png", 64, 64, [](cairo_t* cr, int, double w, double h) {
        Symbol(cr, "gem", w / 2, h / 2, w * 0.9, Hex(0x5FD0A8));
    });
    t.Add("IMAGE_TRUBA", "pipe.png", 64, 256, [](cairo_t* cr, int, double w, double h) {
        cairo_rectangle(cr, w * 0.2, 0, w * 0.6, h);
        FillStops(cr, w * 0.2, 0, w * 0.8, 0,
                  {{0, {0.35, 0.3, 0.28}}, {0.35, {0.85, 0.8, 0.72}}, {1, {0.3, 0.25, 0.22}}});
        for (int i = 0; i < 3; ++i) {
            RoundRect(cr, w * 0.12, h * (0.15 + 0.35 * i), w * 0.76, 14, 4);
            FillVertical(cr, 0, h, pal::Gold, pal::Brown);
        }
    });
    // The fill, the whole height of the tube's inside; the gauge shows its
    // lowest rows. The top rows are a bright cap that only a full gauge shows.
    TPicture& fill = t.Add("IMAGE_PROGRESSBAR_FULL", "gauge_full.png", 40, kTubeBottom - kTubeTop,
                           [](cairo_t* cr, int, double w, double h) {
        RoundRect(cr, 9, 0, w - 18, h, 8);
        FillStops(cr, 9, 0, w - 9, 0, {{0, {0.8, 0.15, 0.1}}, {0.4, {1.0, 0.55, 0.4}}, {1, {0.65, 0.1, 0.08}}});
        RoundRect(cr, 9, 0, w - 18, 8, 4);
        SetColor(cr, Hex(0xFFE070));
        cairo_fill(cr);
    });
    fill.hy = 247 - kTubeTop;
    t.Add("IMAGE_PROGRESSBAR_TOP", "gauge_top.png", 40, 8, [](cairo_t* cr, int, double w, double h) {
        EllipsePath(cr, w / 2, h / 2, w / 2 - 9, h / 2 - 1);
        SetColor(cr, Hex(0xFF9A80));
        cairo_fill(cr);
    });
    // The glass tube and its rings, drawn over the fill at (663, 329) and
    // lifted by its handle so that the tube encloses every row the fill uses.
    TPicture& holders = t.Add("IMAGE_PROGRESSBAR_HOLDERS", "gauge_holders.png", 56, kTubeBottom - kTubeTop + 16,
                              [](cairo_t* cr, int, double w, double h) {
        const double top = 8, bottom = h - 8;  // the tube's inside, y 243 to 552
        RoundRect(cr, 12, top - 2, w - 24, bottom - top + 4, 9);
        Stroke(cr, 3, Hex(0xE8F4FF), 0.75);
        cairo_rectangle(cr, 15, top + 6, 4, bottom - top - 16);
        SetColor(cr, pal::White, 0.35);
        cairo_fill(cr);
        for (int i = 0; i < 4; ++i) {
            RoundRect(cr, 4, top - 4 + i * (bottom - top - 4) / 3, w - 8, 10, 4);
            FillVertical(cr, 0, h, Hex(0xD8DEE4), Hex(0x6A7480), 1, true);
            Stroke(cr, 2, pal::DarkBrown);
        }
    });
    holders.hy = kTubeHoldersY - (kTubeTop - 8);
    t.Anim("IMAGE_BRICK_01", "brick_01.png", 48, 48, 3, -1, [](cairo_t* cr, int f, double w, double h) {
        BrickBody(cr, w, h, Hex(0xE29A62), Hex(0xA8542E), 1, pal::DarkBrown);
        for (int k = 0; k < f * 2; ++k) {
            cairo_move_to(cr, w * (0.3 + 0.3 * k), 8);
            cairo_line_to(cr, w * (0.4 + 0.2 * k), h * 0.5);
            cairo_line_to(cr, w * (0.3 + 0.25 * k), h - 8);
        }
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
    t.Anim("IMAGE_BRICK_02", "brick_02.png", 48, 48, 3, -1, [](cairo_t* cr, int f, double w, double h) {
        BrickBody(cr, w, h, Hex(0xD8C08A), Hex(0x9A7A48), 1, pal::DarkBrown);
        StraightCracks(cr, w, h, f);
    });
    t.Anim("IMAGE_BRICK_ICE", "brick_ice.png", 48, 48, 3, -1, [](cairo_t* cr, int f, double w, double h) {
        BrickBody(cr, w, h, pal::Snow, pal::Ice, 0.95, pal::DeepSky);
        StraightCracks(cr, w, h, f);
    });
}

void AddBackgroundPictures(TPictureTable& t) {
    // ---- Backgrounds of the puzzle screen and skies.
    t.Enter("Init", "data/img/backgrounds");
    t.Scene("IMAGE_BACK", "back_desert.png", 810, 610, "desert", 1);
    t.Scene("IMAGE_BACK_EVIL", "back_desert_evil.png", 810, 610, "desert_evil", 2);
    t.Scene("IMAGE_SNOW_BACK", "back_snow.png", 810, 610, "snow", 3);
    t.Scene("IMAGE_SNOW_BACK2", "back_snow2.png", 810, 610, "snow2", 4);
    t.Scene("IMAGE_SNOW_BACK_EVIL", "back_snow_evil.png", 810, 610, "snow_evil", 5);
    t.Scene("IMAGE_SKY", "sky.png", 256, 600, "sky", 6);
    t.Scene("IMAGE_NIGHT_SKY", "night_sky.png", 256, 256, "night", 7);
}
