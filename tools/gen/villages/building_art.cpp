/*
 * Draws village buildings with cairo in up to three layers: the picture itself, the glow of its
 * windows and a soft shade at the door. PaintBuilding picks the layer and Paint picks the painter
 * for the building's art. Painters that have windows return their rectangles, and with paint off
 * they return the same list without drawing, which is how the light layer finds the windows of the
 * main one. Sizes are mostly fractions of the building's w and h, with y growing downwards. Later
 * shapes cover earlier ones, so the order of drawing matters throughout.
 */
#include "villages/building_art.h"

#include <cmath>

#include "pictures/shapes.h"

namespace {

// A window's top left corner and size, in the coordinates of the building's picture.
struct TWindow {
    double x, y, w, h;
};

// A cap of snow on a roof whose eaves are at y = eaves.
void SnowRoof(cairo_t* cr, double x0, double y0, double w, double h, double eaves) {
    // The cap starts at 6% of the width and ends at 94%, so on a House roof, which runs from 3% to
    // 97%, a strip of roof colour stays visible at both sides. Its tip at 4% of the height sits
    // just above the ridge at 6%.
    cairo_move_to(cr, x0 + w * 0.06, eaves + 2);
    cairo_line_to(cr, x0 + w * 0.5, y0 + h * 0.04);
    cairo_line_to(cr, x0 + w * 0.94, eaves + 2);
    // The lower edge runs back from right to left in two waves. Their offsets are in pixels, so
    // the drifts keep their depth on a building of any size.
    cairo_curve_to(cr, x0 + w * 0.8, eaves + 9, x0 + w * 0.65, eaves - 3, x0 + w * 0.5, eaves + 6);
    cairo_curve_to(cr, x0 + w * 0.35, eaves - 3, x0 + w * 0.2, eaves + 9, x0 + w * 0.06, eaves + 2);
    FillVertical(cr, y0, eaves + 8, pal::White, pal::Ice, 1, true);
    Stroke(cr, 1.2, Darker(pal::Ice, 0.3), 0.8);
}


// A house body with a pitched roof, a door and windows; returns the windows
// so the light picture puts its glow exactly there.
std::vector<TWindow> House(cairo_t* cr, double x0, double y0, double w, double h, TRgb wall, TRgb roof, bool snow,
                           bool paint, int seed) {
    // For a box of 100 by 100 the body starts at (12, 42) and measures 76 by 54, so its foot is at
    // 96 and the last 4% stays free for the ground.
    const double bx = x0 + w * 0.12, by = y0 + h * 0.42, bw = w * 0.76, bh = h * 0.54;
    // The left window comes first and the right one second; Hut relies on both the order and the
    // count. They span 20-35% and 65-80% of the width, clear of the door at 42-58%.
    std::vector<TWindow> windows = {{x0 + w * 0.2, by + bh * 0.2, w * 0.15, bh * 0.26},
                                    {x0 + w * 0.65, by + bh * 0.2, w * 0.15, bh * 0.26}};
    // The light layer stops here, so whatever places a window has to stand above this line.
    if (!paint) return windows;
    RoundRect(cr, bx, by, bw, bh, 5);
    FillVertical(cr, by, by + bh, Lighter(wall, 0.25), Darker(wall, 0.2), 1, true);
    Stroke(cr, 2.2, pal::DarkBrown);
    // A few bricks or logs for texture.
    for (int i = 0; i < 6; ++i) {
        // The patches are scattered by a hash of index and seed, so a house looks the same on
        // every run. The last argument differs for x and y to keep the two from moving together.
        // At a hash of 1 a patch ends at 0.1 + 0.8 + 0.09 = 0.99 of the body width, still on the
        // wall.
        const double tx = bx + bw * (0.1 + 0.8 * Hash01(i, seed, 3));
        const double ty = by + bh * (0.15 + 0.7 * Hash01(i, seed, 7));
        RoundRect(cr, tx, ty, bw * 0.09, bh * 0.06, 1.5);
        SetColor(cr, Darker(wall, 0.18), 0.5);
        cairo_fill(cr);
    }
    // The roof goes over the finished wall, with eaves 5 pixels below the wall's top edge so that
    // no gap shows between them.
    cairo_move_to(cr, x0 + w * 0.03, by + 5);
    cairo_line_to(cr, x0 + w * 0.5, y0 + h * 0.06);
    cairo_line_to(cr, x0 + w * 0.97, by + 5);
    cairo_close_path(cr);
    FillVertical(cr, y0 + h * 0.06, by, Lighter(roof, 0.25), Darker(roof, 0.25), 1, true);
    Stroke(cr, 2.2, pal::DarkBrown);
    if (snow) SnowRoof(cr, x0, y0, w, h, by);
    // The door is 58% of the body height and starts 42% down, so it ends exactly at the foot of
    // the wall.
    RoundRect(cr, x0 + w * 0.42, by + bh * 0.42, w * 0.16, bh * 0.58, 6);
    FillVertical(cr, by + bh * 0.42, by + bh, Hex(0x6A4226), Hex(0x3A2412), 1, true);
    Stroke(cr, 1.8, pal::DarkBrown);
    for (const TWindow& wi : windows) {
        RoundRect(cr, wi.x, wi.y, wi.w, wi.h, 3);
        FillVertical(cr, wi.y, wi.y + wi.h, Hex(0x3A4A6A), Hex(0x1A2238), 1, true);
        Stroke(cr, 1.8, pal::DarkBrown);
        cairo_move_to(cr, wi.x + wi.w / 2, wi.y);
        cairo_line_to(cr, wi.x + wi.w / 2, wi.y + wi.h);
        Stroke(cr, 1.2, pal::DarkBrown);
    }
    return windows;
}

void Chimney(cairo_t* cr, double x, double y, double w, double h, TRgb c) {
    RoundRect(cr, x, y, w, h, 2);
    FillVertical(cr, y, y + h, Lighter(c, 0.2), Darker(c, 0.3), 1, true);
    Stroke(cr, 1.8, pal::DarkBrown);
}

// (x, y) is the foot of the pole and s its height; the cloth hangs from the top and reaches 0.7 s
// to the right.
void Flag(cairo_t* cr, double x, double y, double s, TRgb c) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - s);
    Stroke(cr, 2, pal::DarkBrown);
    cairo_move_to(cr, x, y - s);
    cairo_curve_to(cr, x + s * 0.4, y - s * 1.05, x + s * 0.5, y - s * 0.75, x + s * 0.7, y - s * 0.8);
    cairo_line_to(cr, x, y - s * 0.55);
    cairo_close_path(cr);
    SetColor(cr, c);
    cairo_fill_preserve(cr);
    Stroke(cr, 1.2, pal::DarkBrown);
}

