// Colours with a start-to-end interpolation, and the framework's shared colours.
#pragma once

#include <memory>

class TColor;
using TColorPtr = std::shared_ptr<TColor>;

// A drawing colour. r, g, b are 0..255 as given; Set() clamps them to 0..254
// (and keeps the clamped values) when it makes them the drawing colour. The
// start (r0..a0) and end (r1..a1) colours drive CalcColor's interpolation.
class TColor {
public:
    int r = 0, g = 0, b = 0;
    float a = 0;
    int r0 = 0, g0 = 0, b0 = 0;
    float a0 = 0;
    int r1 = 0, b1 = 0, g1 = 0;
    float a1 = 0;
    int fulltime = 0;  // 1 once an interpolation has reached its end
    int UseAlpha = 0;  // 1: Set() also applies a

    // Makes the colour (and, with UseAlpha, the alpha) the drawing colour.
    int Set();
    // The same drawing colour as Set() gives, the colour itself left as it
    // is: a shared colour is drawn with this (through ApplyColor), so that
    // drawing never changes it.
    void Apply() const;
    int StartColor(int r, int g, int b, float a);
    int EndColor(int r, int g, int b, float a);
    // CalcColor then Set; nothing at all when total is 0.
    int SetCalcColor(int t, int total);
    // Current := start + (end - start) * t / total, integer channels
    // truncated toward zero; no clamping, so t beyond total extrapolates.
    // Nothing when total is 0.
    int CalcColor(int t, int total);
    int SetNewColor(int r, int g, int b);
    // A colour with only r, g, b set.
    static TColorPtr Create(int r, int g, int b);
};

// Current and start colour (r, g, b); alpha 0, UseAlpha 0.
TColorPtr MakeColor(int r, int g, int b);
// Current and start colour (r, g, b, a); UseAlpha 1.
TColorPtr MakeColorA(int r, int g, int b, float a);
// c->Apply() when c is not null: c's drawing colour, c unchanged.
void ApplyColor(const TColorPtr& c);
// A new colour whose current and start channels are c's plus d (no clamping);
// a, a0 and UseAlpha are copied, the end colour stays 0.
TColorPtr OffsetColor(const TColorPtr& c, int d);

// Shared framework colours. Code that changes a colour makes its own copy,
// and code that draws with one applies it (ApplyColor), never Set()s it.
extern TColorPtr gColorPeach;  // 252, 187, 143
extern TColorPtr gColorCream;  // 255, 230, 180
extern TColorPtr gColorWhite;  // 255, 255, 255
extern TColorPtr gColorNight;  // 10, 10, 30
