/*
 * Runs the geometry helpers over tables of shapes and compares what comes back with points worked
 * out by hand. In the two intersection tables an empty expected point means that the function must
 * return null, and a filled one that it must return that point. The loops therefore check for null
 * first and compare coordinates only on a hit. The last two tests cover side effects and edges:
 * which arguments are changed, and which borders belong to a rectangle.
 */
#include "framework/core/geometry.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct TSegCase {
    const char* what;
    TVector a1, a2, b1, b2;
    std::optional<TVector> hit;
};

// For collinear segments the expected point is the low end of the shared stretch: x 0..10 and
// 8..20 share 8..10, giving 8. The vertical row lists b from 300 down to 200, so the order of the
// ends must not matter.
TEST(Geometry, SegmentIntersectionTable) {
    const TSegCase cases[] = {
        {"crossing", {0, 0}, {10, 0}, {5, -5}, {5, 5}, TVector(5, 0)},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, std::nullopt},
        {"touching ends", {0, 0}, {10, 10}, {10, 10}, {20, 0}, TVector(10, 10)},
        {"lines cross beyond a's end", {0, 0}, {4, 0}, {5, -5}, {5, 5}, std::nullopt},
        {"lines cross beyond b's end", {0, 0}, {10, 0}, {5, 1}, {5, 5}, std::nullopt},
        {"collinear overlapping, vertical", {5, 0}, {5, 600}, {5, 300}, {5, 200}, TVector(5, 200)},
        {"collinear overlapping, horizontal", {0, 3}, {10, 3}, {8, 3}, {20, 3}, TVector(8, 3)},
        {"collinear apart", {0, 0}, {10, 0}, {20, 0}, {30, 0}, std::nullopt},
        {"collinear apart, vertical", {5, 0}, {5, 100}, {5, 300}, {5, 200}, std::nullopt},
        {"collinear sharing one end", {0, 0}, {10, 0}, {10, 0}, {30, 0}, TVector(10, 0)},
        {"point on a segment", {0, 0}, {10, 0}, {4, 0}, {4, 0}, TVector(4, 0)},
        {"point off a segment", {0, 0}, {10, 0}, {14, 0}, {14, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = SegmentIntersection(c.a1, c.a2, c.b1, c.b2);
        // A mismatch ends the whole test here, which keeps the lines below from reading an
        // expected point that is not there.
        ASSERT_EQ(got != nullptr, c.hit.has_value()) << c.what;
        if (got) {
            EXPECT_FLOAT_EQ(got->x, c.hit->x) << c.what;
            EXPECT_FLOAT_EQ(got->y, c.hit->y) << c.what;
        }
    }
}

struct TCircleCase {
    const char* what;
    TVector centre;
    float r;
    TVector p1, p2;
    std::optional<TVector> hit;
};

// The point returned is the foot of the perpendicular from the centre, not where the line enters
// the circle. In the tolerance rows, length 1 gives C^2 = 5.29 against 4 + 2, a hit; length 20
// gives 2116 against 1600 + 2, a miss.
TEST(Geometry, CircleSegmentIntersectionTable) {
    const TCircleCase cases[] = {
        {"horizontal line through the circle", {5, 5}, 3, {0, 6}, {10, 6}, TVector(5, 6)},
        {"vertical line through the circle", {5, 5}, 3, {4, 0}, {4, 10}, TVector(4, 5)},
        {"slanted line through the centre", {5, 5}, 2, {0, 0}, {10, 10}, TVector(5, 5)},
        {"line passing outside", {0, 0}, 2, {-10, 5}, {10, 5}, std::nullopt},
        // The tolerance of 2 is on C^2 against r^2 (A^2 + B^2), so it widens
        // the circle for short segments only.
        {"within the tolerance, short segment", {0, 0}, 2, {-0.5f, 2.3f}, {0.5f, 2.3f}, TVector(0, 2.3f)},
        {"same line, long segment", {0, 0}, 2, {-10, 2.3f}, {10, 2.3f}, std::nullopt},
        {"both ends the same point", {0, 0}, 5, {1, 1}, {1, 1}, std::nullopt},
        // Off-grid positions: the foot must stay exactly on an axis-parallel
        // line, or a rounding step reads as n/0 and turns the hit away.
        {"vertical line, off-grid centre", {123.4f, 250.7f}, 10, {117.0f, 10.5f}, {117.0f, 590.25f},
         TVector(117.0f, 250.7f)},
        {"horizontal line, off-grid centre", {123.4f, 250.7f}, 10, {10.5f, 255.8f}, {590.25f, 255.8f},
         TVector(123.4f, 255.8f)},
    };
    for (const auto& c : cases) {
        // Copies are needed because the function changes the points it is given, and the table is
        // const.
        TVector p1 = c.p1, p2 = c.p2;
        auto got = CircleSegmentIntersection(c.centre, c.r, p1, p2);
        ASSERT_EQ(got != nullptr, c.hit.has_value()) << c.what;
        if (got) {
            EXPECT_NEAR(got->x, c.hit->x, 1e-4) << c.what;
            EXPECT_NEAR(got->y, c.hit->y, 1e-4) << c.what;
        }
    }
}

// The points come back relative to the centre: (0, 6) less (5, 5) is (-5, 1). A caller that needs
// its points later must pass copies.
TEST(Geometry, CircleSegmentIntersectionMovesTheCallersPoints) {
    TVector p1(0, 6), p2(10, 6);
    CircleSegmentIntersection(TVector(5, 5), 3, p1, p2);
    EXPECT_FLOAT_EQ(p1.x, -5);
    EXPECT_FLOAT_EQ(p1.y, 1);
    EXPECT_FLOAT_EQ(p2.x, 5);
}

TEST(Geometry, RectanglesAndVectors) {
    TRect r;
    r.width = 10;
    r.height = 10;
    // Left and top edges belong to the rectangle, right and bottom do not: with width 10, x 9 is
    // inside and 10 is outside.
    EXPECT_EQ(r.Contains(0, 0), 1);
    EXPECT_EQ(r.Contains(9, 9), 1);
    EXPECT_EQ(r.Contains(10, 5), 0);
    EXPECT_EQ(r.Contains(5, 10), 0);
    EXPECT_EQ(r.Contains(-1, 5), 0);

    struct {
        float x, y, w, h;
        int hit;
    } others[] = {{5, 5, 10, 10, 1}, {10, 0, 5, 5, 0}, {0, 10, 5, 5, 0}, {-5, -5, 5, 5, 0},
                  {2, 2, 1, 1, 1},   {-5, -5, 30, 30, 1}, {9.5f, 9.5f, 1, 1, 1}};
    // Rectangles that only share an edge do not intersect, while half a unit of overlap at 9.5 is
    // enough. Asking both ways round must give the same answer.
    for (const auto& o : others) {
        auto other = CreateRect(o.x, o.y, o.w, o.h);
        EXPECT_EQ(r.Intersects(*other), o.hit) << o.x << "," << o.y;
        EXPECT_EQ(other->Intersects(r), o.hit) << o.x << "," << o.y;
    }

    auto v = CreateVector(3, -4);
    // Reverse changes the vector in place and returns that same object, so no reversed copy is
    // made.
    TVector& same = v->Reverse();
    EXPECT_EQ(&same, v.get());
    EXPECT_FLOAT_EQ(v->x, -3);
    EXPECT_FLOAT_EQ(v->y, 4);
}

}  // namespace
