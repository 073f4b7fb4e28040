#include "puzzle/world/wall_effects.h"

#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"

void WallEmitter(const std::string& effect, float x, float y, int under) {
    auto config = gResManager ? gResManager->GetEffect(effect) : nullptr;
    if (!config) return;
    TEmitter::Create(x, y, config, under);  // handed to the game interface once it lands
}

void WallDust(int, int, int) {}
