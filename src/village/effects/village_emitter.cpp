/*
 * Builds particle emitters from named effects, hands them to the village state and also returns
 * them, so that a caller can pause or stop them later.
 */
#include "village/effects/village_emitter.h"

#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"
#include "village/screen/village_screen.h"
#include "village/village_state.h"

std::shared_ptr<TEmitter> VillageEmitter(const std::string& id, float x, float y, int drawUnder) {
    // Without a resource manager the result is null too.
    auto effect = gResManager ? gResManager->GetEffect(id) : nullptr;
    if (!effect) return nullptr;
    auto e = TEmitter::Create(x, y, effect, drawUnder);
    VillageState().AddEmitter(e);
    return e;
}

std::shared_ptr<TEmitter> ChimneySmoke(float x, float y, bool big) {
    return VillageEmitter(big ? "EFFECT_SMOKE_PIPE_BIG" : "EFFECT_SMOKE_PIPE_LITTLE", x, y, 0);
}

float VillageScrollX() { return gVillage ? gVillage->Scroll_x : 0.0f; }
