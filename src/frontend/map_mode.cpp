#include "frontend/map_mode.h"

std::shared_ptr<TMapMode> gMapMode;
