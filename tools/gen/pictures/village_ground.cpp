/*
 * Paints a village's ridges, cliffs, ground and water with cairo for the span x0 to x1, in a
 * desert or a snowy look. PlanOf first sorts the layout's areas into roles such as ground,
 * openings, cuts and pools, and the painters read that plan without changing it. They run from
 * back to front, so later layers can cover the rough lower edges of earlier ones. Scatter and
 * wobble come from hashes keyed on village position, index or seed rather than from a running
 * random generator, so leaving one item out does not move the others.
 */
#include "pictures/village_ground.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "node_table.h"
#include "pictures/shapes.h"

namespace {

constexpr double kHeight = 600;

struct TSpan {
    double x0, x1;
};
struct TBox {
    double x0, y0, x1, y1;
    // The margin grows the box on all four sides and the comparisons are strict. With x0 = 100 and
    // a margin of 24, x = 80 counts as inside because 80 > 76, while x = 76 does not.
    bool Holds(double x, double y, double margin) const {
        return x > x0 - margin && x < x1 + margin && y > y0 - margin && y < y1 + margin;
    }
};

// What the layout's areas mean for the picture.
struct TGroundPlan {
    bool snow = false;
    double groundY = 0;            // top of the open ground: the cliffs' foot
    std::vector<TBox> openings;    // walkable notches above it: cave mouth, gateway
    std::vector<TSpan> cuts;       // unwalkable from top to bottom: the gorge, the river
    std::vector<TBox> pools;       // unwalkable islands in the ground: the pond
    std::vector<TBox> blocks;      // unwalkable at the front edge: the portal stones' feet
    std::vector<TBox> decks;       // walkable across a cut: the bridge deck
    std::vector<TBox> plots;       // the buildings' pictures
    TNodeTable graph;
    int corridor = 30;
    TSpan edges{0, 0};             // details outside this span may be tall (cacti, pines)
};

TBox BoxOf(const TArea& a) {
    // Starts inverted so that the first point sets all four sides. An area without points stays
    // inverted; its width is then negative, so PlanOf cannot pick it as the ground.
    TBox b{1e9, 1e9, -1e9, -1e9};
    for (const auto& [x, y] : a.points) {
        b.x0 = std::min<double>(b.x0, x);
        b.y0 = std::min<double>(b.y0, y);
        b.x1 = std::max<double>(b.x1, x);
        b.y1 = std::max<double>(b.y1, y);
    }
    return b;
}

// Works in passes because the roles depend on each other: the ground must be known before openings
// can be told apart, and all cuts must be collected before decks can be matched to them. Throws if
// the node table does not parse.
TGroundPlan PlanOf(const TVillageLayout& v) {
    TGroundPlan p;
    p.snow = v.type == 2;
    p.corridor = v.corridor;
    std::string error;
    if (!ParseNodeTable(v.nodeTable, p.graph, error)) throw std::runtime_error("village ground: " + error);
    // The widest walkable area is the ground; its top is the cliffs' foot.
    double widest = -1;
    for (const TArea& a : v.areas) {
        const TBox b = BoxOf(a);
        // The comparison is strict, so of several equally wide walkable areas the first one listed
        // sets groundY.
        if (a.walkable && b.x1 - b.x0 > widest) {
            widest = b.x1 - b.x0;
            p.groundY = b.y0;
        }
    }
    std::vector<TBox> walkable;
    for (const TArea& a : v.areas) {
        const TBox b = BoxOf(a);
        if (a.walkable) {
            // A narrower walkable area that starts above the ground line is an opening. One that
            // starts on or below the line is only kept as a possible deck.
            if (b.x1 - b.x0 < widest && b.y0 < p.groundY) p.openings.push_back(b);
            else if (b.x1 - b.x0 < widest) walkable.push_back(b);
        } else if (b.y0 <= 0 && b.y1 >= kHeight) {
            // Unwalkable areas are told apart by the picture edges they touch: top and bottom
            // makes a cut, bottom alone a block, anything else a pool. An area from y = 0 to 600
            // is a cut, one from 520 to 600 a block, one from 300 to 400 a pool.
            p.cuts.push_back({b.x0, b.x1});
        } else if (b.y1 >= kHeight) {
            p.blocks.push_back(b);
        } else {
            p.pools.push_back(b);
        }
    }
    // A deck has to reach across the whole cut. This runs before the bridge loop below moves a
    // cut's left side, so the test uses the span as the layout gives it.
    for (const TBox& w : walkable)
        for (const TSpan& c : p.cuts)
            if (w.x0 <= c.x0 && w.x1 >= c.x1) p.decks.push_back(w);
    for (const TLayoutBuilding& b : v.buildings) {
        p.plots.push_back({double(b.x), double(b.y), double(b.x + b.w), double(b.y + b.h)});
        // The gorge the bridge spans reaches under the bridge's west end:
        // beyond it is the mooring's ground.
        if (b.art == TBuildingArt::Bridge)
            for (TSpan& c : p.cuts)
                if (c.x0 <= 0 && b.x < c.x0) c.x0 = b.x + 8;
    }
    p.edges = p.snow ? TSpan{-430, 1520} : TSpan{-110, 1010};
    return p;
}

// Smooth noise in [0, 1) along x: hashed values every `step` px, eased between.
double Noise(double x, double step, int seed) {
    // Takes the hashes of the two lattice points around x and blends them with a smoothstep
    // weight, so the slope is zero at every lattice point and no kinks show. For x = 120 and step
    // = 95, i is 1, t is about 0.26 and s about 0.17, giving 83% of the hash at 1 and 17% of the
    // hash at 2. Using floor rather than a plain cast keeps this right for negative x.
    const double f = x / step;
    const int i = static_cast<int>(std::floor(f));
    const double t = f - i, s = t * t * (3 - 2 * t);
    return Hash01(i, 0, seed) * (1 - s) + Hash01(i + 1, 0, seed) * s;
}

// Projects the point onto the line and clamps the result to the segment, so beyond an end the
// distance is to that end point. For the segment (0,0) to (10,0), the point (5,3) gives 3 and
// (14,3) gives 5. Here len is the squared length; when it is zero the segment counts as a single
// point.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
    const double t = len > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len, 0.0, 1.0) : 0;
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// The falls' pairs (top, foot) the screen pours water down.
struct TFall {
    double ax, ay, bx, by;
};

