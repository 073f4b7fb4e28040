// The arithmetic behind a box's picture, kept apart from the drawing so the
// rules can be checked without a display.
#pragma once

#include <vector>

class TBlock;

// The box's corner quadrilateral scaled by s about the centre particle and
// shifted by d in both coordinates, as x, y, u, v per vertex: UpRight (1, 0),
// UpLeft (0, 0), DownLeft (0, 1), DownRight (1, 1). False (and xyuv left
// alone) for a removed box.
bool BlockQuad(const TBlock& box, float s, float d, std::vector<float>& xyuv);

// A boss's health bar relative to its centre; false for kinds without one.
struct TBossBar {
    float x, y, width, height;
};
bool BossBarRect(int bossClass, TBossBar& bar);

// The fill of a health bar at armour ratio r: its colour (the dark
// background colour at r <= 0) and its width for a full width w.
struct TBarFill {
    int r, g, b;
    float width;
};
TBarFill BossBarFill(float ratio, float fullWidth);