// Grades add to each other: from 2 on the hut has a chimney and boxes under its windows, and grade
// 3 adds the loft window and the pennant. The wall shifts further towards its second colour with
// each grade.
std::vector<TWindow> Hut(cairo_t* cr, const TLayoutBuilding& b, bool snow, bool paint) {
    const double w = b.w, h = b.h;
    const TRgb wall = snow ? Mix(Hex(0x9A6A44), Hex(0xB88A5A), 0.3 * b.grade) : Mix(Hex(0xE2B77A), Hex(0xF0CE92), 0.3 * b.grade);
    const TRgb roof = snow ? Hex(0x5C6E8A) : (b.grade == 3 ? Hex(0x3FA39A) : Hex(0xC8653A));
    if (paint) GroundShadow(cr, w / 2, h - 4, w * 0.45, 5, 0.35);
    // The chimney is drawn before the house so that the roof hides its base: it ends at 36% of the
    // height, while the roof's slope there lies at about 18-25%.
    if (paint && b.grade >= 2) Chimney(cr, w * 0.66, h * 0.1, w * 0.09, h * 0.26, snow ? Hex(0x8C8F96) : Hex(0xB86A3A));
    // The seed comes from the size, so huts of equal width and height share the same wall texture.
    std::vector<TWindow> windows = House(cr, 0, 0, w, h, wall, roof, snow, paint, static_cast<int>(w + h));
    if (b.grade == 3) {
        // A loft window in the gable and a pennant on the ridge.
        const TWindow loft = {w * 0.44, h * 0.24, w * 0.12, h * 0.12};
        if (paint) {
            cairo_arc(cr, loft.x + loft.w / 2, loft.y + loft.h / 2, loft.w / 2, 0, 2 * M_PI);
            FillVertical(cr, loft.y, loft.y + loft.h, Hex(0x3A4A6A), Hex(0x1A2238), 1, true);
            Stroke(cr, 1.6, pal::DarkBrown);
            Flag(cr, w * 0.5, h * 0.07, h * 0.12, snow ? pal::Rose : pal::Leaf);
        }
        // Added even when nothing is painted, or the light layer would leave the loft dark. It
        // goes at the end, so indexes 0 and 1 still mean the two windows of House.
        windows.push_back(loft);
    }
    if (paint && b.grade >= 2) {
        // Flower boxes (desert) or stacked logs (snow) under the windows.
        for (int i = 0; i < 2; ++i) {
            const TWindow& wi = windows[i];
            RoundRect(cr, wi.x - 2, wi.y + wi.h + 1, wi.w + 4, 5, 2);
            SetColor(cr, snow ? Hex(0x7A4E2E) : Hex(0x8A5A34));
            cairo_fill(cr);
            for (int f = 0; f < 3; ++f) {
                // The three dots sit at 20%, 50% and 80% of the window's width, on its lower edge;
                // in the desert the middle one is rose and the outer two are gold.
                cairo_arc(cr, wi.x + wi.w * (0.2 + 0.3 * f), wi.y + wi.h, 2.2, 0, 2 * M_PI);
                SetColor(cr, snow ? pal::Snow : (f == 1 ? pal::Rose : pal::Gold));
                cairo_fill(cr);
            }
        }
    }
    return windows;
}

