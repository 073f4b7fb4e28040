// The particle effects the wall, the obstacles and the ray hand to the game
// interface.
#pragma once

#include <string>

// An emitter of that effect at (x, y), handed to the game interface; under 1
// draws it beneath the pile.
void WallEmitter(const std::string& effect, float x, float y, int under);
// A dust puff at (x, y).
void WallDust(int x, int y, int under);
