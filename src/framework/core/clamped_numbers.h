// Number conversions that stay defined for any input. Numbers read from data
// and save files, and sums made from them, may be anything, so truncation
// toward zero is clamped to the target's range (NaN reads as 0) instead of
// being left to the compiler.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

inline int64_t TruncToInt64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

inline int TruncToInt(double v) {
    const int64_t t = TruncToInt64(v);
    if (t > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (t < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

// How far off the screen a place may be drawn, in pixels either way.
constexpr double kDrawReach = 1 << 20;

// A place to draw at, in whole pixels: truncated toward zero and held within
// kDrawReach (NaN reads as 0), so that sums and differences of two places
// stay within int's range and a line between two spans a bounded length,
// wherever a body has flown.
inline int TruncToPixel(double v) { return TruncToInt(std::clamp(v, -kDrawReach, kDrawReach)); }

// a + b held at the ends of int's range.
inline int SaturatedAdd(int a, int b) {
    const int64_t s = static_cast<int64_t>(a) + b;
    if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(s);
}
