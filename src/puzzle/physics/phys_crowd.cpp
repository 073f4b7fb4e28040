#include "puzzle/physics/phys_crowd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "framework/core/screen_size.h"
#include "puzzle/level/pack_limits.h"

namespace {

// A spot is a cell of 16 px.
constexpr int kCrowdCell = 16;
// Where a box can be: the game drops a box once its centre is 250 px left
// of the screen or 50 px past another edge (TBlock::CheckOffScreen), and
// its corners reach a little further. Past that no box meets a static, and
// statics may lie over one another as a level pleases.
constexpr int kCrowdLeft = -320, kCrowdTop = -128;
constexpr int kCrowdRight = kScreenW + 128, kCrowdBottom = kScreenH + 128;
// Half a cell's diagonal and a box corner's radius: a static counts at each
// cell whose centre lies within this of it (past its own radius), so a cell
// counts every static a corner anywhere in it may touch.
constexpr double kCrowdReach = kCrowdCell * 0.71 + 16;
// Statics times pieces of travel a group is counted for one by one; past
// that, the hull of all its statics is carried instead (cheaper, and it
// holds them all).
constexpr size_t kCrowdExactWork = 4096;
// Cells of the count of a group where it stands; a group spread wider
// counts as crowding all its statics at one spot.
constexpr int64_t kCrowdMaxLayoutCells = int64_t(1) << 20;

struct TCrowdPoint {
    double x, y;
};

double CrowdCross(const TCrowdPoint& o, const TCrowdPoint& a, const TCrowdPoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double CrowdDistance2(const TCrowdPoint& p, const TCrowdPoint& a, const TCrowdPoint& b) {
    const double ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / len2, 0.0, 1.0) : 0.0;
    const double qx = a.x + ex * t - p.x, qy = a.y + ey * t - p.y;
    return qx * qx + qy * qy;
}

// The convex hull of the points, counter-clockwise (one point or two for a
// place or a segment).
std::vector<TCrowdPoint> CrowdHull(std::vector<TCrowdPoint> points) {
    std::sort(points.begin(), points.end(),
              [](const TCrowdPoint& a, const TCrowdPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end(),
                             [](const TCrowdPoint& a, const TCrowdPoint& b) { return a.x == b.x && a.y == b.y; }),
                 points.end());
    if (points.size() < 3) return points;
    std::vector<TCrowdPoint> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && CrowdCross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && CrowdCross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

// A convex shape thickened by a reach: a static where it stands, or statics
// carried along a piece of their travel.
class TThickHull {
public:
    TThickHull(std::vector<TCrowdPoint> points, double reach) : hull_(CrowdHull(std::move(points))), reach_(reach) {
        top_ = bottom_ = hull_.empty() ? 0 : hull_[0].y;
        for (const TCrowdPoint& p : hull_) top_ = std::min(top_, p.y), bottom_ = std::max(bottom_, p.y);
        top_ -= reach, bottom_ += reach;
    }
    double Top() const { return top_; }
    double Bottom() const { return bottom_; }
    double Reach() const { return reach_; }
    // Whether p lies within reach of the shape.
    bool Reaches(const TCrowdPoint& p) const {
        const size_t n = hull_.size();
        if (n == 0) return false;
        if (n == 1) return CrowdDistance2(p, hull_[0], hull_[0]) <= reach_ * reach_;
        if (n >= 3) {
            bool inside = true;
            for (size_t i = 0; i < n && inside; ++i) inside = CrowdCross(hull_[i], hull_[(i + 1) % n], p) >= 0;
            if (inside) return true;
        }
        for (size_t i = 0; i < (n == 2 ? 1 : n); ++i)
            if (CrowdDistance2(p, hull_[i], hull_[(i + 1) % n]) <= reach_ * reach_) return true;
        return false;
    }
    // An x range holding every point of the row y within reach of the
    // shape: the x range of the shape's part within reach of the row,
    // widened by the reach. False when no part is.
    bool RowSpan(double y, double& lo, double& hi) const {
        const double y0 = y - reach_, y1 = y + reach_;
        lo = HUGE_VAL, hi = -HUGE_VAL;
        const size_t n = hull_.size();
        for (size_t i = 0; i < (n < 3 ? std::min<size_t>(n, 1) : n); ++i) {
            const TCrowdPoint& a = hull_[i];
            const TCrowdPoint& b = hull_[(i + 1) % n];
            if ((a.y < y0 && b.y < y0) || (a.y > y1 && b.y > y1)) continue;
            double t0 = 0, t1 = 1;
            if (a.y != b.y) {
                const double ta = (y0 - a.y) / (b.y - a.y), tb = (y1 - a.y) / (b.y - a.y);
                t0 = std::max(0.0, std::min(ta, tb));
                t1 = std::min(1.0, std::max(ta, tb));
                if (t0 > t1) continue;
            }
            for (const double t : {t0, t1}) {
                const double x = a.x + (b.x - a.x) * t;
                lo = std::min(lo, x), hi = std::max(hi, x);
            }
        }
        lo -= reach_, hi += reach_;
        return std::isfinite(lo) && std::isfinite(hi) && lo <= hi;
    }

private:
    std::vector<TCrowdPoint> hull_;
    double reach_;
    double top_ = 0, bottom_ = 0;
};

// A grid of cells over a rectangle, the cell (column c, row r) at index
// r * columns + c.
struct TCrowdGrid {
    double left, top;
    int columns, rows;

    // Calls visit(cell) for every cell whose centre the shape reaches, until
    // visit returns true; true then.
    template <class F>
    bool Visit(const TThickHull& shape, F&& visit) const {
        const auto first = [](double from, int n) {
            return static_cast<int>(std::clamp(std::ceil(from / kCrowdCell - 0.5), 0.0, static_cast<double>(n)));
        };
        const auto last = [](double to, int n) {
            return static_cast<int>(std::clamp(std::floor(to / kCrowdCell - 0.5), -1.0, n - 1.0));
        };
        if (!std::isfinite(shape.Top()) || !std::isfinite(shape.Bottom())) return false;
        const int r0 = first(shape.Top() - top, rows), r1 = last(shape.Bottom() - top, rows);
        for (int r = r0; r <= r1; ++r) {
            const double y = top + (r + 0.5) * kCrowdCell;
            double lo = 0, hi = 0;
            if (!shape.RowSpan(y, lo, hi)) continue;
            const int c1 = last(hi - left, columns);
            for (int c = first(lo - left, columns); c <= c1; ++c)
                if (shape.Reaches({left + (c + 0.5) * kCrowdCell, y}) && visit(static_cast<size_t>(r) * columns + c))
                    return true;
        }
        return false;
    }
};

double CrowdReachOf(const TPhysEngine_Static& s) { return s.radius + kCrowdReach; }

using TCrowdShape = std::vector<TCrowdPoint>;

TCrowdShape CrowdEnds(const TPhysEngine_Static& s) { return {{s.x1, s.y1}, {s.x2, s.y2}}; }

// The corners of a shape swept over a piece of travel (the hull of each):
// every corner carried by every corner of the piece.
TCrowdShape CrowdSwept(const TCrowdShape& shape, const TCrowdShape& piece) {
    TCrowdShape points;
    points.reserve(shape.size() * piece.size());
    for (const TCrowdPoint& d : piece)
        for (const TCrowdPoint& p : shape) points.push_back({p.x + d.x, p.y + d.y});
    return points;
}

using TCrowdGroup = std::vector<const TPhysEngine_Static*>;

// The most statics of the group that reach one cell where they stand, on a
// grid of their own: as the group travels, no cell of the field meets more
// of them. Its cells reach half a diagonal further, as a cell of the field
// may lie anywhere over one of them.
int CrowdGroupPeak(const TCrowdGroup& group) {
    if (group.size() < 2) return static_cast<int>(group.size());
    constexpr double kAnywhere = kCrowdCell * 0.71;
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (const TPhysEngine_Static* s : group) {
        const double r = CrowdReachOf(*s) + kAnywhere;
        left = std::min({left, s->x1 - r, s->x2 - r}), right = std::max({right, s->x1 + r, s->x2 + r});
        top = std::min({top, s->y1 - r, s->y2 - r}), bottom = std::max({bottom, s->y1 + r, s->y2 + r});
    }
    const double columns = std::ceil((right - left) / kCrowdCell) + 1, rows = std::ceil((bottom - top) / kCrowdCell) + 1;
    if (!(columns * rows <= double(kCrowdMaxLayoutCells))) return static_cast<int>(group.size());
    const TCrowdGrid grid{left, top, static_cast<int>(columns), static_cast<int>(rows)};
    std::vector<int> count(static_cast<size_t>(grid.columns) * grid.rows, 0);
    int peak = 0;
    for (const TPhysEngine_Static* s : group)
        grid.Visit(TThickHull(CrowdEnds(*s), CrowdReachOf(*s) + kAnywhere),
                   [&](size_t cell) { return peak = std::max(peak, ++count[cell]), false; });
    return peak;
}

// The count of the field: per cell, the statics that may reach it.
class TCrowdCount {
public:
    TCrowdCount()
        : field_{kCrowdLeft, kCrowdTop, (kCrowdRight - kCrowdLeft + kCrowdCell - 1) / kCrowdCell,
                 (kCrowdBottom - kCrowdTop + kCrowdCell - 1) / kCrowdCell},
          count_(Cells()), inGroup_(Cells()), stamp_(Cells(), -1) {}

    // A static that stays where it stands; true (logged) once a cell holds
    // more than the limit.
    bool AddStanding(const TPhysEngine_Static& s) {
        return field_.Visit(TThickHull(CrowdEnds(s), CrowdReachOf(s)), [&](size_t cell) { return Add(cell, 1); });
    }
    // A group carried over every piece of its travel: each cell counts each
    // of its statics that may reach it, at most the group's peak.
    bool AddGroup(const TCrowdGroup& group, const TStaticTravel& travel) {
        std::vector<TCrowdShape> pieces;
        for (const auto& piece : travel.pieces) {
            TCrowdShape shifts;
            for (const auto& d : piece) shifts.push_back({d.x, d.y});
            pieces.push_back(CrowdHull(std::move(shifts)));
        }
        const int peak = CrowdGroupPeak(group);
        touched_.clear();
        if (group.size() * pieces.size() <= kCrowdExactWork) {
            for (const TPhysEngine_Static* s : group) {
                ++serial_;
                const TCrowdShape ends = CrowdEnds(*s);
                for (const TCrowdShape& piece : pieces)
                    field_.Visit(TThickHull(CrowdSwept(ends, piece), CrowdReachOf(*s)), [&](size_t cell) {
                        if (Stamp(cell) && inGroup_[cell]++ == 0) touched_.push_back(cell);
                        return false;
                    });
            }
        } else {
            // The hull of all the group's statics carried instead, at its
            // peak wherever it reaches.
            ++serial_;
            TCrowdShape ends;
            double reach = 0;
            for (const TPhysEngine_Static* s : group) {
                for (const TCrowdPoint& p : CrowdEnds(*s)) ends.push_back(p);
                reach = std::max(reach, CrowdReachOf(*s));
            }
            ends = CrowdHull(std::move(ends));
            for (const TCrowdShape& piece : pieces)
                field_.Visit(TThickHull(CrowdSwept(ends, piece), reach), [&](size_t cell) {
                    if (Stamp(cell)) {
                        inGroup_[cell] = peak;
                        touched_.push_back(cell);
                    }
                    return false;
                });
        }
        for (const size_t cell : touched_) {
            if (Add(cell, std::min(inGroup_[cell], peak))) return true;
            inGroup_[cell] = 0;
        }
        return false;
    }

private:
    size_t Cells() const { return static_cast<size_t>(field_.columns) * field_.rows; }
    bool Add(size_t cell, int n) {
        count_[cell] += n;
        if (count_[cell] <= kPackMaxStaticsAtOneSpot) return false;
        LogPackLimit("statics within reach of one spot", kPackMaxStaticsAtOneSpot);
        return true;
    }
    // Whether the cell is met for the first time in this round of stamps.
    bool Stamp(size_t cell) {
        if (stamp_[cell] == serial_) return false;
        stamp_[cell] = serial_;
        return true;
    }

    TCrowdGrid field_;
    std::vector<int> count_, inGroup_, stamp_;
    std::vector<size_t> touched_;
    int serial_ = 0;
};

}  // namespace

bool StaticsCrowded(const TPhysEngine& e, const TStaticTravels& travels) {
    TCrowdCount count;
    // Statics that stay count where they stand; the others by their group,
    // in the order each group's first static is listed.
    std::vector<const TStaticTravel*> order;
    std::map<const TStaticTravel*, TCrowdGroup> groups;
    for (const auto& s : e.Statics) {
        if (!(CrowdReachOf(*s) >= 0)) continue;  // no radius to reach with
        const TStaticTravel* travel = travels ? travels(*s) : nullptr;
        if (travel && !travel->pieces.empty()) {
            TCrowdGroup& group = groups[travel];
            if (group.empty()) order.push_back(travel);
            group.push_back(s.get());
        } else if (count.AddStanding(*s)) {
            return true;
        }
    }
    for (const TStaticTravel* travel : order)
        if (count.AddGroup(groups[travel], *travel)) return true;
    return false;
}
