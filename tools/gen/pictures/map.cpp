// The island map.
#include <cmath>
#include <string>
#include <vector>

#include "pictures/figures.h"
#include "pictures/picture_table.h"
#include "pictures/screens.h"

namespace {

// A blobby coastline around (cx, cy).
void Coast(cairo_t* cr, double cx, double cy, double rx, double ry, int seed) {
    // Drops any path left in the context, so that the caller's fill or stroke sees only this
    // coast. The function paints nothing itself.
    cairo_new_path(cr);
    for (int i = 0; i <= 60; ++i) {
        double a = i * 2 * M_PI / 60;
        // The multipliers of a must be whole numbers: the wobble then repeats after a full turn
        // and the point at i = 60 falls on the one at i = 0, with no notch. k stays between 0.89
        // and 1.11, so a coast can reach 11% beyond rx and ry; an rx of 0.43 of the width ends at
        // about 0.477, still inside the frame.
        double k = 1 + 0.07 * std::sin(a * 3 + seed) + 0.04 * std::sin(a * 5 + seed * 2.3);
        double x = cx + std::cos(a) * rx * k, y = cy + std::sin(a) * ry * k;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// An island seen from above at a slant: shallows, cliffs, a beach, a green
// (or snowy) middle with trees, and two little houses; small islands carry
// boulders instead.
void Island(cairo_t* cr, double w, double h, TRgb ground, TRgb top, bool snow, bool locked) {
    bool rocks = w < 200;
    // The seed depends on snow but not on locked, so the locked and the open snowy island get the
    // same outline and the same tree positions.
    int seed = snow ? 2 : rocks ? 3 : 1;
    // The centre sits above the middle to leave room for the rock below: its tip is at 0.42 + 0.56
    // = 0.98 of the height, or y 196 in a 200-high picture.
    double cx = w / 2, cy = h * 0.42;
    // The rocky underside the island floats on, tapering to a point.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.4, cy + h * 0.1);
    cairo_curve_to(cr, cx - w * 0.3, cy + h * 0.35, cx - w * 0.1, cy + h * 0.42, cx, cy + h * 0.56);
    cairo_curve_to(cr, cx + w * 0.08, cy + h * 0.44, cx + w * 0.3, cy + h * 0.36, cx + w * 0.4, cy + h * 0.1);
    cairo_close_path(cr);
    // The last argument keeps the path after the fill, so the Stroke that follows can outline the
    // same shape.
    FillVertical(cr, cy, cy + h * 0.56, Darker(ground, 0.3), Darker(ground, 0.65), 1, true);
    Stroke(cr, 2, pal::DarkBrown);
    for (int i = 0; i < 4; ++i) {
        double x = cx + w * (-0.24 + 0.15 * i), y = cy + h * (0.2 + 0.05 * (i % 2));
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + w * 0.03, y + h * 0.1);
        Stroke(cr, 1.5, pal::DarkBrown, 0.5);
    }
    // The cliff uses the same seed as the beach, so their edges run parallel. It sits lower and is
    // painted first, so only its front shows: before the wobble, its foot is 0.36 of the height
    // below the centre and the beach's edge 0.27, a band of 18 pixels at a height of 200.
    Coast(cr, cx, cy + h * 0.06, w * 0.42, h * 0.3, seed);
    FillVertical(cr, cy - h * 0.2, cy + h * 0.4, Darker(ground, 0.1), Darker(ground, 0.45), 1, true);
    Stroke(cr, 2.5, pal::DarkBrown);
    TRgb sand = snow ? Hex(0xDDE8F2) : Hex(0xF6DCA0);
    Coast(cr, cx, cy, w * 0.41, h * 0.27, seed);
    FillVertical(cr, cy - h * 0.27, cy + h * 0.27, Lighter(sand, 0.3), Darker(sand, 0.12), 1, true);
    Stroke(cr, 1.5, Darker(ground, 0.35));
    Coast(cr, cx, cy - h * 0.03, w * 0.31, h * 0.18, seed + 1);
    FillRadial(cr, cx - w * 0.1, cy - h * 0.12, w * 0.38, Lighter(top, 0.35), Darker(top, 0.12));
    if (rocks) {
        for (int i = 0; i < 3; ++i) {
            double x = cx + (i - 1) * w * 0.17, y = cy - h * 0.02 + (i % 2) * h * 0.06, r = h * (0.12 - 0.02 * (i % 2));
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, 1.25, 1);
            cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
            cairo_restore(cr);
            FillRadial(cr, x - r * 0.4, y - r * 0.5, r * 1.6, Hex(0xFFE8A0), Hex(0xC89030), 1, 1, true);
            Stroke(cr, 1.5, pal::DarkBrown);
        }
    } else {
        for (int i = 0; i < 2; ++i) {
            cairo_save(cr);
            // Each house gets its own saved transform, so the second offset does not add to the
            // first. On a 300 by 200 island the origins are (102, 52) and (162, 44).
            cairo_translate(cr, cx + (i ? w * 0.04 : -w * 0.16), cy - h * (i ? 0.2 : 0.16));
            Building(cr, w * 0.12, h * 0.16, snow ? Hex(0xE8EEF4) : pal::Parchment, i ? pal::Teal : pal::Terracotta,
                     snow);
            cairo_restore(cr);
        }
        for (int i = 0; i < 6; ++i) {
            double x = cx + w * (-0.26 + 0.1 * i + 0.03 * Hash01(i, 1, seed));
            // (i * 7) % 3 runs 0, 1, 2, 0, 1, 2, so at a height of 200 the trees stand 4, 10 or 16
            // pixels below the centre. The next line moves the two middle ones down 12 more, to 28
            // and 16.
            double y = cy + h * (0.02 + 0.06 * ((i * 7) % 3) / 2.0);
            if (i == 2 || i == 3) y += h * 0.06;
            double r = w * 0.025;
            if (snow) {
                cairo_move_to(cr, x, y - r * 3.2);
                cairo_line_to(cr, x + r * 1.3, y);
                cairo_line_to(cr, x - r * 1.3, y);
                cairo_close_path(cr);
                FillVertical(cr, y - r * 3.2, y, Hex(0x5E9C7A), Hex(0x2E5E4A), 1, true);
                Stroke(cr, 1, Hex(0x1E3E30));
                // The snow cap follows the slopes of the fir: 2r above its foot, the 3.2r high
                // triangle is 0.49r wide on either side, and the cap takes 0.5r. Change the two
                // triangles together.
                cairo_move_to(cr, x, y - r * 3.2);
                cairo_line_to(cr, x + r * 0.5, y - r * 2);
                cairo_line_to(cr, x - r * 0.5, y - r * 2);
                cairo_close_path(cr);
                SetColor(cr, pal::White);
                cairo_fill(cr);
            } else {
                // The trunk goes first because the crown overlaps it: the crown's lower edge is at
                // y - 0.4r, below the trunk's top at y - r.
                cairo_rectangle(cr, x - r * 0.15, y - r, r * 0.3, r * 1.1);
                SetColor(cr, pal::Brown);
                cairo_fill(cr);
                cairo_arc(cr, x, y - r * 1.4, r, 0, 2 * M_PI);
                FillRadial(cr, x - r * 0.3, y - r * 1.7, r * 1.4, Hex(0xA8D45E), pal::Moss);
            }
        }
    }
    if (locked) {
        // Painted last, so the dark veil also dims the houses and trees within its outline. It
        // reaches from 0.29 of the height above the centre to 0.35 below, over the beach and
        // nearly all of the cliff; the rock underneath keeps its colours.
        Coast(cr, cx, cy + h * 0.03, w * 0.43, h * 0.32, seed);
        SetColor(cr, Hex(0x202040), 0.45);
        cairo_fill(cr);
    }
}

// The wooden panel the three buttons sit on: planks, with a compass rose
// between the two lower buttons.
void MapPanel(cairo_t* cr, double w, double h) {
    Panel(cr, 2, 2, w - 4, h - 6, 14, pal::Brown, pal::DarkBrown, 3.0, true);
    Planks(cr, 6, 6, w - 12, h - 14, 11, Hex(0xB07A45), 3);
    double cx = w / 2, cy = h * 0.62, r = h * 0.26;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    FillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.4, pal::Cream, pal::Parchment, 1, 1, true);
    Stroke(cr, 2.5, pal::DarkBrown);
    Star(cr, cx, cy, r * 0.85, r * 0.22, 4);
    FillVertical(cr, cy - r, cy + r, pal::Terracotta, Darker(pal::Terracotta, 0.3), 1, true);
    Stroke(cr, 1.2, pal::DarkBrown);
    // The smaller star is turned by an eighth of a circle, which puts its points between those of
    // the large one.
    Star(cr, cx, cy, r * 0.55, r * 0.14, 4, M_PI / 4);
    SetColor(cr, pal::DarkBrown);
    cairo_fill(cr);
}

