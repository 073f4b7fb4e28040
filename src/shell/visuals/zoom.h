// The village's zoom factor that effects drawn over the village multiply
// their positions and scales by.
#pragma once

// gVillage's Closing_scale: 1 except while the village zooms in or out (and
// 1 before the village screen exists).
float VillageZoom();
