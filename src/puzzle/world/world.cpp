#include "puzzle/world/world.h"

std::shared_ptr<TWorld> gWorld;