// A far islet floating in the sky: a rock underneath, a beach and a round
// hill with trees on it, so that it reads as an island even where the map's
// panel hides its rock (the islet by Continue shows only its upper half).
void Islet(cairo_t* cr, double w, double h, TRgb top, int seed) {
    const double cx = w / 2, cy = h * 0.5;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.42, cy);
    cairo_curve_to(cr, cx - w * 0.25, cy + h * 0.3, cx - w * 0.05, cy + h * 0.35, cx + w * 0.04, cy + h * 0.46);
    cairo_curve_to(cr, cx + w * 0.15, cy + h * 0.28, cx + w * 0.35, cy + h * 0.24, cx + w * 0.42, cy);
    cairo_close_path(cr);
    FillVertical(cr, cy, cy + h * 0.46, Hex(0x9A7A5A), Hex(0x5A4030), 1, true);
    Stroke(cr, 1.5, pal::DarkBrown);
    Coast(cr, cx, cy, w * 0.43, h * 0.16, seed);
    FillRadial(cr, cx - w * 0.1, cy - h * 0.05, w * 0.45, Hex(0xF6E2A8), Hex(0xD8B878), 1, 1, true);
    Stroke(cr, 1.5, Hex(0x8A6A3A));
    // The hill.
    cairo_move_to(cr, cx - w * 0.34, cy + h * 0.04);
    cairo_curve_to(cr, cx - w * 0.26, cy - h * 0.24, cx + w * 0.02, cy - h * 0.34, cx + w * 0.14, cy - h * 0.24);
    cairo_curve_to(cr, cx + w * 0.24, cy - h * 0.16, cx + w * 0.3, cy - h * 0.06, cx + w * 0.36, cy + h * 0.04);
    // This curve closes the hill's base and bulges to 0.1 of the height below the centre. The
    // beach reaches about 0.16, so a strip of sand stays visible in front.
    cairo_curve_to(cr, cx + w * 0.1, cy + h * 0.12, cx - w * 0.1, cy + h * 0.12, cx - w * 0.34, cy + h * 0.04);
    cairo_close_path(cr);
    FillRadial(cr, cx - w * 0.1, cy - h * 0.3, w * 0.42, Lighter(top, 0.3), Darker(top, 0.25), 1, 1, true);
    Stroke(cr, 1.5, Darker(top, 0.5));
    // Two round trees on its crest.
    for (int i = 0; i < 2; ++i) {
        // The hash lifts each tree by an amount that depends on the islet's seed. There is little
        // room above: at a height of 80 the left crown's top is 34.6 pixels over the centre, and
        // 37.6 if the hash gives 1, out of 40.
        const double tx = cx + w * (i ? 0.16 : -0.12), ty = cy - h * (i ? 0.2 : 0.25) - 3 * Hash01(i, 1, seed);
        const double r = h * (i ? 0.1 : 0.13);
        cairo_rectangle(cr, tx - 1.5, ty, 3, r * 1.2);
        SetColor(cr, pal::Brown);
        cairo_fill(cr);
        cairo_arc(cr, tx, ty - r * 0.4, r, 0, 2 * M_PI);
        FillRadial(cr, tx - r * 0.3, ty - r * 0.8, r * 1.4, Hex(0xA8D45E), pal::Moss, 1, 1, true);
        Stroke(cr, 1, Darker(pal::Moss, 0.5));
    }
}

}  // namespace

