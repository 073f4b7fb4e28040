/*
 * Works out distances, random picks, easing steps, bounds tests and number text from its
 * arguments, keeping no state of its own. Random results come from Rand and Rnd; the chance
 * helpers draw a second time only when the first draw is not 0, so the count of numbers they use
 * up varies. RiseTo and FallTo change the caller's value in place.
 */
#include "framework/core/helpers.h"

#include <algorithm>
#include <cmath>

float Distance(float x1, float y1, float x2, float y2) {
    float dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

float PointDistance(float x1, float y1, float x2, float y2) { return Distance(x1, y1, x2, y2); }

int RandScaled(int a, int b, float s) {
    if (s == 0) return Rand(a, b);
    // A larger s narrows the range and can pull the lower bound to 0: 1 and 10 with s = 4 give
    // Rand(0, 2).
    return Rand(static_cast<int>(a / s), static_cast<int>(b / s));
}

float RndScaled(float a, float b, float c) {
    if (c == 0) return static_cast<float>(Rnd(a, b));
    return static_cast<float>(Rnd(a / c, b / c));
}

int RandChance(int n, int m) {
    if (Rand(0, n) == 0) return 0;
    return Rand(0, m);
}

float RndChance(float x, float y) {
    if (Rnd(0, x) == 0) return 0;
    return static_cast<float>(Rnd(0, y));
}

int RandSign() { return Rand(0, 1) == 0 ? -1 : 1; }

uint8_t ColorRed(int argb) { return static_cast<uint8_t>((static_cast<uint32_t>(argb) >> 16) & 0xFF); }
uint8_t ColorGreen(int argb) { return static_cast<uint8_t>((static_cast<uint32_t>(argb) >> 8) & 0xFF); }
uint8_t ColorBlue(int argb) { return static_cast<uint8_t>(static_cast<uint32_t>(argb) & 0xFF); }

float EaseToward(float a, float b, float c) { return a + (b - a) / c; }

float Approach(float value, float target, float divisor) {
    if (value == target) return target;
    float step = std::fabs(target - value) / divisor;
    return value < target ? value + step : value - step;
}

// The upper bound is applied last, so hi wins if lo exceeds it.
float Clamp(float value, float lo, float hi) { return std::min(std::max(value, lo), hi); }

bool RiseTo(float& value, float step, float top) {
    value += step;
    if (value >= top) {
        value = top;
        return true;
    }
    return false;
}

bool FallTo(float& value, float step, float bottom) {
    value -= step;
    if (value <= bottom) {
        value = bottom;
        return true;
    }
    return false;
}

int IsOutOfBounds(int x, int y, int w, int h) { return x < 0 || x >= w || y < 0 || y >= h ? 1 : 0; }

int PointInRect(int px, int py, int x, int y, int w, int h) {
    return px >= x && px <= x + w && py >= y && py <= y + h ? 1 : 0;
}

std::string FormatThousands(int n) {
    // Digits of the magnitude in 64 bits, so the most negative int has one.
    long long v = n;
    bool negative = v < 0;
    std::string digits = std::to_string(negative ? -v : v);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one at i = 1
        // and i = 4. The i > 0 test keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}
