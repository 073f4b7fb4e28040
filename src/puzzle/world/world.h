// The puzzle world: physics, statics and the playfield. STAND-IN: created by
// the start-up, nothing more yet.
#pragma once

#include <memory>

class TWorld {
public:
    float CreaturesToRelease = 0;  // the level's goal for the fill gauge
    int CriticalLine = 0;          // y of the critical line
};

extern std::shared_ptr<TWorld> gWorld;
