// Rectangles, vectors and the intersection tests of rays and obstacles.
#pragma once

#include <memory>

// Half a turn in radians, and a degree in radians, as the float angles use them.
constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;

class TRect {
public:
    float x = 0, y = 0, width = 0, height = 0;
    // Left and top edges inside, right and bottom edges outside.
    int Contains(int px, int py) const;
    // 1 unless one rectangle lies wholly to one side of the other; rectangles
    // that only touch along an edge do not intersect.
    int Intersects(const TRect& other) const;
};
using TRectPtr = std::shared_ptr<TRect>;

class TVector {
public:
    float x = 0, y = 0;
    TVector() = default;
    TVector(float x_, float y_) : x(x_), y(y_) {}
    // Negates both components in place and returns this same vector.
    TVector& Reverse();
};
using TVectorPtr = std::shared_ptr<TVector>;

TRectPtr CreateRect(float x, float y, float width, float height);
TVectorPtr CreateVector(float x, float y);

// The point where segments a1-a2 and b1-b2 meet (ends included), or null.
// Parallel segments give null. Collinear segments that overlap give
// (b1.x, the smaller of b1.y and b2.y): for a vertical ray that is the top
// end of the segment it runs along. Collinear segments apart give null.
TVectorPtr SegmentIntersection(const TVector& a1, const TVector& a2, const TVector& b1,
                               const TVector& b2);
// The foot of the perpendicular from the centre on the line p1-p2 when the
// line passes within r of the centre (a tolerance of 2 on the squared test),
// or null. The foot is then checked by comparing its fractions of the way from
// p1 to p2 along x and along y; an axis-parallel line gives one fraction 0/0,
// which does not reject. Those fractions agree for every point of the line,
// so in effect the whole line is tested, not only the stretch between p1 and
// p2. p1 and p2 are made relative to the centre IN PLACE: pass copies when the
// caller's vectors must stay.
TVectorPtr CircleSegmentIntersection(const TVector& centre, float r, TVector& p1, TVector& p2);