std::vector<TFall> FallsOf(const TVillageLayout& v) {
    std::vector<TFall> f;
    // Points are read two at a time, and a last one without a partner is ignored. Writing i + 1 <
    // size instead of i < size - 1 keeps an empty list from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < v.falls.size(); i += 2)
        f.push_back({double(v.falls[i].first), double(v.falls[i].second), double(v.falls[i + 1].first),
                     double(v.falls[i + 1].second)});
    return f;
}

// Whether a detail of radius r at (x, y) keeps clear of everything that
// matters: plots, corridors, nodes, water, the gorge, the falls' rocks.
bool Free(const TGroundPlan& p, const std::vector<TFall>& falls, double x, double y, double r) {
    if (y - r < p.groundY + 8 || y + r > kHeight - 2) return false;
    for (const TSpan& c : p.cuts)
        if (x + r > c.x0 - 14 && x - r < c.x1 + 14) return false;
    for (const TBox& b : p.pools)
        if (b.Holds(x, y, r + 14)) return false;
    for (const TBox& b : p.blocks)
        if (b.Holds(x, y, r + 10)) return false;
    for (const TBox& b : p.plots)
        if (b.Holds(x, y, r + 10)) return false;
    // The 50 px leave room for what Falls draws: its upper rocks have a radius below 21 and sit r
    // + 5 from the stream's line, so they reach out to about 47 px. Larger rocks there need a
    // larger gap here.
    for (const TFall& f : falls)
        if (SegmentDistance(x, y, f.ax, f.ay, f.bx, f.by) < r + 50) return false;
    for (const TNodeRow& n : p.graph.nodes)
        if (std::hypot(x - n.x, y - n.y) < n.radius + r + 12) return false;
    for (const auto& [i, j] : p.graph.edges) {
        // Edges number the nodes from 1, hence the - 1 on both ends.
        const TNodeRow& a = p.graph.nodes[i - 1];
        const TNodeRow& b = p.graph.nodes[j - 1];
        // A path is treated as a band around the edge's centre line. With a corridor of 30 and a
        // detail of radius 7, the centre must stay at least 15 + 7 + 6 = 28 px away.
        if (SegmentDistance(x, y, a.x, a.y, b.x, b.y) < p.corridor / 2.0 + r + 6) return false;
    }
    return true;
}

// ---- Colours.
struct TGroundColours {
    TRgb farTop, farFoot, nearTop, nearFoot;  // the two far ridges
    TRgb cliffTop, cliffFoot, outline;
    TRgb groundBack, groundFront;
    TRgb cave;
};

// The values fill TGroundColours by position, so both lists must follow its field order; swapping
// two fields there would swap colours here without a compile error.
TGroundColours ColoursOf(bool snow) {
    if (snow)
        return {Hex(0xF4F8FC), Hex(0xB7C9DD), Hex(0xE6EEF6), Hex(0x98AEC6), Hex(0xA9B7C8),
                Hex(0x6A7890),  Hex(0x3A4658), Hex(0xF8FCFF), Hex(0xCCDCEC), Hex(0x1C2230)};
    return {Hex(0xF6D6A6), Hex(0xEAB982), Hex(0xEDBB7E), Hex(0xD89A5C), Hex(0xDE9E62),
            Hex(0xA25E36),  pal::DarkBrown, Hex(0xF6DDA8), Hex(0xDCA866), Hex(0x24150C)};
}

// The ragged cliff edge as a function of x alone. Cliffs, ArchPath, Gorge and River all call it,
// which is how the rim, snow cap, arches and water meet the same edge. The two noises add up to
// 19, so y runs from 48 to 67 in snow and from 52 to 71 in the desert.
double CliffTop(double x, bool snow) {
    return (snow ? 48 : 52) + 14 * Noise(x, 95, 7) + 5 * Noise(x, 24, 8);
}

