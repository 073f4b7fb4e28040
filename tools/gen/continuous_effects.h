// Effects that run until their owner stops them; every other effect is a
// one-shot burst and carries a time-out so that its emitter ends by itself.
// Shared by the generator and the data checker.
#pragma once

#include <string>
#include <vector>

inline const std::vector<std::string>& ContinuousEffects() {
    static const std::vector<std::string> ids = {
        "EFFECT_FREEZE02", "EFFECT_SMOKE01", "EFFECT_SMOKE02", "EFFECT_BUBBLE", "EFFECT_RAIN", "EFFECT_SNOW",
        "EFFECT_SALUTE", "EFFECT_WATERFALL", "EFFECT_WATERFALL2", "EFFECT_WATERFALL3", "EFFECT_WATERFALL4",
        "EFFECT_SMOKE_PIPE_BIG", "EFFECT_SMOKE_PIPE_LITTLE", "EFFECT_SMOKE01_VILLAGE", "EFFECT_SMOKE02_VILLAGE",
        "EFFECT_ZEPPELIN_SMOKE", "EFFECT_PORTAL_01", "EFFECT_PORTAL_02", "EFFECT_PORTAL_SMOKE", "EFFECT_FIRE_BODY",
        "EFFECT_FIRE_BODY2", "EFFECT_FIRE_SMOKE", "EFFECT_FIRE_SMOKE2", "EFFECT_FIRE_SPARKS", "EFFECT_FIRE_SPARKS2",
        "EFFECT_GEYSIR_01", "EFFECT_GEYSIR_02", "EFFECT_UPGRADE_BUILD_BEFORE", "EFFECT_UPGRADE_BUILD_BEFORE2",
        "EFFECT_BEAM", "EFFECT_BEAM_SNOW", "EFFECT_UPGRADE_BUILD_SNOW", "EFFECT_UPGRADE_BUILD_SNOW2",
        "EFFECT_UPGRADE_BUILD_ROAD2", "EFFECT_UPGRADE_BUILD", "EFFECT_UPGRADE_BUILD_UNDER", "EFFECT_TROPHY_01",
        "EFFECT_TROPHY_STAR_01"};
    return ids;
}

