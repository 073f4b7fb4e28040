// Which island's village the player is on (gVillageType, the profile's
// island, a level's tileset): it picks the village's map, its upgrade
// table and the puzzle's panels, bricks and tints. 0 is no village loaded.
#pragma once

enum TVillageType { VILLAGE_NONE = 0, VILLAGE_DESERT = 1, VILLAGE_SNOW = 2 };