// ---- The far ridge against the clear sky.
void FarRidges(cairo_t* cr, const TGroundPlan& p, const TGroundColours& c, double x0, double x1) {
    // Layer 0 is the farther ridge and layer 1 the nearer, painted over it. Each layer has its own
    // seed, so their outlines do not run parallel.
    for (int layer = 0; layer < 2; ++layer) {
        const int seed = 20 + layer;
        std::vector<std::pair<double, double>> top;
        for (double x = x0 - 40; x <= x1 + 40; x += 8) {
            double y;
            if (p.snow) {
                // Peaks: the lowest of straight slopes down from each summit.
                y = 64 - layer * 6.0;
                // Five summits around x are enough. A flank falls at least 0.42 px per px and a
                // summit stands at most 40 px above the base line, so it has met that line within
                // about 95 px, well inside the range searched.
                const int k0 = static_cast<int>(std::floor(x / 130)) - 2;
                for (int k = k0; k <= k0 + 4; ++k) {
                    const double px = k * 130 + 60 * Hash01(k, layer, seed);
                    const double py = (layer ? 36 : 24) + 14 * Hash01(k, 1, seed);
                    // Screen y grows downward, so taking the minimum keeps the highest slope at
                    // this x. A summit at y = 30 with slope 0.5, seen from 40 px away, gives 50,
                    // which beats the far layer's base of 64.
                    y = std::min(y, py + std::fabs(x - px) * (0.42 + 0.2 * Hash01(k, 2, seed)));
                }
                y += 2 * Noise(x, 14, seed);
            } else {
                // Mesas far off, dunes nearer.
                y = layer ? 42 + 12 * Noise(x, 140, seed) + 3 * Noise(x, 30, seed + 5)
                          : 32 + 14 * std::pow(Noise(x, 170, seed), 2.5) + 2 * Noise(x, 20, seed + 5);
                // Now and then a flat-topped butte.
                const int k0 = static_cast<int>(std::floor(x / 280)) - 1;
                // The !layer in the condition limits buttes to the far ridge.
                for (int k = k0; !layer && k <= k0 + 2; ++k) {
                    if (Hash01(k, 3, seed) < 0.45) continue;
                    const double px = k * 280 + 140 * Hash01(k, 4, seed), hw = 30 + 60 * Hash01(k, 5, seed);
                    // Within hw of the centre the height is constant, which makes the flat top;
                    // beyond that the side drops 0.9 px per px. With hw = 50, a point 60 px from
                    // the centre lies 9 px below the top.
                    y = std::min(y, 22 + 8 * Hash01(k, 6, seed) + std::max(0.0, std::fabs(x - px) - hw) * 0.9);
                }
            }
            top.push_back({x, y});
        }
        // The shape is closed at y = 100, below the lowest point of the cliff edge (71), so the
        // cliffs painted next hide its straight bottom.
        cairo_move_to(cr, top.front().first, 100);
        for (const auto& [x, y] : top) cairo_line_to(cr, x, y);
        cairo_line_to(cr, top.back().first, 100);
        cairo_close_path(cr);
        const double yTop = p.snow ? (layer ? 36 : 24) : (layer ? 42 : 28);
        FillVertical(cr, yTop, 80, layer ? c.nearTop : c.farTop, layer ? c.nearFoot : c.farFoot, 1, false);
        // Traced again as an open line, so that the stroke follows the skyline only and not the
        // sides and bottom of the filled shape.
        cairo_move_to(cr, top.front().first, top.front().second);
        for (const auto& [x, y] : top) cairo_line_to(cr, x, y);
        Stroke(cr, 1.5, layer ? c.nearFoot : Darker(c.farFoot, 0.1), 0.8);
        if (p.snow) {
            // Shaded faces: the east flank of every summit a little darker.
            for (size_t i = 1; i < top.size(); ++i)
                if (top[i].second > top[i - 1].second) {
                    cairo_move_to(cr, top[i - 1].first, top[i - 1].second + 1);
                    cairo_line_to(cr, top[i].first, top[i].second + 1);
                    cairo_line_to(cr, top[i].first, 80);
                    cairo_line_to(cr, top[i - 1].first, 80);
                    cairo_close_path(cr);
                    SetColor(cr, Hex(0x6E86A8), 0.12);
                    cairo_fill(cr);
                }
        }
    }
}

// ---- The cliffs from their ragged top down to the ground line.
void Cliffs(cairo_t* cr, const TGroundPlan& p, const TGroundColours& c, double x0, double x1) {
    const double g = p.groundY;
    // The cliff reaches 1 px below the ground line so that no seam shows where the ground later
    // starts at g.
    cairo_move_to(cr, x0 - 20, g + 1);
    for (double x = x0 - 20; x <= x1 + 20; x += 5) cairo_line_to(cr, x, CliffTop(x, p.snow));
    cairo_line_to(cr, x1 + 20, g + 1);
    cairo_close_path(cr);
    FillVertical(cr, 50, g, c.cliffTop, c.cliffFoot);
    // Layers in the rock, following the top, and a few cracks.
    for (int k = 1; k <= 3; ++k) {
        for (double x = x0 - 20; x <= x1 + 20; x += 5) {
            const double top = CliffTop(x, p.snow);
            // Each layer sits at a fixed share of the height between the ragged top and the
            // ground, so it flattens out toward the foot. With top = 60 and g = 180 the three lie
            // at 90, 120 and 150, each plus up to 3 px of wobble.
            const double y = top + (g - top) * k / 4.0 + 3 * Noise(x, 40, 30 + k);
            (x == x0 - 20 ? cairo_move_to : cairo_line_to)(cr, x, y);
        }
        Stroke(cr, 1.5, c.outline, 0.18);
    }
    // Cracks belong to fixed 46 px cells of village x, so a crack stays where it is whatever span
    // is being painted.
    for (int i = static_cast<int>(std::floor(x0 / 46)); i <= x1 / 46 + 1; ++i) {
        const double x = i * 46 + 30 * Hash01(i, 1, 33), top = CliffTop(x, p.snow);
        const double y = top + 8 + 10 * Hash01(i, 2, 33), len = 10 + 18 * Hash01(i, 3, 33);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 3 * (Hash01(i, 4, 33) - 0.5), y + len * 0.5);
        cairo_line_to(cr, x + 4 * (Hash01(i, 5, 33) - 0.5), y + len);
        Stroke(cr, 1.5, c.outline, 0.3);
    }
    // A lit rim along the top, snow on it in the north.
    for (double x = x0 - 20; x <= x1 + 20; x += 5)
        (x == x0 - 20 ? cairo_move_to : cairo_line_to)(cr, x, CliffTop(x, p.snow) + 2.5);
    Stroke(cr, 4, Lighter(c.cliffTop, 0.35), 0.8);
    if (p.snow) {
        // The cap is one closed band: left to right just above the cliff edge, then right to left
        // along its drooping lower side.
        cairo_move_to(cr, x0 - 20, CliffTop(x0 - 20, true) - 1);
        for (double x = x0 - 20; x <= x1 + 20; x += 5) cairo_line_to(cr, x, CliffTop(x, true) - 1);
        for (double x = x1 + 20; x >= x0 - 20; x -= 5) {
            const int i = static_cast<int>(std::floor(x / 18));
            // The sine is zero at each 18 px cell border and largest in the middle, and the hash
            // gives every cell its own depth. A drip thus hangs 3 px at the borders and up to 9 px
            // at the centre, without jumps between cells.
            const double scallop = 3 + 6 * std::fabs(std::sin((x - i * 18) / 18 * M_PI)) * Hash01(i, 0, 35);
            cairo_line_to(cr, x, CliffTop(x, true) + 4 + scallop);
        }
        cairo_close_path(cr);
        FillVertical(cr, 45, 80, pal::White, Hex(0xDCE8F4), 1, true);
        Stroke(cr, 1.2, Hex(0x8FA6C0), 0.8);
    }
    for (double x = x0 - 20; x <= x1 + 20; x += 5)
        (x == x0 - 20 ? cairo_move_to : cairo_line_to)(cr, x, CliffTop(x, p.snow));
    Stroke(cr, 2.5, c.outline, 0.9);
}

