// The table of sound effects: each id with its group and its recipe.
#pragma once

#include <functional>
#include <vector>

#include "sounds/synth.h"

namespace sound {

using TRecipe = std::function<void(TMono&, TRng&)>;

// One sound effect: its id, the group the game loads it with, and how it
// is made from a generator seeded by its id.
struct TSoundDef {
    const char* id;
    const char* group;
    TRecipe make;
};

// Every sound effect, in a fixed order.
const std::vector<TSoundDef>& SoundDefs();

}  // namespace sound
