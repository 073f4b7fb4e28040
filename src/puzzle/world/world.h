// The puzzle world: physics, statics and the playfield. STAND-IN: created by
// the start-up, nothing more yet.
#pragma once

#include <memory>

#include "puzzle/physics/phys_engine.h"

class TWorld {
public:
    // The puzzle's engine: boxes, claw, scenery.
    std::shared_ptr<TPhysEngine> Physics = std::make_shared<TPhysEngine>();
};

extern std::shared_ptr<TWorld> gWorld;