std::vector<TWindow> Tavern(cairo_t* cr, const TLayoutBuilding& b, bool snow, bool paint) {
    const double w = b.w, h = b.h;
    if (paint) {
        GroundShadow(cr, w / 2, h - 4, w * 0.47, 6, 0.35);
        // Drawn ahead of the house for the same reason as in Hut: the roof has to cover its base.
        Chimney(cr, w * 0.74, h * 0.08, w * 0.08, h * 0.3, Hex(0x8C8F96));
    }
    std::vector<TWindow> windows =
        House(cr, 0, 0, w, h, snow ? Hex(0x8A5A34) : Hex(0xD9A86A), snow ? Hex(0x7A3A4A) : Hex(0x9A4A2A), snow, paint, 17);
    if (paint) {
        // Barrels by the door and a hanging sign with a mug.
        for (int i = 0; i < 2; ++i) {
            // The barrels touch, at 8-15% and 15-22% of the width, and end at 96% of the height,
            // level with the foot of the house.
            const double bx = w * (0.08 + 0.07 * i), by = h * 0.8;
            RoundRect(cr, bx, by, w * 0.07, h * 0.16, 4);
            FillVertical(cr, by, by + h * 0.16, Hex(0xA8703E), Hex(0x6A4226), 1, true);
            Stroke(cr, 1.5, pal::DarkBrown);
        }
        cairo_move_to(cr, w * 0.86, h * 0.46);
        cairo_line_to(cr, w * 0.99, h * 0.46);
        Stroke(cr, 2.5, pal::DarkBrown);
        cairo_arc(cr, w * 0.93, h * 0.58, w * 0.06, 0, 2 * M_PI);
        FillRadial(cr, w * 0.92, h * 0.56, w * 0.08, pal::Parchment, pal::Honey, 1, 1, true);
        Stroke(cr, 1.5, pal::DarkBrown);
        Symbol(cr, "mug", w * 0.93, h * 0.58, w * 0.07, pal::Gold);
    }
    return windows;
}