// The path of an arched opening from the ground line up.
void ArchPath(cairo_t* cr, const TBox& o, double g, bool snow, double inset) {
    const double hw = (o.x1 - o.x0) / 2 - inset, cx = (o.x0 + o.x1) / 2;
    // At inset 0 the crown stays at least 8 px below the cliff edge above it. For o.y0 = 90 and a
    // cliff top of 60, the choice is max(62, 68) = 68.
    const double top = std::max(o.y0 - 28, CliffTop(cx, snow) + 8) - inset;
    cairo_move_to(cr, cx - hw, g + 1);
    cairo_line_to(cr, cx - hw, top + hw);
    // With y pointing down, the angles from pi to 2 pi run over the top. The centre lies hw below
    // the crown, so the half circle meets the straight sides exactly.
    cairo_arc(cr, cx, top + hw, hw, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + hw, g + 1);
}

// The cave mouth or gateway: dark inside, its floor rising out of the ground.
void Openings(cairo_t* cr, const TGroundPlan& p, const TGroundColours& c) {
    const double g = p.groundY;
    for (const TBox& o : p.openings) {
        const double cx = (o.x0 + o.x1) / 2;
        ArchPath(cr, o, g, p.snow, -4);
        cairo_close_path(cr);
        SetColor(cr, Darker(c.cliffFoot, 0.25));
        cairo_fill(cr);
        ArchPath(cr, o, g, p.snow, 0);
        cairo_close_path(cr);
        FillRadial(cr, cx, o.y0, (o.x1 - o.x0) * 0.8, Darker(c.cave, 0.3), Lighter(c.cave, 0.15));
        // The floor, in shadow where it goes in.
        Polygon(cr, {{o.x0, g + 1}, {o.x0 + 5, o.y0}, {o.x1 - 5, o.y0}, {o.x1, g + 1}});
        FillVertical(cr, o.y0, g + 1, Mix(c.groundBack, c.cave, 0.55), c.groundBack);
        ArchPath(cr, o, g, p.snow, 0);
        Stroke(cr, 3, Lighter(c.cliffTop, 0.2), 0.9);
        ArchPath(cr, o, g, p.snow, -2);
        Stroke(cr, 2, c.outline, 0.9);
    }
}

// ---- The open ground, shaded warmer toward the front.
void VillageGround(cairo_t* cr, const TGroundPlan& p, const TGroundColours& c, double x0, double x1) {
    const double g = p.groundY;
    cairo_rectangle(cr, x0 - 20, g, x1 - x0 + 40, kHeight - g);
    FillVertical(cr, g, kHeight, c.groundBack, c.groundFront);
    // Broad soft swells: light on the crests, shade in the hollows.
    for (int i = static_cast<int>(std::floor(x0 / 150)) - 1; i <= x1 / 150 + 1; ++i)
        for (int k = 0; k < 3; ++k) {
            const double x = i * 150 + 150 * Hash01(i, k, 51), y = g + 40 + (kHeight - g - 40) * Hash01(i, k, 52);
            const double r = 50 + 70 * Hash01(i, k, 53);
            const bool lit = Hash01(i, k, 54) < 0.5;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, 1, 0.35);
            cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
            // The path keeps its flattened shape after the restore, while the fill that follows
            // works in normal coordinates again. Other shapes here that are built under a scale do
            // the same.
            cairo_restore(cr);
            TRgb tone = lit ? pal::White : (p.snow ? Hex(0x7A96BE) : Hex(0xA8642E));
            FillRadial(cr, x, y, r, tone, tone, lit ? 0.1 : (p.snow ? 0.12 : 0.09), 0);
        }
    // The cliffs' shade on the ground at their foot.
    cairo_rectangle(cr, x0 - 20, g, x1 - x0 + 40, 16);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, g, 0, g + 16);
    // Both stops carry the same colour and only the alpha falls to 0, so the strip fades out
    // without a lower edge.
    cairo_pattern_add_color_stop_rgba(shade, 0, c.cave.r, c.cave.g, c.cave.b, 0.16);
    cairo_pattern_add_color_stop_rgba(shade, 1, c.cave.r, c.cave.g, c.cave.b, 0);
    FillWith(cr, shade);
}

