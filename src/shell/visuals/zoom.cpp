#include "shell/visuals/zoom.h"

#include "village/village_mode.h"

float VillageZoom() { return gVillage ? gVillage->Closing_scale : 1.0f; }