// Unlit windows and a doorway of a stone building.
void DarkOpenings(cairo_t* cr, const std::vector<TWindow>& windows, const TWindow& door) {
    for (const TWindow& wi : windows) {
        RoundRect(cr, wi.x, wi.y, wi.w, wi.h, 3);
        SetColor(cr, Hex(0x1A2238));
        cairo_fill(cr);
    }
    RoundRect(cr, door.x, door.y, door.w, door.h, 5);
    SetColor(cr, Hex(0x3A2412));
    cairo_fill(cr);
}

std::vector<TWindow> Tower(cairo_t* cr, const TLayoutBuilding& b, bool paint) {
    const double w = b.w, h = b.h;
    const double tx = w * 0.22, tw = w * 0.56, top = h * 0.3;
    std::vector<TWindow> windows = {{w * 0.43, h * 0.42, w * 0.14, h * 0.1}, {w * 0.43, h * 0.6, w * 0.14, h * 0.1}};
    if (!paint) return windows;
    GroundShadow(cr, w / 2, h - 4, w * 0.4, 5, 0.35);
    RoundRect(cr, tx, top, tw, h * 0.67, 4);
    FillVertical(cr, top, h, Lighter(pal::Stone, 0.35), Darker(pal::Stone, 0.2), 1, true);
    Stroke(cr, 2.2, pal::DarkBrown);
    // Six courses 11% of the height apart, from 41% to 96%, just short of the tower's foot at 97%.
    // They form one path and are stroked together after the loop.
    for (int r = 0; r < 6; ++r) {
        cairo_move_to(cr, tx, top + h * 0.11 * (r + 1));
        cairo_line_to(cr, tx + tw, top + h * 0.11 * (r + 1));
    }
    Stroke(cr, 1, pal::DarkBrown, 0.35);
    cairo_move_to(cr, w * 0.1, top + 4);
    cairo_line_to(cr, w * 0.5, h * 0.02);
    cairo_line_to(cr, w * 0.9, top + 4);
    cairo_close_path(cr);
    FillVertical(cr, 0, top, Hex(0x6A7AA0), Hex(0x3A4A6A), 1, true);
    Stroke(cr, 2.2, pal::DarkBrown);
    // The box is narrowed to fit this roof: the cap runs from 10.4% to 89.6% of the width under
    // eaves at 10% and 90%, and its tip is at 0.6 * 0.04 = 2.4% of the height, beside the roof's
    // 2%.
    SnowRoof(cr, w * 0.05, 0, w * 0.9, h * 0.6, top);
    // The openings come after the courses, so no line crosses a window or the door.
    DarkOpenings(cr, windows, {w * 0.4, h * 0.8, w * 0.2, h * 0.17});
    return windows;
}