// Each entry pairs a picture's id, file and size with a lambda that draws it. The lambdas capture
// nothing, so colours and flags are written inside them, and the size comes back as w and h. Add
// returns a reference to the new entry, which is how midhandle is set at the end of a call.
void AddMapPictures(TPictureTable& t) {
    // ---- Island map.
    t.Enter("Map", "data/img/gui/map");
    t.Add("IMAGE_MAP_BACK", "map_back.png", 480, 110,
          [](cairo_t* cr, int, double w, double h) { MapPanel(cr, w, h); });
    t.Button("IMAGE_MAP_BT_CONTINUE", "bt_continue.png", 150, 50, "Continue", pal::Leaf);
    t.Button("IMAGE_MAP_BT_NEWGAME", "bt_newgame.png", 150, 50, "New game", pal::Honey);
    t.Button("IMAGE_MAP_BT_MAINMENU", "bt_mainmenu.png", 150, 50, "Main menu", pal::Terracotta);
    t.Add("IMAGE_MAP_ISLAND1", "island1.png", 300, 200,
          [](cairo_t* cr, int, double w, double h) { Island(cr, w, h, Hex(0xD8A060), Hex(0xF2C46D), false, false); }).midhandle = true;
    t.Add("IMAGE_MAP_ISLAND2", "island2.png", 300, 200,
          [](cairo_t* cr, int, double w, double h) { Island(cr, w, h, Hex(0x9AB0C8), pal::Snow, true, true); }).midhandle = true;
    // Same size, colours and snow flag as the entry above; only the veil is left out, so the two
    // pictures line up when one replaces the other.
    t.Add("IMAGE_MAP_ISLAND2_OPEN", "island2_open.png", 300, 200,
          [](cairo_t* cr, int, double w, double h) { Island(cr, w, h, Hex(0x9AB0C8), pal::Snow, true, false); }).midhandle = true;
    // The names stand on the unrolled scroll, so they fit inside its paper.
    t.Label("IMAGE_MAP_YELLOWROCKS", "yellowrocks.png", 170, 56, "Yellow Rocks", pal::Honey, 0.5).midhandle = true;
    t.Label("IMAGE_MAP_SNOWBALL", "snowball.png", 170, 56, "Snowball Isle", Hex(0x9FD8F5), 0.5).midhandle = true;
    t.Anim("IMAGE_MAP_SCROLL", "scroll.png", 256, 128, 6, 80, [](cairo_t* cr, int f, double w, double h) {
        // The divisor must match the frame count given to Anim. The paper widens from about 68
        // pixels at f = 0 to 217.6 at f = 5, where the rods' outer edges lie at x 11.2 and 244.8
        // in the 256-wide frame.
        double open = (f + 1) / 6.0;
        double pw = w * 0.15 + (w * 0.7) * open;  // the rods stay inside the frame
        RoundRect(cr, (w - pw) / 2, h * 0.15, pw, h * 0.7, 10);
        FillVertical(cr, 0, h, pal::Cream, pal::Parchment, 1, true);
        Stroke(cr, 2.5, pal::Brown);
        // One rod is centred on each end of the paper and drawn after it, so it hides the paper's
        // edge. Its outline gives no width of its own and takes the one the context holds.
        for (int s = -1; s <= 1; s += 2) {
            RoundRect(cr, w / 2 + s * pw / 2 - 8, h * 0.08, 16, h * 0.84, 8);
            FillVertical(cr, 0, h, Hex(0xC8945A), pal::Brown, 1, true);
            SetColor(cr, pal::DarkBrown);
            cairo_stroke(cr);
        }
    }).midhandle = true;
    // The far islets hang from their corner, so the lower one peeks out
    // beside CONTINUE above the panel.
    t.Add("IMAGE_MAP_BACK_ISLAND1", "back_island1.png", 160, 80,
          [](cairo_t* cr, int, double w, double h) { Islet(cr, w, h, Hex(0xE8C878), 4); });
    t.Add("IMAGE_MAP_BACK_ISLAND2", "back_island2.png", 160, 80,
          [](cairo_t* cr, int, double w, double h) { Islet(cr, w, h, pal::Moss, 5); });
}