// A rounded rock, snow-capped in the north.
void VillageRock(cairo_t* cr, const TGroundPlan& p, double x, double y, double r, int seed) {
    const TRgb stone = p.snow ? Hex(0x8E9AAA) : Hex(0xB08866);
    GroundShadow(cr, x + r * 0.2, y + r * 0.55, r * 1.2, r * 0.4, 0.25);
    Lump(cr, x, y, r, r * 0.75, 7, 0.18, seed, y + r * 0.55);
    FillRadial(cr, x - r * 0.4, y - r * 0.5, r * 1.6, Lighter(stone, 0.35), Darker(stone, 0.3), 1, 1, true);
    Stroke(cr, std::max(1.2, r * 0.12), p.snow ? Hex(0x3A4658) : pal::DarkBrown, 0.85);
    if (p.snow) {
        cairo_save(cr);
        cairo_translate(cr, x - r * 0.1, y - r * 0.45);
        cairo_scale(cr, r * 0.75, r * 0.3);
        cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
        cairo_restore(cr);
        SetColor(cr, pal::White, 0.9);
        cairo_fill(cr);
    }
}

// ---- The gorge: a dark chasm with lit rims.
void Gorge(cairo_t* cr, const TGroundPlan& p, const TGroundColours& c, const TSpan& s) {
    std::vector<std::pair<double, double>> left, right;
    // Starts below the lower of the two cliff edges. Both walls wander inward by at most 14 px, so
    // the chasm never leaves its span; a span of less than 28 px could let the walls cross.
    for (double y = std::max(CliffTop(s.x0, false), CliffTop(s.x1, false)) + 3; y <= kHeight + 10; y += 12) {
        left.push_back({s.x0 + 10 * Noise(y, 50, 61) + 4 * Noise(y, 13, 64), y});
        right.push_back({s.x1 - 10 * Noise(y, 50, 62) - 4 * Noise(y, 13, 65), y});
    }
    // Runs down the left wall and back up the right one to form a single ring. It is called afresh
    // before each fill or stroke, because these use the path up.
    auto outline = [&]() {
        cairo_move_to(cr, left.front().first, left.front().second);
        for (const auto& [x, y] : left) cairo_line_to(cr, x, y);
        for (auto it = right.rbegin(); it != right.rend(); ++it) cairo_line_to(cr, it->first, it->second);
        cairo_close_path(cr);
    };
    outline();
    FillStops(cr, s.x0, 0, s.x1, 0,
              {{0, Hex(0x8A5A34)}, {0.22, Hex(0x4A2E1A)}, {0.55, Hex(0x160D08)}, {0.85, Hex(0x3A2414)},
               {1, Hex(0x6A4226)}});
    // The near wall's layers, and the depth fading to dark at the bottom of the view.
    for (int k = 0; k < 14; ++k) {
        const double y = 60 + k * 40 + 10 * Hash01(k, 0, 63);
        cairo_move_to(cr, s.x0 + 4, y);
        cairo_line_to(cr, s.x0 + (s.x1 - s.x0) * 0.3, y + 8);
        Stroke(cr, 1.5, Hex(0xC08A5A), 0.25);
    }
    outline();
    Stroke(cr, 3, Lighter(c.groundBack, 0.2), 0.9);
    outline();
    Stroke(cr, 1.5, c.outline, 0.9);
}

// ---- The river: water with ripples, snowy banks, a cascade where it leaves the cliffs.
void River(cairo_t* cr, const TGroundPlan& p, const TSpan& s) {
    // The amounts below scale with the river's size. At a width of 90 and g = 180 there are 10
    // streaks, 18 dots of foam and 90 * 420 / 1500 = 25 ripples.
    const double g = p.groundY, w = s.x1 - s.x0;
    const double topY = std::min(CliffTop(s.x0, true), CliffTop(s.x1, true)) + 4;
    cairo_rectangle(cr, s.x0, topY, w, kHeight - topY);
    FillStops(cr, s.x0, 0, s.x1, 0,
              {{0, Hex(0x8FD0E8)}, {0.18, Hex(0x5AA8D4)}, {0.5, Hex(0x3C86BE)}, {0.82, Hex(0x5AA8D4)},
               {1, Hex(0x8FD0E8)}});
    // Where it falls out of the cliffs: white streaks, foam at the foot.
    for (int i = 0; i < static_cast<int>(w / 9); ++i) {
        const double x = s.x0 + 8 + (w - 16) * Hash01(i, 0, 71);
        const double y0 = topY + 6 * Hash01(i, 1, 71), y1 = g - 4 + 10 * Hash01(i, 2, 71);
        cairo_move_to(cr, x, y0);
        cairo_line_to(cr, x + 1, y1);
        Stroke(cr, 2 + 2 * Hash01(i, 3, 71), pal::White, 0.45);
    }
    for (int i = 0; i < static_cast<int>(w / 5); ++i) {
        const double x = s.x0 + 10 + (w - 20) * Hash01(i, 4, 71), y = g - 2 + 22 * Hash01(i, 5, 71);
        // The last factor shrinks the foam as it moves away from the cliffs, from full size at the
        // foot to about a sixth of the variable part 20 px further down.
        cairo_arc(cr, x, y, 2 + 5 * Hash01(i, 6, 71) * (1 - (y - g) / 24), 0, 2 * M_PI);
        SetColor(cr, pal::White, 0.35 + 0.3 * Hash01(i, 7, 71));
        cairo_fill(cr);
    }
    // Ripples drifting down.
    for (int i = 0; i < static_cast<int>(w * (kHeight - g) / 1500); ++i) {
        // A ripple is shorter than 26 px and starts no closer than that to the right bank, so it
        // ends inside the water.
        const double x = s.x0 + 14 + (w - 40) * Hash01(i, 7, 72), y = g + 26 + (kHeight - g - 30) * Hash01(i, 8, 72);
        const double len = 10 + 16 * Hash01(i, 9, 72);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len * 0.3, y - 3, x + len * 0.7, y - 3, x + len, y);
        Stroke(cr, 1.6, pal::White, 0.3 + 0.25 * Hash01(i, 10, 72));
    }
    // The bridge deck's shade on the water.
    for (const TBox& d : p.decks) {
        cairo_rectangle(cr, s.x0, d.y1 - 6, w, 20);
        FillVertical(cr, d.y1 - 6, d.y1 + 14, Hex(0x1C3A5A), Hex(0x1C3A5A), 0.3);
    }
    // Snowy banks hanging over the water's edge.
    for (int side = 0; side < 2; ++side) {
        // dir points from the bank into the water. Each bank starts 4 px out on the land and
        // reaches 4 to 10 px over the water, which hides the straight sides of the river's
        // rectangle.
        const double edge = side ? s.x1 : s.x0, dir = side ? -1 : 1;
        cairo_move_to(cr, edge - dir * 4, topY + 6);
        for (double y = topY + 6; y <= kHeight + 6; y += 10)
            cairo_line_to(cr, edge + dir * (4 + 6 * Noise(y, 34, 73 + side)), y);
        cairo_line_to(cr, edge - dir * 4, kHeight + 6);
        cairo_close_path(cr);
        SetColor(cr, Hex(0xF6FAFE));
        cairo_fill_preserve(cr);
        Stroke(cr, 1.5, Hex(0x6F8FB0), 0.8);
    }
}