std::vector<TWindow> Telescope(cairo_t* cr, const TLayoutBuilding& b, bool paint) {
    const double w = b.w, h = b.h;
    std::vector<TWindow> windows = {{w * 0.28, h * 0.62, w * 0.12, h * 0.1}, {w * 0.6, h * 0.62, w * 0.12, h * 0.1}};
    if (!paint) return windows;
    GroundShadow(cr, w / 2, h - 4, w * 0.45, 5, 0.35);
    RoundRect(cr, w * 0.15, h * 0.5, w * 0.7, h * 0.47, 5);
    FillVertical(cr, h * 0.5, h, Lighter(pal::Stone, 0.4), Darker(pal::Stone, 0.1), 1, true);
    Stroke(cr, 2.2, pal::DarkBrown);
    // With y pointing down, the arc from pi to 2 pi passes over the top, which gives the upper
    // half of the circle.
    cairo_arc(cr, w * 0.5, h * 0.5, w * 0.33, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    FillVertical(cr, h * 0.2, h * 0.5, Hex(0xB0C4E0), Hex(0x6A84B0), 1, true);
    Stroke(cr, 2.2, pal::DarkBrown);
    cairo_save(cr);
    // The barrel is drawn upright around a pivot near its lower end, then turned by -0.7 radians,
    // about 40 degrees to the left. The save and restore keep this turn away from the openings and
    // the snow.
    cairo_translate(cr, w * 0.52, h * 0.34);
    cairo_rotate(cr, -0.7);
    RoundRect(cr, -w * 0.06, -h * 0.3, w * 0.12, h * 0.34, 3);
    FillVertical(cr, -h * 0.3, h * 0.04, pal::Gold, Darker(pal::Gold, 0.3), 1, true);
    Stroke(cr, 1.8, pal::DarkBrown);
    cairo_restore(cr);
    DarkOpenings(cr, windows, {w * 0.43, h * 0.74, w * 0.14, h * 0.23});
    // The snow comes last and lies over the dome and the foot of the barrel.
    SnowRoof(cr, w * 0.15, h * 0.12, w * 0.7, h * 0.38, h * 0.5);
    return windows;
}

std::vector<TWindow> Market(cairo_t* cr, const TLayoutBuilding& b, bool paint) {
    const double w = b.w, h = b.h;
    // The open front over the counter counts as one wide window, so the whole stall glows in the
    // light layer.
    std::vector<TWindow> windows = {{w * 0.2, h * 0.5, w * 0.6, h * 0.12}};
    if (!paint) return windows;
    GroundShadow(cr, w / 2, h - 4, w * 0.47, 6, 0.35);
    Planks(cr, w * 0.1, h * 0.55, w * 0.8, h * 0.42, 4, Hex(0xA8703E), 4);
    Stroke(cr, 2, pal::DarkBrown);
    for (double px : {w * 0.12, w * 0.84}) {
        cairo_rectangle(cr, px, h * 0.25, w * 0.04, h * 0.72);
        SetColor(cr, Hex(0x6A4226));
        cairo_fill(cr);
    }
    // A striped awning.
    for (int i = 0; i < 8; ++i) {
        // Eight stripes of 11.25% fill 90% of the width, from 5% to 95%. They are drawn after the
        // posts and cover their upper ends.
        const double x0 = w * (0.05 + 0.1125 * i);
        cairo_move_to(cr, x0, h * 0.18);
        cairo_line_to(cr, x0 + w * 0.1125, h * 0.18);
        cairo_line_to(cr, x0 + w * 0.1125, h * 0.36);
        cairo_curve_to(cr, x0 + w * 0.08, h * 0.42, x0 + w * 0.03, h * 0.42, x0, h * 0.36);
        cairo_close_path(cr);
        SetColor(cr, i % 2 ? pal::Cream : pal::Rose);
        cairo_fill_preserve(cr);
        Stroke(cr, 1.2, pal::DarkBrown);
    }
    SnowRoof(cr, w * 0.03, h * 0.02, w * 0.94, h * 0.18, h * 0.18);
    // Goods on the counter.
    for (int i = 0; i < 5; ++i) {
        // The goods rest near the counter's top edge at 55% of the height and stay within the lit
        // opening, from 25% to 73% of the width.
        cairo_arc(cr, w * (0.25 + 0.12 * i), h * 0.53, w * 0.035, 0, 2 * M_PI);
        SetColor(cr, i % 2 ? pal::Orange : pal::Leaf);
        cairo_fill(cr);
    }
    return windows;
}

std::vector<TWindow> School(cairo_t* cr, const TLayoutBuilding& b, bool paint) {
    const double w = b.w, h = b.h;
    // The house is moved down by 18% of the height to make room for the turret. House includes
    // that offset in the windows it returns, so they need no correction here.
    std::vector<TWindow> windows = House(cr, 0, h * 0.18, w, h * 0.82, Hex(0xC86A4A), Hex(0x4A5A7A), true, paint, 23);
    if (!paint) return windows;
    // The bell turret.
    RoundRect(cr, w * 0.42, h * 0.1, w * 0.16, h * 0.22, 2);
    FillVertical(cr, h * 0.1, h * 0.32, Hex(0xE0D0B0), Hex(0xB09A7A), 1, true);
    Stroke(cr, 1.8, pal::DarkBrown);
    cairo_arc(cr, w * 0.5, h * 0.2, w * 0.04, 0, 2 * M_PI);
    SetColor(cr, pal::Gold);
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.38, h * 0.11);
    cairo_line_to(cr, w * 0.5, h * 0.0);
    cairo_line_to(cr, w * 0.62, h * 0.11);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x4A5A7A));
    cairo_fill_preserve(cr);
    Stroke(cr, 1.6, pal::DarkBrown);
    Symbol(cr, "book", w * 0.5, h * 0.5, w * 0.1, pal::Cream);
    return windows;
}

