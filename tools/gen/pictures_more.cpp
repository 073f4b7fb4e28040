// Pictures of the front end, the island map, the villages and the comics.
#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "picture_table.h"
#include "shapes.h"

namespace {

// Builds a table of picture entries, each pairing an id, a file and a size with a function that
// paints it. The helpers at the top paint villagers, islands, zeppelins, portals and comics panels
// into a box of w by h, and MorePictures binds them to entries through lambdas. The painting
// itself happens later, when a writer calls an entry's draw function with a Cairo context and a
// frame number. The table's group and folder are running state: an entry takes what was set last
// before it was added, so the order of the statements matters.
TRgb VillagerColour(int i) {
    // The order must match the villagers list in MorePictures, which looks colours up by position:
    // entry 0 goes with RED, entry 7 with PARAZITE and entry 13 with BROWNIE_GOOD.
    static const uint32_t c[] = {0xE23B3B, 0x4DBB3A, 0x3A7BE0, 0xF2C230, 0xA64CD0, 0x9A5E2E, 0x34D2D8,
                                 0x8C8F96, 0x3FA39A, 0xE9F1F8, 0x8A5A34, 0x5C4A7A, 0xA87448, 0xC89A5A};
    // The modulo wraps an index past the end, so 14 gives the first colour again. A negative index
    // would stay negative and read before the table, so callers must pass 0 or more.
    return Hex(c[i % 14]);
}

// A villager seen from 8 directions: frame f looks toward angle f * 45 degrees.
void Villager(cairo_t* cr, double w, double h, TRgb c, int f) {
    // Angle 0 points down the picture, towards the viewer, because y grows downwards in Cairo:
    // frame 0 gives (0, 0.6), frame 2 gives (1, 0) and frame 4 gives (0, -0.6). The factor 0.6
    // flattens the circle of directions. Frame 4, which looks straight away, passes 3 as the last
    // argument where the other frames pass 0.
    double a = f * M_PI / 4;
    double dx = std::sin(a), dy = std::cos(a) * 0.6;
    Creature(cr, w / 2, h * 0.55, w * 0.34, h * 0.34, c, dx, dy, f == 4 ? 3 : 0);
}

// A blobby coastline around (cx, cy).
void Coast(cairo_t* cr, double cx, double cy, double rx, double ry, int seed) {
    // Drops any path left by earlier drawing, which would otherwise be filled together with the
    // coast. The finished outline is left as the current path, and the caller fills or strokes it.
    cairo_new_path(cr);
    // The 61 points include both ends of the circle, so the last one falls on the first.
    for (int i = 0; i <= 60; ++i) {
        double a = i * 2 * M_PI / 60;
        // The waves go round a whole 3 and 5 times, so the outline meets itself without a step.
        // The factor stays between 0.89 and 1.11, which lets callers work out the room they need:
        // a radius of 0.42 * w reaches at most about 0.47 * w. The seed only shifts the waves, so
        // equal seeds give matching bumps at any size.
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
    // The width alone decides between houses and boulders: the 300 wide islands get houses and
    // trees, the 160 wide rocks picture gets boulders. Making a small island 200 or wider would
    // switch it over.
    bool rocks = w < 200;
    int seed = snow ? 2 : rocks ? 3 : 1;
    double cx = w / 2, cy = h * 0.52;
    cairo_save(cr);
    cairo_translate(cr, cx, cy + h * 0.04);
    // Squashes the round glow into an oval. For a 300x200 picture the factor is 86 / 150, so the
    // radius of 150 becomes 86 in height. The centre lies at 0.56 * h = 112, and 112 + 86 = 198
    // stays just above the bottom edge.
    cairo_scale(cr, 1, (h * 0.43) / (w * 0.5));  // the shallows fade out inside the picture
    Glow(cr, 0, 0, w * 0.5, Hex(0x9FE8E8), 0.7);
    cairo_restore(cr);
    // The layers go from the bottom up. The cliffs are painted first, 0.06 * h lower and slightly
    // larger than the beach, so that the beach covers all but a strip of them along the lower
    // side. Both use the same seed, which keeps their bumps in line.
    Coast(cr, cx, cy + h * 0.06, w * 0.42, h * 0.3, seed);
    // The final true keeps the path after the fill, so the stroke below can outline the same
    // shape.
    FillVertical(cr, cy - h * 0.2, cy + h * 0.4, Darker(ground, 0.1), Darker(ground, 0.45), 1, true);
    SetColor(cr, pal::DarkBrown);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    TRgb sand = snow ? Hex(0xDDE8F2) : Hex(0xF6DCA0);
    Coast(cr, cx, cy, w * 0.41, h * 0.27, seed);
    FillVertical(cr, cy - h * 0.27, cy + h * 0.27, Lighter(sand, 0.3), Darker(sand, 0.12), 1, true);
    SetColor(cr, Darker(ground, 0.35));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The next seed gives the middle a coastline of its own instead of a smaller copy of the
    // beach. No outline follows, so the fill need not keep the path.
    Coast(cr, cx, cy - h * 0.03, w * 0.31, h * 0.18, seed + 1);
    FillRadial(cr, cx - w * 0.1, cy - h * 0.12, w * 0.38, Lighter(top, 0.35), Darker(top, 0.12));
    if (rocks) {
        for (int i = 0; i < 3; ++i) {
            // The boulders stand at -0.17, 0 and 0.17 of the width from the centre. The middle one
            // sits 0.06 * h lower and has radius 0.10 * h instead of 0.12 * h. Being painted
            // second, it overlaps the left one and is overlapped by the right one wherever they
            // touch.
            double x = cx + (i - 1) * w * 0.17, y = cy - h * 0.02 + (i % 2) * h * 0.06, r = h * (0.12 - 0.02 * (i % 2));
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // The stretch applies to the path alone. Cairo keeps the path across the restore, so
            // the outline is then stroked with an unstretched pen and has the same thickness all
            // round.
            cairo_scale(cr, 1.25, 1);
            cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
            cairo_restore(cr);
            FillRadial(cr, x - r * 0.4, y - r * 0.5, r * 1.6, Hex(0xFFE8A0), Hex(0xC89030), 1, 1, true);
            SetColor(cr, pal::DarkBrown);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    } else {
        for (int i = 0; i < 2; ++i) {
            cairo_save(cr);
            // Moves the origin to the top left corner of the house's box. The left house ends at
            // the island's centre line, since -0.16 * h plus its height of 0.16 * h is 0, and the
            // right one ends 0.04 * h higher.
            cairo_translate(cr, cx + (i ? w * 0.04 : -w * 0.16), cy - h * (i ? 0.2 : 0.16));
            Building(cr, w * 0.12, h * 0.16, snow ? Hex(0xE8EEF4) : pal::Parchment, i ? pal::Teal : pal::Terracotta,
                     snow);
            cairo_restore(cr);
        }
        for (int i = 0; i < 6; ++i) {
            // The trees step across the island from -0.26 to 0.24 of its width, each pushed right
            // by a share of 0.03 that comes from its index and the island's seed. The picture
            // therefore comes out the same on every run.
            double x = cx + w * (-0.26 + 0.1 * i + 0.03 * Hash01(i, 1, seed));
            // Since 7 leaves remainder 1 when divided by 3, the rows repeat 0, 1, 2, which puts
            // the trees 0.02, 0.05 and 0.08 of the height below the centre. The line after this
            // moves the two middle trees down by another 0.06.
            double y = cy + h * (0.02 + 0.06 * ((i * 7) % 3) / 2.0);
            if (i == 2 || i == 3) y += h * 0.06;
            double r = w * 0.025;
            if (snow) {
                cairo_move_to(cr, x, y - r * 3.2);
                cairo_line_to(cr, x + r * 1.3, y);
                cairo_line_to(cr, x - r * 1.3, y);
                cairo_close_path(cr);
                FillVertical(cr, y - r * 3.2, y, Hex(0x5E9C7A), Hex(0x2E5E4A), 1, true);
                SetColor(cr, Hex(0x1E3E30));
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
                // The snow cap shares the tree's tip and ends 1.2 * r below it. The tree is about
                // 0.49 * r wide to each side there (1.2 / 3.2 * 1.3), so a half width of 0.5 * r
                // covers it from edge to edge.
                cairo_move_to(cr, x, y - r * 3.2);
                cairo_line_to(cr, x + r * 0.5, y - r * 2);
                cairo_line_to(cr, x - r * 0.5, y - r * 2);
                cairo_close_path(cr);
                SetColor(cr, pal::White);
                cairo_fill(cr);
            } else {
                cairo_rectangle(cr, x - r * 0.15, y - r, r * 0.3, r * 1.1);
                SetColor(cr, pal::Brown);
                cairo_fill(cr);
                cairo_arc(cr, x, y - r * 1.4, r, 0, 2 * M_PI);
                FillRadial(cr, x - r * 0.3, y - r * 1.7, r * 1.4, Hex(0xA8D45E), pal::Moss);
            }
        }
    }
    if (locked) {
        // The veil comes last so that it also darkens the houses and trees. Its centre lies
        // halfway between those of the cliffs and the beach, its radii are a little larger than
        // theirs, and the shared seed makes its edge follow their bumps.
        Coast(cr, cx, cy + h * 0.03, w * 0.43, h * 0.32, seed);
        SetColor(cr, Hex(0x202040), 0.45);
        cairo_fill(cr);
    }
}

// The hull is a unit circle stretched to an oval, 0.42 * w by 0.3 * h to each side. Everything
// after it is placed by fractions of the picture size, so the same code serves the 200x110 menu
// picture and the 240x130 village ones.
void Zeppelin(cairo_t* cr, double w, double h, bool crushed, double prop) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.38);
    // The tilt, about 14 degrees, must come before the scale: the circle is then stretched first
    // and turned afterwards, which gives a leaning oval and not a skewed one. The restore below
    // ends it, so only the hull leans.
    if (crushed) cairo_rotate(cr, 0.25);
    cairo_scale(cr, w * 0.42, h * 0.3);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    FillVertical(cr, 0, h * 0.7, Lighter(pal::Orange, 0.35), Darker(pal::Terracotta, 0.2), 1, true);
    SetColor(cr, pal::DarkBrown);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Three seams run down the hull. The outer two bulge away from the middle, and for i = 0 all
    // the points share one x, which makes a straight line. They are stroked together in one go.
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, w / 2 + i * w * 0.14, h * 0.1);
        cairo_curve_to(cr, w / 2 + i * w * 0.2, h * 0.3, w / 2 + i * w * 0.2, h * 0.5, w / 2 + i * w * 0.14, h * 0.66);
    }
    SetColor(cr, pal::DarkBrown, 0.4);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundRect(cr, w * 0.38, h * 0.72, w * 0.24, h * 0.16, 6);
    FillVertical(cr, h * 0.72, h * 0.88, pal::Honey, pal::Brown, 1, true);
    SetColor(cr, pal::DarkBrown);
    // No width is set here, so the cabin and its two ropes take the width of 2 left by the seams.
    // Changing that one changes these as well.
    cairo_stroke(cr);
    cairo_move_to(cr, w * 0.42, h * 0.64);
    cairo_line_to(cr, w * 0.4, h * 0.72);
    cairo_move_to(cr, w * 0.58, h * 0.64);
    cairo_line_to(cr, w * 0.6, h * 0.72);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, w * 0.07, h * 0.38);
    cairo_scale(cr, 0.25 + 0.75 * std::fabs(std::cos(prop)), 1);
    cairo_move_to(cr, 0, -h * 0.14);
    cairo_line_to(cr, 0, h * 0.14);
    cairo_restore(cr);
    SetColor(cr, pal::Ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// Pillars appear from left to right as stones grows: 1 shows the left one, 2 adds the taller
// middle one and 3 completes the row. A broken portal keeps its pillars but loses the glow on
// them.
void Portal(cairo_t* cr, double w, double h, int stones, bool broken) {
    for (int i = 0; i < 3; ++i) {
        double x = w * (0.2 + 0.3 * i);
        double hh = h * (i == 1 ? 0.8 : 0.6);
        if (i >= stones) continue;
        cairo_move_to(cr, x - w * 0.09, h - 4);
        cairo_line_to(cr, x - w * 0.06, h - 4 - hh);
        // The pillar narrows from 0.09 to 0.06 of the width on each side, and its right top corner
        // is 6 pixels higher, so the top slants. With h = 160 the middle pillar's top runs from y
        // = 28 to y = 22.
        cairo_line_to(cr, x + w * 0.06, h - 4 - hh - 6);
        cairo_line_to(cr, x + w * 0.09, h - 4);
        cairo_close_path(cr);
        FillVertical(cr, h - hh, h, Lighter(pal::Stone, 0.3), Darker(pal::Stone, 0.3), 1, true);
        SetColor(cr, pal::DarkBrown);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        if (!broken) Glow(cr, x, h - hh * 0.6, w * 0.06, Hex(0xB08AFF), 0.9);
    }
}

// MorePictures writes the same values out again for the boxes redrice.png, ello.png and
// brownie.png, and the first also for bon.png. Change both places together, or a character will
// have two colours.
const TRgb kRedrice = Hex(0xE0503A), kEllo = Hex(0xF2C230), kBrownie = Hex(0x8A5A34);

// A glowing orb of light with a bright core.
void Orb(cairo_t* cr, double x, double y, double r) {
    // The glow goes down first and reaches 2.4 times the radius, so the core sits on top of it.
    // The core's highlight is set up and to the left, as if lit from there.
    Glow(cr, x, y, r * 2.4, Hex(0xFFE0A0), 0.7);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    FillRadial(cr, x - r * 0.3, y - r * 0.3, r * 1.3, pal::White, Hex(0xFFD070));
}

// The story told on one comics page, drawn over its scenery.
void ComicStory(cairo_t* cr, double w, double h, int page) {
    // Creatures and boxes are placed against this line, so it has to agree with where Scenery puts
    // its ground.
    double g = h * 0.8;  // ground line of the scenery
    switch (page) {
        case 1:  // Home: the two friends in front of their house.
            cairo_save(cr);
            // The house is 0.42 * h tall and starts that far above the ground line, so it stands
            // on it: in a panel 260 high it runs from about 99 to 208.
            cairo_translate(cr, w * 0.06, g - h * 0.42);
            Building(cr, w * 0.3, h * 0.42, pal::Parchment, pal::Terracotta, false);
            cairo_restore(cr);
            Creature(cr, w * 0.55, g, h * 0.1, h * 0.1, kRedrice, 0.5, 0, 0);
            Creature(cr, w * 0.74, g, h * 0.1, h * 0.1, kEllo, -0.5, 0, 0);
            break;
        case 2:  // A falling star crosses the night.
            // The trail ends just short of the star's centre, and the star is painted after it, so
            // its core and glow hide the blunt end of the line.
            cairo_move_to(cr, w * 0.1, h * 0.1);
            cairo_line_to(cr, w * 0.62, h * 0.5);
            SetColor(cr, Hex(0xFFE0A0), 0.5);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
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
        case 6:  // The lights come down over the houses.
            // The lights spread from 0.1 to 0.88 of the width. Their sizes cycle through 0.025,
            // 0.04 and 0.055 of the height, and the drop of each one comes from its index, so the
            // scene does not change between runs.
            for (int i = 0; i < 7; ++i)
                Orb(cr, w * (0.1 + 0.13 * i), h * (0.18 + 0.16 * Hash01(i, 6, 3)), h * (0.025 + 0.015 * (i % 3)));
            break;
        case 7:  // The friends stack the boxes to reach the lights.
            // A pyramid of 3, 2 and 1 boxes, built from the ground up. Each row starts half a box
            // further right and rises by 0.92 of a box, so a row overlaps the one below it a
            // little. In a 360x260 panel a box is 39 wide and the top one lies at x = 219, y =
            // 100, under the light at x = 223.
            for (int r = 0; r < 3; ++r)
                for (int i = 0; i < 3 - r; ++i) {
                    double bs = h * 0.15;
                    cairo_save(cr);
                    cairo_translate(cr, w * 0.5 + (i + r * 0.5) * bs, g - (r + 1) * bs * 0.92);
                    JellyBox(cr, bs, bs, Hex(r == 0 ? 0x4DBB3A : r == 1 ? 0x3A7BE0 : 0xA64CD0), r == 2 ? 1 : 0);
                    cairo_restore(cr);
                }
            Orb(cr, w * 0.62, h * 0.16, h * 0.04);
            Creature(cr, w * 0.2, g, h * 0.09, h * 0.09, kRedrice, 0.6, -0.5, 0);
            Creature(cr, w * 0.36, g, h * 0.09, h * 0.09, kEllo, 0.6, -0.5, 0);
            break;
        case 9:  // The stone of light.
            Glow(cr, w * 0.5, h * 0.5, h * 0.4, Hex(0x9FF0D0), 0.7);
            Symbol(cr, "gem", w * 0.5, h * 0.5, h * 0.3, Hex(0x5FD0A8));
            Creature(cr, w * 0.22, g, h * 0.1, h * 0.1, kRedrice, 1, -0.6, 1);
            Creature(cr, w * 0.78, g, h * 0.1, h * 0.1, kEllo, -1, -0.6, 1);
            break;
        // This scene belongs to the large back picture of page 9. It has glows but no creatures.
        case 10:  // Deep space behind the planet.
            Glow(cr, w * 0.3, h * 0.35, h * 0.35, Hex(0x6A4AB0), 0.35);
            Glow(cr, w * 0.72, h * 0.62, h * 0.4, Hex(0x2E7A9A), 0.35);
            break;
        case 11:  // Celebration.
            for (int i = 0; i < 12; ++i) {
                double x = w * Hash01(i, 1, 11), y = h * 0.5 * Hash01(i, 2, 11);
                // Star leaves a path behind, and the colour and the fill below turn it into
                // confetti. The fixed number 11 keeps the scatter the same from run to run, and
                // the 0.5 keeps it in the upper half.
                Star(cr, x, y, h * 0.03, h * 0.012, 5, i * 0.3);
                SetColor(cr, i % 2 ? pal::Gold : pal::Rose, 0.9);
                cairo_fill(cr);
            }
            Creature(cr, w * 0.38, g - h * 0.08, h * 0.1, h * 0.1, kRedrice, 0.3, -0.5, 0);
            Creature(cr, w * 0.62, g - h * 0.04, h * 0.1, h * 0.1, kEllo, -0.3, -0.5, 0);
            break;
        // A page number without a scene of its own shows its bare scenery.
        default:
            break;
    }
}

void ComicPanel(cairo_t* cr, double w, double h, const std::string& kind, int seed, int page) {
    RoundRect(cr, 2, 2, w - 4, h - 4, 10);
    cairo_save(cr);
    // From here on the rounded panel shape cuts off the scenery and the story, so scenes may paint
    // past the edges, as the big glow on page 3 does. The preserving form leaves the panel outline
    // as the current path, and the call after it clears that so it cannot mix with the scenery's
    // first shape.
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    Scenery(cr, w, h, kind, seed);
    ComicStory(cr, w, h, page);
    cairo_restore(cr);
    SetColor(cr, pal::Ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

}  // namespace

// Entries are added section by section. Add returns a reference to the new entry, which is why
// flags such as midhandle and opaque are set right on the call. Lambdas that need a loop value
// capture a copy of it, because they run after this function has returned and its tables are gone.
std::vector<TPicture> MorePictures() {
    TPictureTable t;

    // ---- Swaying scenery for the polygon animations (power-of-two sides).
    t.group = "Init";
    t.folder = "data/img/polyanim";
    t.Add("IMAGE_POLY_PALM", "palm.png", 64, 128, [](cairo_t* cr, int, double w, double h) {
        cairo_move_to(cr, w / 2, h);
        cairo_curve_to(cr, w * 0.55, h * 0.7, w * 0.45, h * 0.4, w / 2, h * 0.25);
        SetColor(cr, pal::Brown);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        for (int i = 0; i < 6; ++i) {
            // The six fronds fan out from straight left (pi), over the top, to straight right (2 *
            // pi). The offsets are in pixels and made for a width of 64: the outermost tips end at
            // x = 1 and x = 63. The extra 10 in the end point's y makes the tips droop.
            double a = M_PI + i * M_PI / 5;
            cairo_move_to(cr, w / 2, h * 0.25);
            cairo_curve_to(cr, w / 2 + std::cos(a) * 20, h * 0.25 + std::sin(a) * 20 - 6, w / 2 + std::cos(a) * 30,
                           h * 0.25 + std::sin(a) * 24, w / 2 + std::cos(a) * 31, h * 0.25 + std::sin(a) * 26 + 10);
            SetColor(cr, pal::Moss);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
        }
    });
    t.Add("IMAGE_POLY_GRASS", "grass.png", 128, 64, [](cairo_t* cr, int, double w, double h) {
        for (int i = 0; i < 22; ++i) {
            // Dividing by 21 puts the first of the 22 blades at x = 4 and the last at x = 124, an
            // equal distance from both sides. The tips reach between 0.15 and 0.45 of the height
            // from the top, depending on the blade's index.
            double x = 4 + i * (w - 8) / 21;
            cairo_move_to(cr, x, h);
            cairo_curve_to(cr, x, h * 0.6, x + 6 * std::sin(i), h * 0.4, x + 8 * std::sin(i * 1.7),
                           h * (0.15 + 0.3 * Hash01(i, 1, 3)));
            SetColor(cr, Mix(pal::Leaf, pal::Moss, Hash01(i, 2, 3)));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    });
    t.Add("IMAGE_POLY_PINE", "pine.png", 64, 128, [](cairo_t* cr, int, double w, double h) {
        cairo_rectangle(cr, w / 2 - 4, h * 0.8, 8, h * 0.2);
        SetColor(cr, pal::Brown);
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i) {
            // The tiers start at 0.1, 0.35 and 0.6 of the height and are 0.35 tall, so each
            // overlaps the next by 0.1. They are painted from the top down, which lays the point
            // of a lower tier over the base of the one above. The last one ends at 0.95 and hides
            // the upper part of the trunk.
            double y = h * (0.1 + 0.25 * i);
            cairo_move_to(cr, w / 2, y);
            cairo_line_to(cr, w / 2 + w * (0.25 + 0.1 * i), y + h * 0.35);
            cairo_line_to(cr, w / 2 - w * (0.25 + 0.1 * i), y + h * 0.35);
            cairo_close_path(cr);
            FillVertical(cr, y, y + h * 0.35, Hex(0x5E9C7A), Hex(0x2E5E4A), 1, true);
            SetColor(cr, pal::Snow);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    });

    // ---- Shared front-end pictures used by several screens.
    t.folder = "data/img/gui";
    // The last argument is the button's state. Throughout this table 0 goes with the plain ids, 1
    // with those marked ON and 3 with those marked LOCKED.
    t.Round("IMAGE_GUI_ARROWL", "arrow_l.png", 48, 48, "left", pal::Orange, 0);
    t.Round("IMAGE_GUI_ARROWL_ON", "arrow_l_on.png", 48, 48, "left", pal::Orange, 1);
    t.Round("IMAGE_GUI_ARROWR", "arrow_r.png", 48, 48, "right", pal::Orange, 0);
    t.Round("IMAGE_GUI_ARROWR_ON", "arrow_r_on.png", 48, 48, "right", pal::Orange, 1);
    t.Round("IMAGE_GUI_Cross", "cross.png", 40, 40, "cross", pal::Terracotta, 0);
    t.Round("IMAGE_GUI_Cross_ON", "cross_on.png", 40, 40, "cross", pal::Terracotta, 1);
    t.BoardPic("IMAGE_GUI_TROPHY_ROOM", "trophy_room.png", 700, 500, "Trophies");
    t.Add("IMAGE_GUI_TROPHY_FRAME", "trophy_frame.png", 120, 120, [](cairo_t* cr, int, double w, double h) {
        RoundRect(cr, 4, 4, w - 8, h - 8, 14);
        FillRadial(cr, w / 2, h / 2, w * 0.6, pal::Cream, pal::Parchment, 1, 1, true);
        SetColor(cr, pal::Brown);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    });
    t.Add("IMAGE_GUI_TROPHY_BACK_01", "trophy_back_01.png", 120, 120,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, Hex(0xFFE9A0), 0.8); });
    t.Add("IMAGE_GUI_TROPHY_BACK_02", "trophy_back_02.png", 120, 120,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, Hex(0xA0D8FF), 0.8); });
    t.Button("IMAGE_GUI_BUTTON_BACK", "bt_back.png", 120, 44, "Back", pal::Teal);
    t.Add("IMAGE_COMPLETE_FRAME", "complete_frame.png", 500, 440, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "Level complete!");
        // The inset is 440 by 290 and ends at y = 360, which leaves a strip of 80 below it,
        // against 70 above for the title.
        Inset(cr, 30, 70, w - 60, h - 150, 12);
    });
    struct {
        const char* id;
        const char* file;
        const char* text;
    } labels[] = {{"IMAGE_SCORE", "label_score.png", "Score"},
                  {"IMAGE_COMBOS", "label_combos.png", "Combos"},
                  {"IMAGE_MAX_COMBO", "label_max_combo.png", "Max combo"},
                  {"IMAGE_ORBICS", "label_orbics.png", "Orbics"},
                  {"IMAGE_COINS", "label_coins.png", "Coins"},
                  {"IMAGE_TIME_BONUS", "label_time_bonus.png", "Time bonus"},
                  {"IMAGE_TOTAL_SCORE", "label_total_score.png", "Total score"},
                  {"IMAGE_NO", "label_no.png", "No"},
                  {"IMAGE_COMPLETED", "label_completed.png", "Completed!"},
                  {"IMAGE_GAMEOVER_TEXT_01", "gameover_text_01.png", "Out of time!"},
                  {"IMAGE_HURRY", "label_hurry.png", "Hurry up!"}};
    for (auto& l : labels) t.Label(l.id, l.file, 220, 40, l.text, pal::Honey);
    // midhandle has to be set on this same statement or on a reference that is still fresh: the
    // entries live in a vector, and adding another one may move them. WritePictures turns the flag
    // into a "midhandle" attribute.
    t.Add("IMAGE_STAR", "star.png", 64, 64, [](cairo_t* cr, int, double w, double h) {
        Glow(cr, w / 2, h / 2, w / 2, pal::Gold, 0.5);
        Symbol(cr, "star", w / 2, h / 2, w * 0.8, pal::Gold);
    }).midhandle = true;
    t.BoardPic("IMAGE_GAMEOVER", "gameover.png", 460, 300, "Game over");
    for (int i = 1; i <= 3; ++i)
        t.Label("IMAGE_SKIP" + std::to_string(i), "skip" + std::to_string(i) + ".png", 80, 30,
                std::to_string(i) + " left", pal::Cream);

    // ---- Main menu.
    t.group = "Menu";
    t.folder = "data/img/gui/main_menu";
    // The scenery fills the whole picture, and WritePictures hands the opaque flag to SavePng for
    // it.
    t.Add("IMAGE_MAINMENU_LAYER", "layer.png", 800, 600, [](cairo_t* cr, int, double w, double h) {
        Scenery(cr, w, h, "desert", 11);
    }).opaque = true;
    t.Add("IMAGE_MAINMENU_ROPE", "rope.png", 16, 256, [](cairo_t* cr, int, double w, double h) {
        cairo_rectangle(cr, 4, 0, w - 8, h);
        FillVertical(cr, 0, h, Hex(0xD8AA6A), Hex(0x9A6A3A));
        // There are 32 strands 8 pixels apart, which fills the height of 256 exactly. The last one
        // runs from 248 to 254. A different height needs a different count.
        for (int i = 0; i < 32; ++i) {
            cairo_move_to(cr, 4, i * 8);
            cairo_line_to(cr, w - 4, i * 8 + 6);
        }
        SetColor(cr, pal::DarkBrown, 0.6);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    });
    t.Add("IMAGE_MAINMENU_LIGHT", "light.png", 256, 256,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, Hex(0xFFE9A0), 0.8); }).midhandle =
        true;
    t.Add("IMAGE_MAINMENU_BON", "bon.png", 128, 128, [](cairo_t* cr, int, double w, double h) {
        Creature(cr, w / 2, h * 0.55, w * 0.34, h * 0.32, Hex(0xE0503A), 0.4, -0.2, 0);
    });
    t.Anim("IMAGE_MAINMENU_EYE", "eye.png", 64, 64, 8, 70, [](cairo_t* cr, int f, double w, double h) {
        // One blink over eight frames: the eye is fully open in frames 0 and 7 and narrowest in
        // frames 3 and 4, at about 0.22. Because the first and last frames are alike, the blink
        // can repeat without a jump.
        double open = std::fabs(std::cos(f * M_PI / 7));
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        // The floor of 0.08 is not reached with these eight frames. It guards against other frame
        // counts that would hit zero, since a scale of zero puts a Cairo context into an error
        // state.
        cairo_scale(cr, w * 0.4, h * 0.4 * std::max(0.08, open));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColor(cr, pal::White);
        cairo_fill_preserve(cr);
        SetColor(cr, pal::Ink);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // The pupil is left out when the lids are nearly shut, which here means frames 3 and 4. In
        // the other frames it shrinks along with the opening.
        if (open > 0.3) {
            cairo_arc(cr, w / 2, h / 2, w * 0.14 * open, 0, 2 * M_PI);
            SetColor(cr, pal::Ink);
            cairo_fill(cr);
        }
    });
    t.Add("IMAGE_MAINMENU_LOGO", "logo.png", 420, 180, [](cairo_t* cr, int, double w, double h) {
        // An oval glow that fades out inside the picture's edges.
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        // The factor is 180 / 420, so the glow's radius of about 206 becomes 88 in height and
        // stays within the 90 available above and below the centre.
        cairo_scale(cr, 1, h / w);
        Glow(cr, 0, 0, w * 0.49, Hex(0xFFE0A0), 0.6);
        cairo_restore(cr);
        Caption(cr, "Lumo", w / 2, h * 0.45, h * 0.62, pal::Honey, pal::DarkBrown, 8);
        Caption(cr, "the orbs of Fenwold", w / 2, h * 0.86, h * 0.14, pal::Cream, pal::DarkBrown, 3);
    });
    t.Add("IMAGE_MAINMENU_ZEPPELIN", "zeppelin.png", 200, 110,
          [](cairo_t* cr, int, double w, double h) { Zeppelin(cr, w, h, false, 0.3); });
    struct {
        const char* id;
        const char* file;
        const char* text;
        uint32_t c;
    } boards[] = {{"IMAGE_MAINMENU_BUTTON_START", "bt_start.png", "Play", 0x7DBF4A},
                  {"IMAGE_MAINMENU_BUTTON_OPTIONS", "bt_options.png", "Options", 0x2FA39A},
                  {"IMAGE_MAINMENU_BUTTON_SCORES", "bt_scores.png", "Scores", 0xF4B844},
                  {"IMAGE_MAINMENU_BUTTON_QUIT", "bt_quit.png", "Quit", 0xC7532E}};
    for (auto& b : boards) t.Button(b.id, b.file, 220, 64, b.text, Hex(b.c));
    t.BoardPic("IMAGE_MAINMENU_NAME_FRAME", "name_frame.png", 420, 200, "Your name");
    t.BoardPic("IMAGE_MAINMENU_USER_FRAME", "user_frame.png", 420, 400, "Players");
    t.Face("IMAGE_MAINMENU_BUTTON_NEW", "bt_new.png", 120, 44, "New", pal::Leaf, 0);
    t.Face("IMAGE_MAINMENU_BUTTON_DELETE", "bt_delete.png", 120, 44, "Delete", pal::Terracotta, 0);
    t.Round("IMAGE_MAINMENU_ARROW_UP", "arrow_up.png", 36, 36, "up", pal::Orange, 0);
    t.Round("IMAGE_MAINMENU_ARROW_DOWN", "arrow_down.png", 36, 36, "down", pal::Orange, 0);
    t.Add("IMAGE_MAINMENU_SELECTOR", "selector.png", 300, 32, [](cairo_t* cr, int, double w, double h) {
        RoundRect(cr, 1, 1, w - 2, h - 2, 10);
        SetColor(cr, pal::Honey, 0.55);
        // Preserving the path lets the frame be stroked on the same shape as the see-through fill.
        cairo_fill_preserve(cr);
        SetColor(cr, pal::Orange);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
    t.BoardPic("IMAGE_MAINMENU_MODE_FRAME", "mode_frame.png", 420, 320, "Choose a mode");
    t.Button("IMAGE_MAINMENU_BUTTON_NORMAL", "bt_normal.png", 200, 50, "Normal", pal::Orange);
    t.Button("IMAGE_MAINMENU_BUTTON_RELAXED", "bt_relaxed.png", 200, 50, "Relaxed", pal::Teal);
    t.Button("IMAGE_MAINMENU_BUTTON_LEVEL", "bt_level.png", 200, 50, "Level select", pal::Honey);

    // ---- Scores, level select, game over, credits.
    t.folder = "data/img/gui/menu";
    t.BoardPic("IMAGE_SCORES_FRAME", "scores_frame.png", 520, 460, "Best scores");
    t.Label("IMAGE_SCORES_Normal", "scores_normal.png", 200, 40, "Normal", pal::Orange);
    t.Label("IMAGE_SCORES_Relaxed", "scores_relaxed.png", 200, 40, "Relaxed", pal::Teal);
    t.Scene("IMAGE_LEVEL_BACK", "level_back.jpg", 800, 600, "credits2", 21);
    t.Add("IMAGE_LEVEL_FRAME", "level_frame.png", 360, 300, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
        // The picture well: dark, with a soft inner shadow at its rim.
        cairo_rectangle(cr, 20, 20, w - 40, h - 40);
        FillRadial(cr, w / 2, h / 2, w * 0.6, Hex(0x4A3424), pal::Ink);
        // The well has to be traced again, because the fill above was not told to keep its path.
        cairo_rectangle(cr, 20, 20, w - 40, h - 40);
        SetColor(cr, pal::DarkBrown);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    t.Add("IMAGE_LEVEL_LOCKED", "level_locked.png", 320, 240, [](cairo_t* cr, int, double w, double h) {
        // A misted-over slate with a padlock: the level behind is not open yet.
        cairo_rectangle(cr, 0, 0, w, h);
        FillRadial(cr, w / 2, h * 0.45, w * 0.7, Hex(0x5A5A78), Hex(0x2A2A40), 0.8, 0.9);
        // The stripes lean at 45 degrees, moving right by h while going down by h. They start at x
        // = -224 so that the first one still reaches the bottom left corner, ending at x = 16, and
        // they run on past the right edge.
        for (int i = -8; i < 16; ++i) {
            cairo_move_to(cr, i * 28, 0);
            cairo_line_to(cr, i * 28 + h, h);
        }
        SetColor(cr, pal::White, 0.05);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        double cx = w / 2, cy = h * 0.55, bw = h * 0.34, bh = h * 0.27;
        // The half circle from pi to 2 * pi goes over the top, since y grows downwards. The legs
        // run on below it, about 13 pixels past the top edge of the lock's body. The body is
        // painted afterwards and hides their ends, so no gap shows between the two.
        cairo_arc(cr, cx, cy - bh * 0.5, bw * 0.32, M_PI, 2 * M_PI);
        cairo_line_to(cr, cx + bw * 0.32, cy - bh * 0.3);
        cairo_move_to(cr, cx - bw * 0.32, cy - bh * 0.3);
        cairo_line_to(cr, cx - bw * 0.32, cy - bh * 0.5);
        SetColor(cr, Hex(0x3A3E44));
        cairo_set_line_width(cr, bw * 0.16);
        // The same shackle is stroked twice, first dark and wide at 0.16 * bw, then light at 0.09
        // * bw. With bw = 81.6 that leaves a dark rim of about 3 pixels on both sides.
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(0xC8CED6));
        cairo_set_line_width(cr, bw * 0.09);
        cairo_stroke(cr);
        Glow(cr, cx, cy, bw, pal::Gold, 0.25);
        RoundRect(cr, cx - bw / 2, cy - bh / 2, bw, bh, 8);
        FillVertical(cr, cy - bh / 2, cy + bh / 2, Lighter(pal::Gold, 0.35), Darker(pal::Gold, 0.35), 1, true);
        SetColor(cr, pal::DarkBrown);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy - bh * 0.05, bh * 0.11, 0, 2 * M_PI);
        cairo_move_to(cr, cx - bh * 0.05, cy);
        cairo_line_to(cr, cx - bh * 0.07, cy + bh * 0.28);
        cairo_line_to(cr, cx + bh * 0.07, cy + bh * 0.28);
        cairo_line_to(cr, cx + bh * 0.05, cy);
        SetColor(cr, pal::DarkBrown);
        cairo_fill(cr);
    });
    t.Add("IMAGE_LEVEL_BORDER", "level_border.png", 340, 260, [](cairo_t* cr, int, double w, double h) {
        // The inset of 3 is half the line width of 6, so the outer edge of the border touches the
        // picture's edge and is not cut off.
        RoundRect(cr, 3, 3, w - 6, h - 6, 12);
        SetColor(cr, pal::Gold);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    });
    t.Add("IMAGE_LEVEL_SELECTOR", "level_selector.png", 64, 64,
          [](cairo_t* cr, int, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, pal::Gold, 0.9); });
    t.Button("IMAGE_BUTTON_PLAY", "bt_play.png", 140, 48, "Play", pal::Leaf);
    t.Face("IMAGE_BUTTON_PLAY_LOCKED", "bt_play_locked.png", 140, 48, "Play", pal::Leaf, 3);
    t.Button("IMAGE_BUTTON_RANDOM", "bt_random.png", 140, 48, "Random", pal::Honey);
    t.Face("IMAGE_BUTTON_RANDOM_LOCKED", "bt_random_locked.png", 140, 48, "Random", pal::Honey, 3);
    t.Button("IMAGE_BUTTON_BACK", "bt_back.png", 140, 48, "Back", pal::Teal);
    t.Button("IMAGE_BUTTON_RETRY", "bt_retry.png", 140, 48, "Retry", pal::Orange);
    t.Button("IMAGE_BUTTON_SKIP", "bt_skip.png", 140, 48, "Skip", pal::Teal);
    t.Scene("IMAGE_CREDITS_BACK_01", "credits_back_01.jpg", 800, 600, "credits", 31);
    t.Scene("IMAGE_CREDITS_BACK_02", "credits_back_02.jpg", 800, 600, "credits2", 32);
    t.Add("IMAGE_CREDITS_TEXT", "credits_text.png", 400, 600, [](cairo_t* cr, int, double w, double h) {
        const char* lines[] = {"Lumo", "", "Made with love", "by the Lumo team", "", "Drawn in code",
                               "with Cairo", "", "Thank you", "for playing!"};
        // The count must match the number of strings above. The lines are 52 apart, so the tenth
        // is placed at y = 508 of 600, and the first is set larger, as a title.
        for (int i = 0; i < 10; ++i)
            Caption(cr, lines[i], w / 2, 40 + i * 52, i == 0 ? 44 : 26, i == 0 ? pal::Honey : pal::Cream,
                    pal::DarkBrown, 4);
    });

    // ---- Island map.
    t.group = "Map";
    t.folder = "data/img/gui/map";
    t.Scene("IMAGE_MAP_BACK", "map_back.jpg", 800, 600, "map", 41);
    t.Button("IMAGE_MAP_BT_CONTINUE", "bt_continue.png", 180, 50, "Continue", pal::Leaf);
    t.Button("IMAGE_MAP_BT_NEWGAME", "bt_newgame.png", 180, 50, "New game", pal::Honey);
    t.Button("IMAGE_MAP_BT_MAINMENU", "bt_mainmenu.png", 180, 50, "Main menu", pal::Terracotta);
    // The last two flags are snow and locked. The second island comes in two pictures that differ
    // in the locked flag alone, so they can be swapped in place without the coast moving.
    t.Add("IMAGE_MAP_ISLAND1", "island1.png", 300, 200,
          [](cairo_t* cr, int, double w, double h) { Island(cr, w, h, Hex(0xD8A060), Hex(0xF2C46D), false, false); });
    t.Add("IMAGE_MAP_ISLAND2", "island2.png", 300, 200,
          [](cairo_t* cr, int, double w, double h) { Island(cr, w, h, Hex(0x9AB0C8), pal::Snow, true, true); });
    t.Add("IMAGE_MAP_ISLAND2_OPEN", "island2_open.png", 300, 200,
          [](cairo_t* cr, int, double w, double h) { Island(cr, w, h, Hex(0x9AB0C8), pal::Snow, true, false); });
    // At 160 wide this falls under Island's limit of 200, so it gets boulders in place of houses
    // and trees.
    t.Add("IMAGE_MAP_YELLOWROCKS", "yellowrocks.png", 160, 100,
          [](cairo_t* cr, int, double w, double h) { Island(cr, w, h, Hex(0xE0B050), Hex(0xF4D080), false, false); });
    t.Add("IMAGE_MAP_SNOWBALL", "snowball.png", 120, 120,
          [](cairo_t* cr, int, double w, double h) { Creature(cr, w / 2, h / 2, w * 0.38, h * 0.38, pal::Snow, 0, 0, 0); });
    t.Anim("IMAGE_MAP_SCROLL", "scroll.png", 256, 128, 6, 80, [](cairo_t* cr, int f, double w, double h) {
        // Counting from 1 keeps the scroll a little open in the first frame. The sheet grows from
        // about 68 pixels in frame 0 to about 218 in frame 5, where the outer edges of the rods
        // lie at roughly x = 11 and x = 245 of 256.
        double open = (f + 1) / 6.0;
        double pw = w * 0.15 + (w * 0.7) * open;  // the rods stay inside the frame
        RoundRect(cr, (w - pw) / 2, h * 0.15, pw, h * 0.7, 10);
        FillVertical(cr, 0, h, pal::Cream, pal::Parchment, 1, true);
        SetColor(cr, pal::Brown);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        for (int s = -1; s <= 1; s += 2) {
            RoundRect(cr, w / 2 + s * pw / 2 - 8, h * 0.08, 16, h * 0.84, 8);
            FillVertical(cr, 0, h, Hex(0xC8945A), pal::Brown, 1, true);
            SetColor(cr, pal::DarkBrown);
            // The rods reuse the line width of 2.5 set for the sheet above.
            cairo_stroke(cr);
        }
    });
    t.Scene("IMAGE_MAP_BACK_ISLAND1", "back_island1.jpg", 800, 600, "desert", 42);
    t.Scene("IMAGE_MAP_BACK_ISLAND2", "back_island2.jpg", 800, 600, "snow", 43);

    // ---- The desert village.
    t.group = "Village";
    t.folder = "data/img/villages/desert";
    t.Scene("IMAGE_VILLAGE_BACK", "village_back.jpg", 1600, 600, "desert", 51);
    t.folder = "data/img/villages";
    // The number in the name is also the count of standing pillars, so picture 3 shows the whole
    // portal. The broken one below has two pillars and no glow.
    for (int i = 1; i <= 3; ++i)
        t.Add("IMAGE_PORTAL_STONE_0" + std::to_string(i), "portal_stone_0" + std::to_string(i) + ".png", 200, 160,
              [i](cairo_t* cr, int, double w, double h) { Portal(cr, w, h, i, false); });
    t.Add("IMAGE_PORTAL_BROKEN", "portal_broken.png", 200, 160,
          [](cairo_t* cr, int, double w, double h) { Portal(cr, w, h, 2, true); });
    t.Add("IMAGE_RENT", "rent.png", 96, 64, [](cairo_t* cr, int, double w, double h) {
        Symbol(cr, "coin", w * 0.3, h / 2, h * 0.7, pal::Gold);
        Caption(cr, "+", w * 0.7, h / 2, h * 0.6, pal::Leaf, pal::DarkBrown, 3);
    });
    t.Anim("IMAGE_BROWNIE_TRANSFORM", "brownie_transform.png", 128, 128, 10, 100,
           [](cairo_t* cr, int f, double w, double h) {
               // Dividing by 9.0 makes frame 0 the pure first colour and frame 9 the pure second
               // one. These are the colours VillagerColour holds for BROWNIE_FULL and
               // BROWNIE_GOOD, so the change starts and ends on the matching villagers. The gold
               // glow grows at the same pace, and the creature's last argument switches from 2 to
               // 0 at frame 5.
               TRgb c = Mix(Hex(0x8A5A34), Hex(0xC89A5A), f / 9.0);
               Glow(cr, w / 2, h / 2, w / 2 * (f / 9.0), pal::Gold, 0.8);
               Creature(cr, w / 2, h * 0.55, w * 0.34, h * 0.34, c, 0, 0, f < 5 ? 2 : 0);
           });
    t.Label("IMAGE_SKIP", "skip.png", 160, 44, "Skip", pal::Cream);
    t.Add("IMAGE_GUI_BUILD_PROGRESS_BACK", "build_progress_back.png", 100, 14,
          [](cairo_t* cr, int, double w, double h) { Inset(cr, 1, 1, w - 2, h - 2, 6); });
    t.Add("IMAGE_GUI_BUILD_PROGRESS_FRONT", "build_progress_front.png", 100, 14, [](cairo_t* cr, int, double w, double h) {
        RoundRect(cr, 1, 1, w - 2, h - 2, 6);
        FillVertical(cr, 0, h, Lighter(pal::Leaf, 0.4), pal::Moss);
    });
    // Makes four pictures from one drawing: with and without snow, each with and without an ember.
    // The pictures with the suffix "2" are the ones without fire.
    for (int snow = 0; snow < 2; ++snow) {
        for (int k = 0; k < 2; ++k) {
            std::string id = std::string(snow ? "IMAGE_SNOW_FIRE_PLACE" : "IMAGE_FIRE_PLACE") + (k ? "2" : "");
            std::string file = std::string(snow ? "snow_fire_place" : "fire_place") + (k ? "2" : "") + ".png";
            t.Add(id, file, 96, 64, [snow, k](cairo_t* cr, int, double w, double h) {
                for (int i = 0; i < 7; ++i) {
                    // The angles run from 0 to pi, where the sine is not negative, so the seven
                    // stones form the lower half of a flat ring and the side away from the viewer
                    // stays open.
                    double a = i * M_PI / 6;
                    cairo_arc(cr, w / 2 + std::cos(a) * w * 0.35, h * 0.7 + std::sin(a) * h * 0.1 - 4, 7, 0, 2 * M_PI);
                    SetColor(cr, snow ? Hex(0xA8B4C4) : pal::Stone);
                    cairo_fill_preserve(cr);
                    SetColor(cr, pal::DarkBrown);
                    cairo_set_line_width(cr, 1.5);
                    cairo_stroke(cr);
                }
                // The sign mirrors the second log, so the two cross over the middle.
                for (int s = -1; s <= 1; s += 2) {
                    cairo_move_to(cr, w / 2 - 18 * s, h * 0.72);
                    cairo_line_to(cr, w / 2 + 14 * s, h * 0.5);
                }
                SetColor(cr, pal::Brown);
                cairo_set_line_width(cr, 5);
                cairo_stroke(cr);
                if (k == 0) {
                    cairo_arc(cr, w / 2, h * 0.62, 8, 0, 2 * M_PI);
                    SetColor(cr, Hex(0xFF9A3A), 0.8);
                    cairo_fill(cr);
                }
            });
        }
    }
    t.Add("IMAGE_GUI_SCROLL_TOP", "scroll_top.png", 300, 40, [](cairo_t* cr, int, double w, double h) {
        // A rolled-up parchment end on a wooden rod with round knobs.
        RoundRect(cr, 14, 6, w - 28, h - 12, (h - 12) / 2);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 6, 0, h - 6);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.78, 0.66, 0.45);
        // The brightest stop sits at 35 percent, above the middle, with darker ones at both ends,
        // which makes the flat shape look like a roll lit from above.
        cairo_pattern_add_color_stop_rgb(p, 0.35, 1.0, 0.96, 0.86);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.7, 0.55, 0.35);
        FillWith(cr, p, true);
        SetColor(cr, pal::DarkBrown);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_move_to(cr, 20, h / 2 + 3);
        cairo_line_to(cr, w - 20, h / 2 + 3);
        SetColor(cr, pal::Brown, 0.35);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // The knobs cover x = 2 to 18 and the same span on the right. The roll begins at 14, so
        // the knobs, painted last, cover its ends.
        for (double kx : {10.0, w - 10.0}) {
            cairo_arc(cr, kx, h / 2, 8, 0, 2 * M_PI);
            FillRadial(cr, kx - 2.5, h / 2 - 2.5, 11, Lighter(pal::Brown, 0.45), pal::DarkBrown, 1, 1, true);
            SetColor(cr, pal::Ink);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    });
    // Copies the scroll top just added, drawing function and size included, so this must follow it
    // directly. Passing an element of the vector to its own push_back is allowed even if the
    // storage has to grow. The next lines rename the copy, and since it does not go through Add,
    // its path has to be put together with the folder by hand.
    t.list.push_back(t.list.back());
    t.list.back().id = "IMAGE_GUI_SCROLL_BOTTOM";
    t.list.back().path = t.folder + "/scroll_bottom.png";
    t.Anim("IMAGE_GUI_ARROW", "tutorial_arrow.png", 64, 64, 6, 80, [](cairo_t* cr, int f, double w, double h) {
        // The six frames step through a full sine wave at 60 degrees each: 0, 5.2, 5.2, 0, -5.2,
        // -5.2 pixels. A seventh would equal the first, so the motion loops smoothly.
        double bob = std::sin(f * M_PI / 3) * 6;
        Symbol(cr, "down", w / 2, h / 2 + bob, w * 0.7, pal::Honey);
    });
    t.Add("IMAGE_GUI_CIRCLE", "tutorial_circle.png", 128, 128, [](cairo_t* cr, int, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w * 0.42, 0, 2 * M_PI);
        SetColor(cr, pal::Honey, 0.9);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }).midhandle = true;
    t.Add("IMAGE_ZEPPELIN", "zeppelin.png", 240, 130,
          [](cairo_t* cr, int, double w, double h) { Zeppelin(cr, w, h, false, 0); });
    t.Add("IMAGE_ZEPPELIN_01", "zeppelin_01.png", 240, 130,
          [](cairo_t* cr, int, double w, double h) { Zeppelin(cr, w, h, false, 0.6); });
    t.Add("IMAGE_ZEPPELIN_02", "zeppelin_02.png", 240, 130,
          [](cairo_t* cr, int, double w, double h) { Zeppelin(cr, w, h, false, 1.2); });
    t.Add("IMAGE_ZEPPELIN_CRUSHED", "zeppelin_crushed.png", 240, 130,
          [](cairo_t* cr, int, double w, double h) { Zeppelin(cr, w, h, true, 0); });
    t.Add("IMAGE_ZEPPELIN_SHADOW", "zeppelin_shadow.png", 240, 60, [](cairo_t* cr, int, double w, double h) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        // The same factor of 0.42 as the hull in Zeppelin: at 240 wide, the shadow is as long as
        // the untilted airship in the village pictures. Change the two together.
        cairo_scale(cr, w * 0.42, h * 0.3);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColor(cr, {0, 0, 0}, 0.3);
        cairo_fill(cr);
    });

    // Village panel and build dialog.
    t.folder = "data/img/gui/village";
    t.Add("IMAGE_GUI_VILLAGE_PANEL", "village_panel.png", 108, 600, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "");
        // The box spans y = 16 to 80, and the star at 36 and the coin at 62 mark its two lines.
        // The icons are painted after the box, or it would cover them.
        Inset(cr, 14, 16, w - 28, 64, 10);
        Symbol(cr, "star", 22, 36, 14, pal::Gold);
        Symbol(cr, "coin", 22, 62, 14, pal::Gold);
    });
    struct {
        const char* id;
        const char* file;
        const char* sym;
        uint32_t c;
        int state;
    } panelButtons[] = {{"IMAGE_GUI_BT_BUILD_", "bt_build.png", "hammer", 0x7DBF4A, 0},
                        {"IMAGE_GUI_BT_BUILD_ON_", "bt_build_on.png", "hammer", 0x7DBF4A, 1},
                        {"IMAGE_GUI_BT_BUILD_LOCKED_", "bt_build_locked.png", "hammer", 0x7DBF4A, 3},
                        {"IMAGE_GUI_BT_TROPHY", "bt_trophy.png", "trophy", 0xF4B844, 0},
                        {"IMAGE_GUI_BT_TROPHY_ON", "bt_trophy_on.png", "trophy", 0xF4B844, 1},
                        {"IMAGE_GUI_BT_TROPHY_LOCKED", "bt_trophy_locked.png", "trophy", 0xF4B844, 3},
                        {"IMAGE_GUI_BT_MENU", "bt_menu.png", "menu", 0x2FA39A, 0},
                        {"IMAGE_GUI_BT_MENU_ON", "bt_menu_on.png", "menu", 0x2FA39A, 1},
                        {"IMAGE_GUI_BT_PLAY", "bt_play.png", "play", 0xEB7D2F, 0},
                        {"IMAGE_GUI_BT_PLAY_ON", "bt_play_on.png", "play", 0xEB7D2F, 1},
                        {"IMAGE_GUI_BT_PLAY_LOCKED", "bt_play_locked.png", "play", 0xEB7D2F, 3},
                        {"IMAGE_GUI_Bt_Back", "bt_back.png", "back", 0x2FA39A, 0},
                        {"IMAGE_GUI_Bt_Back_ON", "bt_back_on.png", "back", 0x2FA39A, 1}};
    for (auto& b : panelButtons) {
        // The lambda takes copies of these locals. Capturing b by reference would leave it
        // pointing into a table that no longer exists when the picture is painted.
        std::string sym = b.sym;
        TRgb c = Hex(b.c);
        int st = b.state;
        t.Add(b.id, b.file, 46, 46, [sym, c, st](cairo_t* cr, int, double w, double h) {
            RoundButton(cr, w, h, sym, c, st);
        });
    }
    t.Anim("IMAGE_GUI_SCROLL_LEFT", "scroll_left.png", 40, 80, 3, 100, [](cairo_t* cr, int f, double w, double h) {
        // The frame number doubles as the button state, so the three frames are the three looks of
        // one button and not steps of a motion.
        ButtonFace(cr, w, h, "", pal::Orange, f);
        Symbol(cr, "left", w / 2, h / 2, w * 0.7, pal::Cream);
    });
    t.Anim("IMAGE_GUI_SCROLL_RIGHT", "scroll_right.png", 40, 80, 3, 100, [](cairo_t* cr, int f, double w, double h) {
        ButtonFace(cr, w, h, "", pal::Orange, f);
        Symbol(cr, "right", w / 2, h / 2, w * 0.7, pal::Cream);
    });
    t.Add("IMAGE_GUI_COINS", "coins.png", 40, 40,
          [](cairo_t* cr, int, double w, double h) { Symbol(cr, "coin", w / 2, h / 2, w * 0.9, pal::Gold); });
    t.Add("IMAGE_GUI_FORM_BUILD", "form_build.png", 420, 320, [](cairo_t* cr, int, double w, double h) {
        Board(cr, w, h, "Build");
        // The window is 200 by 170 and centred across the form, (420 - 200) / 2 = 110. The
        // building pictures below are 180 by 150, so one fits inside with 10 to spare on every
        // side.
        Inset(cr, 110, 60, 200, 170, 12);
    });
    struct {
        const char* id;
        const char* file;
        uint32_t wall, roof;
        bool snow;
    } houses[] = {{"IMAGE_GUI_U01", "u01.png", 0xF2D49A, 0xC7532E, false},
                  {"IMAGE_GUI_U02", "u02.png", 0xE8C080, 0x9A5E2E, false},
                  {"IMAGE_GUI_U03", "u03.png", 0xF4E0B0, 0x2FA39A, false},
                  {"IMAGE_GUI_U04", "u04.png", 0xEAC890, 0xEB7D2F, false},
                  {"IMAGE_GUI_U05", "u05.png", 0xD8B880, 0x7DBF4A, false},
                  {"IMAGE_GUI_U06", "u06.png", 0xF0D8A8, 0xA64CD0, false},
                  {"IMAGE_GUI_U07", "u07.png", 0xE0C898, 0x3A7BE0, false},
                  {"IMAGE_GUI_SNOW_U1", "snow_u1.png", 0xD8E4EE, 0x7A5A8E, true},
                  {"IMAGE_GUI_SNOW_U2", "snow_u2.png", 0xE0E8F0, 0x3A7BE0, true},
                  {"IMAGE_GUI_SNOW_U3", "snow_u3.png", 0xC8D8E8, 0xC7532E, true},
                  {"IMAGE_GUI_MARKET", "market.png", 0xF2D49A, 0xF4B844, false},
                  {"IMAGE_GUI_SCHOOL", "school.png", 0xF0E0C0, 0x3A7BE0, false},
                  {"IMAGE_GUI_TAVERN", "tavern.png", 0xD8A870, 0x93562C, false},
                  {"IMAGE_GUI_TELESCOPE", "telescope.png", 0xE8D8C0, 0x5C4A7A, false}};
    for (auto& hs : houses) {
        TRgb wall = Hex(hs.wall), roof = Hex(hs.roof);
        bool snow = hs.snow;
        t.Add(hs.id, hs.file, 180, 150,
              [wall, roof, snow](cairo_t* cr, int, double w, double h) { Building(cr, w, h, wall, roof, snow); });
    }
    t.Add("IMAGE_GUI_SQUARE", "square.png", 180, 150, [](cairo_t* cr, int, double w, double h) {
        // The village square: paving stones around a little well.
        double y0 = h * 0.55, ph = h * 0.35;
        // The square's outline is traced twice: here to be filled and stroked, and again below as
        // the clip for the paving stones.
        RoundRect(cr, 10, y0, w - 20, ph, 12);
        FillVertical(cr, y0, y0 + ph, Hex(0xE8D0A0), Hex(0xC8A870), 1, true);
        SetColor(cr, pal::DarkBrown);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_save(cr);
        RoundRect(cr, 10, y0, w - 20, ph, 12);
        cairo_clip(cr);
        for (int r = 0; r < 4; ++r)
            for (int i = 0; i < 9; ++i) {
                // Odd rows are shifted by half a stone, as in brickwork. The last stone of those
                // rows starts at x = 182, beyond the 180 wide picture, and the stones near the rim
                // stick out as well, so the clip is what gives the paving its edge.
                double sx = 12 + i * 20 + (r % 2) * 10, sy = y0 + 2 + r * ph / 4;
                RoundRect(cr, sx, sy, 17, ph / 4 - 3, 4);
                SetColor(cr, Mix(Hex(0xF2DEB4), Hex(0xC8A070), Hash01(i, r, 9) * 0.8));
                cairo_fill(cr);
            }
        // Ends the clip before the well is painted, so that the well is not bound to the paving's
        // shape.
        cairo_restore(cr);
        double cx = w / 2, cy = y0 + ph * 0.45;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Flattens the circle to show the well's rim at a slant, about 25 wide and 11 high to each
        // side. The water below is a smaller and flatter oval, lifted by 1 pixel.
        cairo_scale(cr, 1, 0.45);
        cairo_arc(cr, 0, 0, w * 0.14, 0, 2 * M_PI);
        cairo_restore(cr);
        FillVertical(cr, cy - 10, cy + 10, Hex(0xB8ACA0), Hex(0x7A6E62), 1, true);
        SetColor(cr, pal::DarkBrown);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy - 1);
        cairo_scale(cr, 1, 0.4);
        cairo_arc(cr, 0, 0, w * 0.09, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColor(cr, pal::DeepSky);
        cairo_fill(cr);
    });
    t.Face("IMAGE_GUI_Bt_Build", "bt_build_wide.png", 140, 44, "Build", pal::Leaf, 0);
    t.Face("IMAGE_GUI_Bt_Build_ON", "bt_build_wide_on.png", 140, 44, "Build", pal::Leaf, 1);
    t.Face("IMAGE_GUI_BT_BUILD_LOCKED", "bt_build_wide_locked.png", 140, 44, "Build", pal::Leaf, 3);
    t.Face("IMAGE_GUI_BT_BUILD_FUNDS", "bt_build_wide_funds.png", 140, 44, "No coins", pal::Terracotta, 3);
    // The badges start at "x2", so a count of one has no picture. The number is captured by value
    // for each of the eight.
    for (int n = 2; n <= 9; ++n)
        t.Add("IMAGE_GUI_N" + std::to_string(n), "n" + std::to_string(n) + ".png", 40, 40,
              [n](cairo_t* cr, int, double w, double h) {
                  cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * M_PI);
                  FillRadial(cr, w * 0.4, h * 0.4, w * 0.6, Lighter(pal::Rose, 0.3), Darker(pal::Rose, 0.2), 1, 1,
                             true);
                  SetColor(cr, pal::DarkBrown);
                  cairo_set_line_width(cr, 2);
                  cairo_stroke(cr);
                  Caption(cr, "x" + std::to_string(n), w / 2, h / 2, h * 0.5, pal::Cream, pal::DarkBrown, 2.5);
              });

    // Villagers (8 directions) and their thought bubbles (6 frames).
    t.folder = "data/img/villagers";
    const char* villagers[] = {"RED",    "GREEN", "BLUE",  "YELLOW",       "PURPLE", "BROWN",       "SKY",
                               "PARAZITE", "ORBUS", "YETI", "BROWNIE_FULL", "ELITE",  "BROWNIE", "BROWNIE_GOOD"};
    // The position in the list picks the colour, so a new villager needs its colour at the same
    // place in VillagerColour. The first seven, the plain colours, get the longer id with
    // CREATURE_ in it.
    for (int i = 0; i < 14; ++i) {
        std::string name = villagers[i];
        std::string id = i < 7 ? "IMAGE_VILLAGE_CREATURE_" + name : "IMAGE_VILLAGE_" + name;
        std::string file = Lower(name);
        TRgb c = VillagerColour(i);
        // The eight frames are viewing directions, not steps of a motion. The speed of -1 fits
        // that: WritePictures leaves out the animspeed attribute when the value is negative.
        t.Anim(id, "villager_" + file + ".png", 48, 48, 8, -1,
               [c](cairo_t* cr, int f, double w, double h) { Villager(cr, w, h, c, f); }).midhandle = true;
    }
    struct {
        const char* id;
        const char* sym;
        uint32_t c;
    } moods[] = {{"IMAGE_EM_HAPPY", "smile", 0xF7CB3A}, {"IMAGE_EM_HOME", "house", 0xEB7D2F},
                 {"IMAGE_EM_QUEST", "question", 0x2FA39A}, {"IMAGE_EM_TAVERN", "mug", 0xF4B844},
                 {"IMAGE_EM_TREES", "tree", 0x7DBF4A}, {"IMAGE_EM_UNHAPPY", "frown", 0x8CD2F0},
                 {"IMAGE_EM_MARKET", "coin", 0xF7CB3A}, {"IMAGE_EM_SCHOOL", "book", 0x3C8DC9},
                 {"IMAGE_EM_TELESCOPE", "telescope", 0x9B59B6}, {"IMAGE_EM_MAGIC", "star", 0xA64CD0},
                 {"IMAGE_EM_SLEEP", "moon", 0xF3DDA8}};
    for (auto& m : moods) {
        // Cuts off "IMAGE_EM_", which is 9 letters long, so IMAGE_EM_HAPPY becomes em_happy.png.
        // An id with another prefix would give a wrong file name.
        std::string sym = m.sym, file = Lower(std::string(m.id).substr(9));
        TRgb c = Hex(m.c);
        t.Anim(m.id, "em_" + file + ".png", 48, 48, 6, 120, [sym, c](cairo_t* cr, int f, double w, double h) {
            // The bubble pops up: the sizes are 0.4, 0.55, 0.7 and 0.85, then full size for frames
            // 4 and 5, where the cap stops 1.15 from outgrowing the picture.
            double k = std::min(1.0, 0.4 + f * 0.15);
            cairo_save(cr);
            // Moving to the bottom centre, scaling and moving back keeps that point fixed, so the
            // bubble grows upwards from its foot.
            cairo_translate(cr, w / 2, h);
            cairo_scale(cr, k, k);
            cairo_translate(cr, -w / 2, -h);
            Bubble(cr, w, h, true);
            Symbol(cr, sym, w / 2, h * 0.4, w * 0.5, c);
            cairo_restore(cr);
        }).midhandle = true;
    }

    // ---- The snow village.
    t.group = "Village2";
    t.folder = "data/img/villages/snow";
    // Three pieces of one panorama, drawn at village x 191, 849 and 1733: cut
    // from a single wide scene so that the hills run on and there is one sun.
    struct {
        const char* id;
        const char* file;
        int offset;
    } snowPieces[] = {{"IMAGE_SNOW_BACK_LEFT", "snow_back_left.jpg", 0},
                      {"IMAGE_SNOW_BACK_MIDDLE", "snow_back_middle.jpg", 849 - 191},
                      {"IMAGE_SNOW_BACK_RIGHT", "snow_back_right.jpg", 1733 - 191}};
    for (auto& piece : snowPieces) {
        int offset = piece.offset;
        t.Add(piece.id, piece.file, 800, 600, [offset](cairo_t* cr, int, double, double h) {
            // Each piece paints the whole scene, 1733 - 191 + 800 = 2342 wide, shifted left by its
            // own offset, and the canvas cuts out 800 of it. The scene's width and the seed 61
            // must be the same for all three, or the hills would not line up.
            cairo_translate(cr, -offset, 0);
            Scenery(cr, 1733 - 191 + 800, h, "snow", 61);
        }).opaque = true;
    }
    t.Add("IMAGE_SNOW_BRIDGE", "snow_bridge.png", 300, 80, [](cairo_t* cr, int, double w, double h) {
        for (int i = 0; i < 12; ++i) {
            // The planks are 292 / 12 = 24.3 apart and 3 narrower than that, which leaves small
            // gaps between them. The division is done in floating point, so the row ends evenly at
            // both sides.
            RoundRect(cr, 4 + i * (w - 8) / 12, h * 0.4, (w - 8) / 12 - 3, h * 0.3, 3);
            FillVertical(cr, h * 0.4, h * 0.7, Hex(0xC8945A), pal::Brown, 1, true);
            SetColor(cr, pal::DarkBrown);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, 0, h * 0.35);
        // The snowy rope sags: its ends are at 0.35 of the height, and its middle comes down to
        // about 0.46, over the upper part of the planks.
        cairo_curve_to(cr, w * 0.3, h * 0.5, w * 0.7, h * 0.5, w, h * 0.35);
        SetColor(cr, pal::Snow);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    });
    for (int k = 0; k < 3; ++k) {
        const char* ids[] = {"IMAGE_SNOW_GATE_OPENED", "IMAGE_SNOW_GATE_CLOSED", "IMAGE_SNOW_GATE_BROKEN"};
        const char* files[] = {"gate_opened.png", "gate_closed.png", "gate_broken.png"};
        t.Add(ids[k], files[k], 200, 200, [k](cairo_t* cr, int, double w, double h) {
            for (int s = 0; s < 2; ++s) {
                // The pillars fill x = 4 to 44 and 156 to 196, both ending at y = 196. The doorway
                // between them is therefore 112 wide, a measure the closed door below relies on.
                RoundRect(cr, s ? w - 44 : 4, h * 0.1, 40, h * 0.88, 8);
                FillVertical(cr, 0, h, Lighter(pal::Stone, 0.3), Darker(pal::Stone, 0.3), 1, true);
                SetColor(cr, pal::DarkBrown);
                cairo_set_line_width(cr, 2.5);
                cairo_stroke(cr);
            }
            // Stone courses on the pillars.
            for (int s = 0; s < 2; ++s)
                for (int r = 1; r < 6; ++r) {
                    // Five lines split the pillar's height of 176 into six equal courses, starting
                    // from its top at y = 20.
                    double x = s ? w - 44 : 4, y = h * 0.1 + r * h * 0.88 / 6;
                    cairo_move_to(cr, x + 3, y);
                    cairo_line_to(cr, x + 37, y);
                }
            SetColor(cr, pal::DarkBrown, 0.35);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            auto door = [&](double x, double y, double dw, double dh) {
                // Upright boards with two iron bands.
                cairo_save(cr);
                // Starting at the top right corner and turning by a quarter makes the boards'
                // length run down and their stacking run left, so they stand upright and fill
                // exactly x to x + dw. This is why the length dh is passed to Planks as the width.
                cairo_translate(cr, x + dw, y);
                cairo_rotate(cr, M_PI / 2);
                Planks(cr, 0, 0, dh, dw, 4, Hex(0xB07840), 5, false);
                cairo_restore(cr);
                for (double by : {y + dh * 0.22, y + dh * 0.72}) {
                    cairo_rectangle(cr, x + 1, by, dw - 2, 8);
                    FillVertical(cr, by, by + 8, Hex(0x9AA2AC), Hex(0x4A525C));
                    for (double rx : {x + 8, x + dw - 8}) {
                        cairo_arc(cr, rx, by + 4, 2, 0, 2 * M_PI);
                        SetColor(cr, Hex(0xE8ECF0));
                        cairo_fill(cr);
                    }
                }
            };
            // The closed door takes the 112 between the pillars and ends at 0.2 + 0.78 = 0.98 of
            // the height, level with their feet. For k = 0 no door is painted at all, which is the
            // open gate.
            if (k == 1) {
                door(44, h * 0.2, w - 88, h * 0.78);
            } else if (k == 2) {
                // One wing hangs torn at an angle; splinters lie by the post.
                cairo_save(cr);
                // Puts the origin at the foot of the left pillar's inner side. The door is then
                // painted upwards from there, from -0.5 * h to 0, so the turn of about 29 degrees
                // pivots on its lower left corner and tips its top to the left.
                cairo_translate(cr, 44, h * 0.98);
                cairo_rotate(cr, -0.5);
                door(0, -h * 0.5, w * 0.28, h * 0.5);
                cairo_restore(cr);
                for (int i = 0; i < 4; ++i) {
                    double x = w * (0.45 + 0.08 * i), y = h * 0.95;
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x + 12, y - 4 - 3 * (i % 2));
                    SetColor(cr, pal::Brown);
                    cairo_set_line_width(cr, 3);
                    cairo_stroke(cr);
                }
            }
            // The snow goes on last, so that it lies over the tops of the pillars.
            cairo_move_to(cr, 0, h * 0.12);
            cairo_curve_to(cr, w * 0.3, 0, w * 0.7, 0, w, h * 0.12);
            SetColor(cr, pal::Snow);
            cairo_set_line_width(cr, 8);
            cairo_stroke(cr);
        });
    }

    // ---- Comics.
    t.group = "Comics";
    t.folder = "data/img/comics";
    struct {
        const char* id;
        const char* file;
        const char* kind;
        int w, h;
        // Selects the scene in ComicStory. It follows the page number in the id, except that the
        // back picture of page 9 uses 10.
        int story;
    } pages[] = {{"IMAGE_COMICS_INTRO_01", "intro_01.png", "desert", 360, 260, 1},
                 {"IMAGE_COMICS_INTRO_02", "intro_02.png", "night", 360, 260, 2},
                 {"IMAGE_COMICS_INTRO_03", "intro_03.png", "desert_evil", 360, 260, 3},
                 {"IMAGE_COMICS_INTRO_04", "intro_04.png", "snow", 360, 260, 4},
                 {"IMAGE_COMICS_INTRO_06", "intro_06.png", "credits", 360, 260, 6},
                 {"IMAGE_COMICS_INTRO_07", "intro_07.png", "desert", 360, 260, 7},
                 {"IMAGE_COMICS_INTRO_09", "intro_09.png", "credits2", 360, 260, 9},
                 {"IMAGE_COMICS_INTRO_09_BACK", "intro_09_back.png", "night", 760, 560, 10},
                 {"IMAGE_COMICS_INTRO_11", "intro_11.png", "desert", 360, 260, 11}};
    int seed = 70;
    for (auto& p : pages) {
        std::string kind = p.kind;
        // The seed counts up from 70 in the order of the table. Inserting or moving a row changes
        // the scenery of the rows after it, so new pages are best added at the end.
        int s = seed++, story = p.story;
        t.Add(p.id, p.file, p.w, p.h, [kind, s, story](cairo_t* cr, int, double w, double h) {
            ComicPanel(cr, w, h, kind, s, story);
        });
    }
    // The glow reaches the picture's edge, while the planet takes 0.36 of the width as its radius
    // and is painted over it, so the glow shows as a ring of air around it.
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
    // The same gem and colour as the stone in the scene of page 9, so the two should be changed
    // together.
    t.Add("IMAGE_COMICS_STONE_01", "stone_01.png", 64, 64,
          [](cairo_t* cr, int, double w, double h) { Symbol(cr, "gem", w / 2, h / 2, w * 0.9, Hex(0x5FD0A8)); }).midhandle =
        true;
    return t.list;
}
