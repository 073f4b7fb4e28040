// The puzzle world: physics, statics and the playfield. STAND-IN: created by
// the start-up, nothing more yet.
#pragma once

#include <memory>

class TWorld {};

extern std::shared_ptr<TWorld> gWorld;