void Square(cairo_t* cr, const TLayoutBuilding& b, bool snow) {
    const double w = b.w, h = b.h;
    EllipsePath(cr, w / 2, h / 2, w / 2 - 3, h / 2 - 3);
    FillRadial(cr, w / 2, h / 2, w / 2, snow ? Hex(0xC8D4E0) : Hex(0xE8D0A0), snow ? Hex(0x8A9AB0) : Hex(0xB8925A), 1, 1,
               true);
    Stroke(cr, 2.5, pal::DarkBrown, 0.8);
    // Paving stones in rings around the middle.
    for (int ring = 1; ring <= 3; ++ring)
        for (int i = 0; i < 6 * ring; ++i) {
            // Ring n has 6n stones, 36 in all, at a quarter, half and three quarters of the way
            // out. Adding ring to the angle turns each ring by a different amount, so the stones
            // do not line up in spokes.
            const double a = 2 * M_PI * i / (6 * ring) + ring;
            const double r = ring / 4.0;
            EllipsePath(cr, w / 2 + std::cos(a) * r * (w / 2 - 6), h / 2 + std::sin(a) * r * (h / 2 - 6), w * 0.03, h * 0.03);
            SetColor(cr, snow ? Hex(0x6A7A90) : Hex(0x9A7440), 0.45);
            cairo_fill(cr);
        }
}

void Street(cairo_t* cr, const TLayoutBuilding& b) {
    const double w = b.w, h = b.h;
    // The corner radius is half the height, which rounds both ends into half circles.
    RoundRect(cr, 2, 4, w - 4, h - 8, (h - 8) / 2);
    FillVertical(cr, 4, h - 4, Hex(0xE0C48A), Hex(0xB8925A), 0.95, true);
    Stroke(cr, 2, pal::DarkBrown, 0.6);
    for (int i = 0; i < static_cast<int>(w / 18); ++i)
        for (int r = 0; r < 2; ++r) {
            // Stones are 14 wide and 18 apart, with the second row shifted by 9 as in brickwork. A
            // jitter of up to 3 still leaves a gap of 1.
            const double sx = 10 + i * 18 + (r ? 9 : 0) + Hash01(i, r, 5) * 3;
            // A stone starting at w - 16 ends 2 before the edge; one further right would stick
            // out.
            if (sx > w - 16) continue;
            // For h = 60 the rows start at 10 and 30 and are 18 tall, 2 apart. The stones have a
            // positive height only when h is above 24.
            RoundRect(cr, sx, 10 + r * (h - 20) / 2, 14, (h - 24) / 2, 3);
            SetColor(cr, Hex(0x9A7440), 0.35);
            cairo_fill(cr);
        }
}

