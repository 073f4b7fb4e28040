// Pictures of the village buildings, drawn at their layout size on a
// transparent canvas: the main picture, the window lights shown at night
// and the shade drawn over villagers at the door.
#pragma once

#include "pictures/paint.h"
#include "villages/layout.h"

enum class TBuildingLayer { Main, Light, Shadow };

// Whether the building has windows (a light picture) and a doorway (a
// shadow picture).
bool HasLight(const TLayoutBuilding& b);
bool HasShadow(const TLayoutBuilding& b);

void PaintBuilding(cairo_t* cr, const TLayoutBuilding& b, bool snow, TBuildingLayer layer);
