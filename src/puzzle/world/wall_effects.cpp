/*
 * Turns an effect id into an emitter handed to the game interface, doing nothing when the
 * interface, resource manager or effect is missing; dust goes through EmitDust.
 */
#include "puzzle/world/wall_effects.h"

#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"
#include "puzzle/hud/game_interface.h"

void WallEmitter(const std::string& effect, float x, float y, int under) {
    if (!gGameInterface || !gResManager) return;
    auto config = gResManager->GetEffect(effect);
    if (!config) return;
    gGameInterface->AddEmitter(TEmitter::Create(x, y, config, under));
}

void WallDust(int x, int y, int under) { EmitDust(x, y, under); }
