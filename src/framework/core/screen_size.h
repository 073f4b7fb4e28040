// The game's screen space: every position the game works with is in these
// pixels, whatever the size of the window that shows it. Full-screen widgets,
// viewports and veils are this size; the display opens at it.
#pragma once

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