// ---- The pond: open water in a rim of ice, snow round its edge.
void PondPath(cairo_t* cr, const TBox& b, double grow) {
    const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    const double rx = (b.x1 - b.x0) / 2 + grow, ry = (b.y1 - b.y0) / 2 + grow;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 14; ++i) {
        const double a = 2 * M_PI * i / 14, ca = std::cos(a), sa = std::sin(a);
        // A rounded square's outline, pulled in a little here and there.
        const double k = 1 - 0.08 * Hash01(i, 0, 82);
        // The power of 0.6 pushes the points toward the corners: at 45 degrees the factor is 0.81
        // where a circle has 0.71. It is taken of the absolute value and the sign put back,
        // because a negative base with a fractional exponent gives NaN.
        pts.push_back({cx + rx * k * std::copysign(std::pow(std::fabs(ca), 0.6), ca),
                       cy + ry * k * std::copysign(std::pow(std::fabs(sa), 0.6), sa)});
    }
    SmoothPath(cr, pts, true);
}

void Pond(cairo_t* cr, const TBox& b) {
    const double w = b.x1 - b.x0, h = b.y1 - b.y0;
    PondPath(cr, b, 5);
    SetColor(cr, Hex(0xF6FAFE));
    cairo_fill_preserve(cr);
    Stroke(cr, 1.5, Hex(0x8FA6C0), 0.6);
    PondPath(cr, b, 0);
    FillRadial(cr, (b.x0 + b.x1) / 2, b.y0 + h * 0.6, w * 0.6, Hex(0x3C86BE), Hex(0x8ED2EA), 1, 1, true);
    cairo_save(cr);
    // The clip takes the path left over from the fill. The 12 px stroke then shows only its inner
    // 6 px, which makes the ice a rim inside the shore. The clip can only be narrowed until the
    // restore below lifts it.
    cairo_clip(cr);
    PondPath(cr, b, 0);
    Stroke(cr, 12, Hex(0xDFF4FB), 0.85);
    for (int i = 0; i < 6; ++i) {
        const double x = b.x0 + 25 + (w - 60) * Hash01(i, 0, 81), y = b.y0 + 22 + (h - 40) * Hash01(i, 1, 81);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 6, y - 3, x + 14, y - 3, x + 20, y);
        Stroke(cr, 1.5, pal::White, 0.45);
    }
    cairo_restore(cr);
    PondPath(cr, b, 0);
    Stroke(cr, 2, Hex(0x3A5A7A), 0.8);
}

// ---- Rocks along the falls, water running down between them.
void Falls(cairo_t* cr, const TGroundPlan& p, const std::vector<TFall>& falls) {
    // Counts up by one per rock, four per fall, so a second fall starts at 94 and gets different
    // rocks and spray.
    int seed = 90;
    for (const TFall& f : falls) {
        const double dx = f.bx - f.ax, dy = f.by - f.ay, len = std::hypot(dx, dy);
        // The unit normal to the fall, used to set rocks and strands to either side. The top and
        // foot must be different points, since len is a divisor.
        const double nx = -dy / len, ny = dx / len;
        // A low rocky step where the water starts, rocks on either side of its run.
        const TRgb stone = p.snow ? Hex(0x8E9AAA) : Hex(0xB08866);
        GroundShadow(cr, f.ax + 4, f.ay + 14, 50, 12, 0.25);
        Lump(cr, f.ax, f.ay + 2, 44, 18, 9, 0.2, seed, f.ay + 14);
        FillRadial(cr, f.ax - 15, f.ay - 8, 60, Lighter(stone, 0.3), Darker(stone, 0.3), 1, 1, true);
        Stroke(cr, 2, p.snow ? Hex(0x3A4658) : pal::DarkBrown, 0.85);
        for (double t : {0.08, 0.6}) {
            const double x = f.ax + dx * t, y = f.ay + dy * t;
            for (int s = -1; s <= 1; s += 2) {
                const double r = (t < 0.1 ? 17 : t < 0.5 ? 14 : 11) + 4 * Hash01(seed, s + 1, 91);
                // The rock's centre is its own radius plus 5 px from the stream's line. The
                // sideways shift is cut to 0.6 in y to suit the slanted view of the ground.
                const double off = r + 5;
                VillageRock(cr, p, x + s * nx * off, y + s * ny * off * 0.6, r, seed++);
            }
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, f.ax, f.ay - 8);
        cairo_line_to(cr, f.bx, f.by - 8);
        Stroke(cr, 13, Hex(0x5AA8D4), 0.95);
        for (int k = -1; k <= 1; ++k) {
            // The strands are 3.5 px apart along the normal, so all three stay within the 13 px
            // wide stream.
            cairo_move_to(cr, f.ax + k * 3.5 * nx, f.ay - 6 + k * 3.5 * ny);
            cairo_line_to(cr, f.bx + k * 3.5 * nx, f.by - 10 + k * 3.5 * ny);
            Stroke(cr, 1.6, pal::White, 0.6);
        }
        // Back to cairo's default cap, so that the round ends do not carry over into later
        // strokes.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        for (int i = 0; i < 9; ++i) {
            const double a = 2 * M_PI * Hash01(i, seed, 92), r = 11 * Hash01(i, seed, 93);
            cairo_arc(cr, f.bx + r * std::cos(a), f.by - 6 + r * 0.5 * std::sin(a), 2 + 3 * Hash01(i, seed, 94), 0,
                      2 * M_PI);
            SetColor(cr, pal::White, 0.6);
            cairo_fill(cr);
        }
    }
}

