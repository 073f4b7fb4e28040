// Figures drawn on more than one screen's pictures.
#pragma once

#include "pictures/art.h"
#include "pictures/shapes.h"

// A boss creature with optional horns and crown, blinking or not.
void Boss(cairo_t* cr, double w, double h, TRgb c, bool blink, int horns, bool crown);

// The zeppelin, whole or crushed, its propeller turned to `prop`.
void Zeppelin(cairo_t* cr, double w, double h, bool crushed, double prop);
