#include "framework/core/color.h"

#include <cstdint>

// Set, SetCalcColor and ApplyColor touch the drawing state and live with it
// in graphics_state.cpp, so code that only reads colours needs no display.

TColorPtr gColorPeach = MakeColor(252, 187, 143);
TColorPtr gColorCream = MakeColor(255, 230, 180);
TColorPtr gColorWhite = MakeColor(255, 255, 255);
TColorPtr gColorNight = MakeColor(10, 10, 30);

namespace {
// start + (end - start) * t / total, multiplied before dividing; the product
// is taken in 64 bits so large t cannot overflow.
int Lerp(int start, int end, int t, int total) {
    return start + static_cast<int>(static_cast<int64_t>(end - start) * t / total);
}
}  // namespace

int TColor::StartColor(int r_, int g_, int b_, float a_) {
    r0 = r_;
    g0 = g_;
    b0 = b_;
    a0 = a_;
    return 0;
}

int TColor::EndColor(int r_, int g_, int b_, float a_) {
    r1 = r_;
    g1 = g_;
    b1 = b_;
    a1 = a_;
    return 0;
}

int TColor::CalcColor(int t, int total) {
    if (total == 0) return 0;
    r = Lerp(r0, r1, t, total);
    g = Lerp(g0, g1, t, total);
    b = Lerp(b0, b1, t, total);
    a = a0 + (a1 - a0) * static_cast<float>(t) / static_cast<float>(total);
    fulltime = t >= total ? 1 : 0;
    return 0;
}

int TColor::SetNewColor(int r_, int g_, int b_) {
    r = r_;
    g = g_;
    b = b_;
    return 0;
}

TColorPtr TColor::Create(int r_, int g_, int b_) {
    auto c = std::make_shared<TColor>();
    c->r = r_;
    c->g = g_;
    c->b = b_;
    return c;
}

TColorPtr MakeColor(int r, int g, int b) {
    auto c = TColor::Create(r, g, b);
    c->StartColor(r, g, b, 0);
    return c;
}

TColorPtr MakeColorA(int r, int g, int b, float a) {
    auto c = TColor::Create(r, g, b);
    c->a = a;
    c->StartColor(r, g, b, a);
    c->UseAlpha = 1;
    return c;
}

TColorPtr OffsetColor(const TColorPtr& c, int d) {
    if (!c) return nullptr;
    auto o = TColor::Create(c->r + d, c->g + d, c->b + d);
    o->StartColor(c->r0 + d, c->g0 + d, c->b0 + d, c->a0);
    o->a = c->a;
    o->UseAlpha = c->UseAlpha;
    return o;
}