// ---- Small things on the ground.
void Pebbles(cairo_t* cr, const TGroundPlan& p, double x, double y, int i) {
    const TRgb stone = p.snow ? Hex(0x9AA6B6) : Hex(0xC49A70);
    // The hash is below 1, so this gives one to three pebbles. The same i yields the same number
    // on each pass through the condition.
    for (int k = 0; k < 1 + static_cast<int>(3 * Hash01(i, 20, 101)); ++k) {
        const double px = x + 9 * (Hash01(i, k, 102) - 0.5), py = y + 4 * (Hash01(i, k, 103) - 0.5);
        const double r = 2 + 2.5 * Hash01(i, k, 104);
        EllipsePath(cr, px, py, r, r * 0.7);
        FillRadial(cr, px - r * 0.4, py - r * 0.4, r * 1.5, Lighter(stone, 0.3), Darker(stone, 0.2), 1, 1, true);
        Stroke(cr, 1, p.snow ? Hex(0x4A5668) : pal::DarkBrown, 0.5);
    }
}

void Ripples(cairo_t* cr, const TGroundPlan& p, double x, double y, int i) {
    const double len = 14 + 12 * Hash01(i, 21, 105);
    for (int k = 0; k < 3; ++k) {
        const double yy = y + k * 4, xx = x + k * 2;
        cairo_move_to(cr, xx - len / 2, yy);
        cairo_curve_to(cr, xx - len / 6, yy - 3, xx + len / 6, yy - 3, xx + len / 2, yy);
        Stroke(cr, 1.4, p.snow ? Hex(0x8AA4C4) : Hex(0xB07A44), 0.28);
        cairo_move_to(cr, xx - len / 2, yy - 1.3);
        cairo_curve_to(cr, xx - len / 6, yy - 4.3, xx + len / 6, yy - 4.3, xx + len / 2, yy - 1.3);
        Stroke(cr, 1, pal::White, 0.3);
    }
}

void VillageTuft(cairo_t* cr, const TGroundPlan& p, double x, double y, int i) {
    const TRgb blade = p.snow ? Hex(0xC2A66C) : Hex(0x9AA84E);
    const double hgt = 7 + 4 * Hash01(i, 22, 106);
    // All five blades go into one path. It is stroked wide and dark first, then rebuilt and
    // stroked thin and light on top, which leaves a dark border. For a height of 10 the blades end
    // at 10, 9 and 8 px from the middle outward.
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, x + k * 1.5, y);
        cairo_curve_to(cr, x + k * 2, y - hgt * 0.5, x + k * 3.2, y - hgt * 0.8, x + k * 3.8, y - hgt * (1 - 0.1 * std::abs(k)));
    }
    Stroke(cr, 2.6, p.snow ? Hex(0x5A4A2A) : Hex(0x3E5020), 0.55);
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, x + k * 1.5, y);
        cairo_curve_to(cr, x + k * 2, y - hgt * 0.5, x + k * 3.2, y - hgt * 0.8, x + k * 3.8, y - hgt * (1 - 0.1 * std::abs(k)));
    }
    Stroke(cr, 1.3, blade);
}

void SnowMound(cairo_t* cr, double x, double y, int i) {
    const double r = 10 + 10 * Hash01(i, 23, 107);
    GroundShadow(cr, x + 2, y + 2, r, r * 0.3, 0.12);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, r, r * 0.38);
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_restore(cr);
    FillVertical(cr, y - r * 0.4, y, pal::White, Hex(0xDCE8F4));
}

