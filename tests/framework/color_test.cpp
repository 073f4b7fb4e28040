#include "framework/core/color.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"

namespace {

TEST(Color, SetClampsTo254AndKeepsTheClampedValues) {
    auto c = MakeColor(255, 300, -5);
    c->Set();
    EXPECT_EQ(c->r, 254);
    EXPECT_EQ(c->g, 254);
    EXPECT_EQ(c->b, 0);
    int r, g, b;
    GetColor(r, g, b);
    EXPECT_EQ(r, 254);
    EXPECT_EQ(g, 254);
    EXPECT_EQ(b, 0);
}

TEST(Color, SetAppliesAlphaOnlyWhenAsked) {
    SetAlpha(1);
    MakeColor(10, 10, 10)->Set();
    EXPECT_FLOAT_EQ(GetAlpha(), 1);
    MakeColorA(10, 10, 10, 0.25f)->Set();
    EXPECT_FLOAT_EQ(GetAlpha(), 0.25f);
    ApplyColor(nullptr);  // no colour, no change
    EXPECT_FLOAT_EQ(GetAlpha(), 0.25f);
    SetAlpha(1);
}

TEST(Color, CalcColorInterpolatesInIntegers) {
    TColor c;
    c.StartColor(0, 100, 10, 0);
    c.EndColor(255, 0, 10, 1);
    struct {
        int t, total, r, g, fulltime;
        float a;
    } cases[] = {
        {0, 3, 0, 100, 0, 0},      {1, 3, 85, 67, 0, 1.0f / 3},  // 100 - 100/3 truncates toward zero
        {2, 3, 170, 34, 0, 2.0f / 3}, {3, 3, 255, 0, 1, 1},
        {6, 3, 510, -100, 1, 2},   // beyond the end: extrapolated, not clamped
        {-3, 3, -255, 200, 0, -1},
    };
    for (const auto& k : cases) {
        c.CalcColor(k.t, k.total);
        EXPECT_EQ(c.r, k.r) << k.t;
        EXPECT_EQ(c.g, k.g) << k.t;
        EXPECT_EQ(c.b, 10) << k.t;
        EXPECT_FLOAT_EQ(c.a, k.a) << k.t;
        EXPECT_EQ(c.fulltime, k.fulltime) << k.t;
    }
    c.SetNewColor(1, 2, 3);
    c.CalcColor(5, 0);  // total 0: nothing at all
    c.SetCalcColor(5, 0);
    EXPECT_EQ(c.r, 1);
    c.SetCalcColor(3, 3);
    EXPECT_EQ(c.r, 254);  // Set clamped the end colour
}

TEST(Color, ConstructorsAndOffsets) {
    auto plain = TColor::Create(1, 2, 3);
    EXPECT_EQ(plain->r0, 0);
    EXPECT_EQ(plain->UseAlpha, 0);
    auto a = MakeColorA(100, 110, 120, 0.5f);
    EXPECT_EQ(a->g0, 110);
    EXPECT_FLOAT_EQ(a->a0, 0.5f);
    a->EndColor(1, 2, 3, 1);
    auto o = OffsetColor(a, 200);
    EXPECT_EQ(o->r, 300);  // no clamping
    EXPECT_EQ(o->b0, 320);
    EXPECT_FLOAT_EQ(o->a, 0.5f);
    EXPECT_EQ(o->UseAlpha, 1);
    EXPECT_EQ(o->r1, 0);  // the end colour is not copied
    EXPECT_EQ(OffsetColor(nullptr, 1), nullptr);
}

TEST(Color, FrameworkColours) {
    EXPECT_EQ(gColorPeach->r, 252);
    EXPECT_EQ(gColorPeach->g, 187);
    EXPECT_EQ(gColorPeach->b, 143);
    EXPECT_EQ(gColorCream->g, 230);
    EXPECT_EQ(gColorWhite->b, 255);
    EXPECT_EQ(gColorNight->b, 30);
    EXPECT_EQ(gColorNight->r0, 10);
}

// Drawing with a shared colour draws it clamped as Set() does and leaves the
// colour as it was: the widget manager draws every widget with white.
TEST(Color, DrawingWithASharedColourLeavesItAsItWas) {
    ApplyColor(gColorWhite);
    int r, g, b;
    GetColor(r, g, b);
    EXPECT_EQ(r, 254);
    EXPECT_EQ(b, 254);
    EXPECT_EQ(gColorWhite->r, 255);
    EXPECT_EQ(gColorWhite->b, 255);
    auto drawn = MakeColorA(255, 300, -5, 0.5f);
    ApplyColor(drawn);
    EXPECT_FLOAT_EQ(GetAlpha(), 0.5f);
    EXPECT_EQ(drawn->g, 300);
    SetAlpha(1);
}

}  // namespace
