#include "frontend/map_mode.h"

std::shared_ptr<TMapMode> gMapMode;

void ResetMapModeGlobals() { gMapMode = nullptr; }