void Bridge(cairo_t* cr, const TLayoutBuilding& b) {
    const double w = b.w, h = b.h;
    Planks(cr, 4, h * 0.25, w - 8, h * 0.55, 4, Hex(0xA8703E), 5);
    Stroke(cr, 2, pal::DarkBrown);
    for (double y : {h * 0.2, h * 0.85}) {
        cairo_move_to(cr, 2, y);
        // Control points 6 lower make the rope sag by three quarters of that, 4.5 pixels, at the
        // middle.
        cairo_curve_to(cr, w * 0.3, y + 6, w * 0.7, y + 6, w - 2, y);
        Stroke(cr, 2.5, Hex(0xD8B878));
    }
    for (double x : {4.0, w - 8}) {
        RoundRect(cr, x, h * 0.1, 5, h * 0.82, 2);
        SetColor(cr, Hex(0x6A4226));
        cairo_fill(cr);
    }
}

// Tower, Telescope, Market and School take no snow flag, since they carry snow in either village.
// The three flat kinds have no windows, so with paint off they neither draw nor return anything.
std::vector<TWindow> Paint(cairo_t* cr, const TLayoutBuilding& b, bool snow, bool paint) {
    switch (b.art) {
    case TBuildingArt::Hut: return Hut(cr, b, snow, paint);
    case TBuildingArt::Tavern: return Tavern(cr, b, snow, paint);
    case TBuildingArt::Tower: return Tower(cr, b, paint);
    case TBuildingArt::Telescope: return Telescope(cr, b, paint);
    case TBuildingArt::Market: return Market(cr, b, paint);
    case TBuildingArt::School: return School(cr, b, paint);
    case TBuildingArt::Square:
        if (paint) Square(cr, b, snow);
        return {};
    case TBuildingArt::Street:
        if (paint) Street(cr, b);
        return {};
    case TBuildingArt::Bridge:
        if (paint) Bridge(cr, b);
        return {};
    }
    return {};
}

}  // namespace

// True for the kinds whose painters return windows. It has to be kept in step with Paint when a
// kind is added, because PaintBuilding does not check it.
bool HasLight(const TLayoutBuilding& b) {
    return b.art != TBuildingArt::Square && b.art != TBuildingArt::Street && b.art != TBuildingArt::Bridge;
}

bool HasShadow(const TLayoutBuilding& b) { return b.art == TBuildingArt::Hut || b.art == TBuildingArt::Tavern; }

void PaintBuilding(cairo_t* cr, const TLayoutBuilding& b, bool snow, TBuildingLayer layer) {
    if (layer == TBuildingLayer::Main) {
        Paint(cr, b, snow, true);
        return;
    }
    if (layer == TBuildingLayer::Light) {
        // Nothing but the glow lands in this layer. The inset of 1 pixel keeps the light inside
        // the window frame, and the halo reaches 1.1 times the longer side: 22 pixels for a window
        // of 20 by 14.
        for (const TWindow& wi : Paint(cr, b, snow, false)) {
            RoundRect(cr, wi.x + 1, wi.y + 1, wi.w - 2, wi.h - 2, 2);
            FillVertical(cr, wi.y, wi.y + wi.h, Hex(0xFFE9A0), Hex(0xF2A22C));
            Glow(cr, wi.x + wi.w / 2, wi.y + wi.h / 2, std::max(wi.w, wi.h) * 1.1, Hex(0xFFD070), 0.45);
        }
        return;
    }
    // The shade of the doorway and the eaves, over a villager who stands there.
    const double w = b.w, h = b.h;
    // Centred at 86% of the height, the ellipse reaches from 72% down to the bottom edge. Both
    // colours are black; the fade comes from the opacity, 0.35 in the middle and 0 at the rim.
    EllipsePath(cr, w / 2, h * 0.86, w * 0.14, h * 0.14);
    FillRadial(cr, w / 2, h * 0.86, w * 0.14, Hex(0x000000), Hex(0x000000), 0.35, 0);
}