void VillageCactus(cairo_t* cr, double x, double y, int i) {
    const double hgt = 18 + 10 * Hash01(i, 24, 108), w = 6;
    GroundShadow(cr, x + 4, y, 10, 3, 0.25);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    auto arm = [&](double side, double at) {
        cairo_move_to(cr, x, y - hgt * at);
        cairo_line_to(cr, x + side * 6, y - hgt * at);
        cairo_line_to(cr, x + side * 6, y - hgt * (at + 0.3));
    };
    // The first pass draws the whole plant 2.5 px wider in the dark colour, the second the green
    // body over it, leaving a 1.25 px outline without seams where the arms join.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - hgt);
        arm(-1, 0.4);
        arm(1, 0.55);
        Stroke(cr, pass ? w : w + 2.5, pass ? Hex(0x6AA84A) : Hex(0x2E4A1E));
    }
    cairo_move_to(cr, x - 1, y - 2);
    cairo_line_to(cr, x - 1, y - hgt + 2);
    Stroke(cr, 1.5, Hex(0xA8D47A), 0.7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void VillagePine(cairo_t* cr, double x, double y, int i) {
    const double hgt = 24 + 12 * Hash01(i, 25, 109), w = hgt * 0.42;
    GroundShadow(cr, x + 4, y, w, 4, 0.25);
    cairo_rectangle(cr, x - 2, y - 5, 4, 6);
    SetColor(cr, pal::Brown);
    cairo_fill(cr);
    for (int k = 0; k < 3; ++k) {
        // Tiers go from the top down, each wider and overlapping the one before. For a height of
        // 30 the tips are 30, 22.5 and 15 px above the foot of the tree and the half widths about
        // 6.9, 9.7 and 12.5.
        const double top = y - hgt + k * hgt * 0.25, foot = y - 4 - (2 - k) * hgt * 0.18, half = w * (0.55 + 0.22 * k);
        Polygon(cr, {{x, top}, {x + half, foot}, {x - half, foot}});
        FillVertical(cr, top, foot, Hex(0x4E8A6A), Hex(0x2A5A44), 1, true);
        Stroke(cr, 1.4, Hex(0x1C3A2C), 0.85);
        // Using 0.45 for both width and height keeps the snow's sides parallel to the tier's
        // slopes.
        Polygon(cr, {{x, top + 1}, {x + half * 0.45, top + (foot - top) * 0.45}, {x - half * 0.45, top + (foot - top) * 0.45}});
        SetColor(cr, pal::White, 0.9);
        cairo_fill(cr);
    }
}

void Details(cairo_t* cr, const TGroundPlan& p, const std::vector<TFall>& falls, double x0, double x1) {
    // Candidates on a fixed grid of village x, so that pieces of one panorama agree.
    struct TSpot {
        double x, y;
        int kind, i;
    };
    std::vector<TSpot> spots;
    const int cell = 60;
    for (int c = static_cast<int>(std::floor((x0 - 40) / cell)); c <= (x1 + 40) / cell; ++c)
        for (int k = 0; k < 8; ++k) {
            // A number unique to the candidate, also in cells left of zero. All its hashes start
            // from it, so a spot rejected by Free does not shift its neighbours.
            const int i = c * 8 + k;
            const double x = c * cell + cell * Hash01(i, 0, 111);
            const double y = p.groundY + 14 + (kHeight - p.groundY - 20) * Hash01(i, 1, 111);
            const double roll = Hash01(i, 2, 111);
            const bool edge = x < p.edges.x0 || x > p.edges.x1;
            int kind = roll < 0.35 ? 0 : roll < 0.62 ? 1 : roll < 0.84 ? 2 : 3;  // pebbles, ripples/mounds, tuft, tall
            // Between the edges nothing tall is allowed: about 70% of such candidates are dropped
            // and the rest become tufts. A roll of 0.9 at x = 500 is therefore never a cactus.
            if (kind == 3 && !edge) kind = Hash01(i, 3, 111) < 0.7 ? -1 : 2;
            if (kind < 0) continue;
            // The clearance radius handed to Free, depending on how far the kind spreads: 16 for
            // tall things, 14 for ripples and mounds, 7 for pebbles and tufts.
            const double r = kind == 3 ? 16 : kind == 1 ? 14 : 7;
            if (Free(p, falls, x, y, r)) spots.push_back({x, y, kind, i});
        }
    // Details further down the picture are nearer and must be painted later to overlap those
    // behind. The stable sort keeps spots of equal y in grid order.
    std::stable_sort(spots.begin(), spots.end(), [](const TSpot& a, const TSpot& b) { return a.y < b.y; });
    for (const TSpot& s : spots) {
        if (s.kind == 0) Pebbles(cr, p, s.x, s.y, s.i);
        else if (s.kind == 1 && p.snow) SnowMound(cr, s.x, s.y, s.i);
        else if (s.kind == 1) Ripples(cr, p, s.x, s.y, s.i);
        else if (s.kind == 2) VillageTuft(cr, p, s.x, s.y, s.i);
        else if (p.snow) VillagePine(cr, s.x, s.y, s.i);
        else VillageCactus(cr, s.x, s.y, s.i);
    }
}

}  // namespace

void PaintVillageGround(cairo_t* cr, const TVillageLayout& v, double x0, double x1) {
    // Built before cairo_save, so if the node table is bad and PlanOf throws, the context has not
    // been touched.
    const TGroundPlan p = PlanOf(v);
    const TGroundColours c = ColoursOf(p.snow);
    const std::vector<TFall> falls = FallsOf(v);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    FarRidges(cr, p, c, x0, x1);
    Cliffs(cr, p, c, x0, x1);
    Openings(cr, p, c);
    VillageGround(cr, p, c, x0, x1);
    // Boulders fallen to the cliffs' foot, clear of the openings and paths.
    for (int i = static_cast<int>(std::floor(x0 / 110)) - 1; i <= x1 / 110 + 1; ++i) {
        const double x = i * 110 + 80 * Hash01(i, 0, 121), r = 5 + 5 * Hash01(i, 1, 121);
        // Free refuses anything closer than 8 px to the ground line, so it is asked about a point
        // 30 px below it, in front of the boulder, while the rock itself is painted at the line.
        bool clear = Hash01(i, 2, 121) < 0.6 && Free(p, falls, x, p.groundY + 30, r);
        for (const TBox& o : p.openings) clear = clear && (x + r < o.x0 - 10 || x - r > o.x1 + 10);
        if (clear) VillageRock(cr, p, x, p.groundY - 1, r, 130 + i);
    }
    Details(cr, p, falls, x0, x1);
    // Cuts come after the cliffs and ground because they are painted over both; Details has
    // already kept its spots away from them.
    for (const TSpan& s : p.cuts) {
        if (s.x1 < x0 - 20 || s.x0 > x1 + 20) continue;
        if (p.snow) River(cr, p, s);
        else Gorge(cr, p, c, s);
    }
    for (const TBox& b : p.pools) Pond(cr, b);
    Falls(cr, p, falls);
    cairo_restore(cr);
}
