#include "framework/core/geometry.h"

#include <algorithm>
#include <cmath>

int TRect::Contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height ? 1 : 0;
}

int TRect::Intersects(const TRect& o) const {
    if (o.x >= x + width || o.x + o.width <= x) return 0;
    if (o.y >= y + height || o.y + o.height <= y) return 0;
    return 1;
}

TVector& TVector::Reverse() {
    x = -x;
    y = -y;
    return *this;
}

TRectPtr CreateRect(float x, float y, float width, float height) {
    auto r = std::make_shared<TRect>();
    r->x = x;
    r->y = y;
    r->width = width;
    r->height = height;
    return r;
}

TVectorPtr CreateVector(float x, float y) { return std::make_shared<TVector>(x, y); }

namespace {

float Cross(float ux, float uy, float vx, float vy) { return ux * vy - uy * vx; }

// Whether collinear segments a1-a2 and b1-b2 share at least one point.
bool CollinearOverlap(const TVector& a1, const TVector& a2, const TVector& b1, const TVector& b2) {
    // Project onto the longer of the two directions, so a segment shrunk to
    // a point is still measured against the other.
    float ax = a2.x - a1.x, ay = a2.y - a1.y;
    float bx = b2.x - b1.x, by = b2.y - b1.y;
    const bool useA = ax * ax + ay * ay >= bx * bx + by * by;
    const TVector& o = useA ? a1 : b1;
    float dx = useA ? ax : bx, dy = useA ? ay : by;
    float len2 = dx * dx + dy * dy;
    if (len2 == 0) return a1.x == b1.x && a1.y == b1.y;  // two single points
    auto along = [&](const TVector& p) { return ((p.x - o.x) * dx + (p.y - o.y) * dy) / len2; };
    // The projected segment of the other one, against 0..1 of the base.
    float p0 = useA ? along(b1) : along(a1);
    float p1 = useA ? along(b2) : along(a2);
    return std::max(p0, p1) >= 0 && std::min(p0, p1) <= 1;
}

}  // namespace

TVectorPtr SegmentIntersection(const TVector& a1, const TVector& a2, const TVector& b1,
                               const TVector& b2) {
    const float dax = a2.x - a1.x, day = a2.y - a1.y;
    const float dbx = b2.x - b1.x, dby = b2.y - b1.y;
    const float wx = b1.x - a1.x, wy = b1.y - a1.y;
    const float d = Cross(dax, day, dbx, dby);
    const float wa = Cross(wx, wy, dax, day);
    const float wb = Cross(wx, wy, dbx, dby);
    if (d == 0) {
        if (wa == 0 && wb == 0 && CollinearOverlap(a1, a2, b1, b2))
            return CreateVector(b1.x, std::min(b1.y, b2.y));
        return nullptr;
    }
    const float s = wa / d, t = wb / d;
    if (s < 0 || s > 1 || t < 0 || t > 1) return nullptr;
    return CreateVector(a1.x + t * dax, a1.y + t * day);
}

TVectorPtr CircleSegmentIntersection(const TVector& centre, float r, TVector& p1, TVector& p2) {
    p1.x -= centre.x;
    p1.y -= centre.y;
    p2.x -= centre.x;
    p2.y -= centre.y;
    // Worked in double: in float the foot on an axis-parallel line drifts off
    // it by a rounding step, and the n/0 rule below would then turn away a
    // real hit.
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    const double A = y1 - y2;
    const double B = x2 - x1;
    const double C = x1 * y2 - x2 * y1;
    const double ab2 = A * A + B * B;
    if (ab2 == 0) return nullptr;  // p1 and p2 coincide: no line
    if (C * C > static_cast<double>(r) * r * ab2 + 2.0) return nullptr;
    double x0 = -A * C / ab2;
    double y0 = -B * C / ab2;
    // The foot lies on the line: on a vertical or horizontal line it shares
    // that coordinate with the ends exactly, whatever the rounding.
    if (B == 0) x0 = x1;
    if (A == 0) y0 = y1;
    // The foot must lie between the ends: its fractions along x and along y
    // must agree. An axis-parallel line makes one fraction 0/0, which says
    // nothing and does not reject; a non-zero amount over 0 does.
    auto fraction = [](double num, double den, bool& ok, bool& known) {
        known = false;
        ok = true;
        if (den == 0) {
            ok = num == 0;  // 0/0 accepts; n/0 rejects
            return 0.0;
        }
        known = true;
        return num / den;
    };
    bool okX, knownX, okY, knownY;
    const double fx = fraction(x0 - x1, x2 - x1, okX, knownX);
    const double fy = fraction(y0 - y1, y2 - y1, okY, knownY);
    if (!okX || !okY) return nullptr;
    if (knownX && knownY && !(std::fabs(fx - fy) < 1)) return nullptr;
    return CreateVector(static_cast<float>(x0 + centre.x), static_cast<float>(y0 + centre.y));
}
