// Points laid evenly along a line, in whole pixels and whole degrees, as the
// arcs and the chase lights place their vertices and lamps.
#pragma once

#include <cmath>

namespace line_steps {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// The direction from (x1, y1) to (x2, y2) in degrees, truncated.
inline int Direction(int x1, int y1, int x2, int y2) {
    return static_cast<int>(std::atan2(static_cast<double>(y2 - y1), static_cast<double>(x2 - x1)) / kDegToRad);
}

// Point k of the walk from (x1, y1) by `step` pixels in direction a, truncated.
inline void PointAlong(int x1, int y1, int a, int step, int k, int& x, int& y) {
    x = static_cast<int>(x1 + k * step * std::cos(a * kDegToRad));
    y = static_cast<int>(y1 + k * step * std::sin(a * kDegToRad));
}

}  // namespace line_steps
