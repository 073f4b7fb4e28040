// The puzzle world: physics, statics and the playfield. STAND-IN: created by
// the start-up, nothing more yet.
#pragma once

#include <memory>

#include "puzzle/physics/phys_engine.h"

class TWorld {
public:
    TPhysEngine Physics;  // the puzzle's engine: boxes, claw, scenery
};

extern std::shared_ptr<TWorld> gWorld;
