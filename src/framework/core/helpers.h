// Small shared helpers: distances, random shortcuts, easing, bounds tests,
// text measures, a clipped image draw and the score formatter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/random.h"

float Distance(float x1, float y1, float x2, float y2);
float PointDistance(float x1, float y1, float x2, float y2);  // the same as Distance

// Rand(a, b) when s is 0, else Rand(a / s, b / s) with the bounds truncated.
int RandScaled(int a, int b, float s);
// Rnd(a, b) when c is 0, else Rnd(a / c, b / c).
float RndScaled(float a, float b, float c);
// 0 when Rand(0, n) gives 0, else Rand(0, m).
int RandChance(int n, int m);
// 0 when Rnd(0, x) gives 0, else Rnd(0, y).
float RndChance(float x, float y);
// +1 or -1, even odds.
int RandSign();

// Channels of a packed 0xAARRGGBB colour.
uint8_t ColorRed(int argb);
uint8_t ColorGreen(int argb);
uint8_t ColorBlue(int argb);

// a + (b - a) / c.
float EaseToward(float a, float b, float c);
// value moved toward target by |target - value| / divisor; the target itself
// when value is already there.
float Approach(float value, float target, float divisor);
float Clamp(float value, float lo, float hi);
// value raised by step, stopped at top; true once it is there.
bool RiseTo(float& value, float step, float top);
// value lowered by step, stopped at bottom; true once it is there.
bool FallTo(float& value, float step, float bottom);

// 1 when a circle of radius r at (x, y) lies wholly off the display.
int IsOffScreen(int x, int y, int r);
// 1 when (x, y) lies outside 0..w-1, 0..h-1.
int IsOutOfBounds(int x, int y, int w, int h);
// 1 when (px, py) lies in the rectangle, all four edges included.
int PointInRect(int px, int py, int x, int y, int w, int h);

// Width of text, and height of "X", in an image font (the current one when
// null); the drawing state is left as it was.
int TextWidthInFont(const std::string& text, const TImageFontPtr& font);
int FontHeight(const TImageFontPtr& font);
// Draws a w x h window of the image frame whose top-left corner sits at
// (x, y) (moved by the image's handle scaled to the window), showing the
// image scrolled by (ox, oy).
void DrawImageClipped(const TImagePtr& image, float x, float y, float ox, float oy, float w, float h,
                      int frame);

// A random non-null entry; the entries must be filled from the start of the
// array. Null when there is none.
template <class T>
std::shared_ptr<T> RandomElement(const std::vector<std::shared_ptr<T>>& items) {
    int n = 0;
    for (const auto& it : items)
        if (it) ++n;
    if (n == 0) return nullptr;
    return items[static_cast<size_t>(Rand(0, n - 1))];
}

// Decimal text with "," before each group of three digits: 1234567 gives
// "1,234,567"; a negative number keeps its sign in front.
std::string FormatThousands(int n);
