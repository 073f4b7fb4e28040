// Named scenes shared by the tests, the scripted driver and the benchmarks,
// so that a figure, a picture and a test speak of the same thing.
//
// - The box pile: boxes built by the game's own box builder
//   (TBlock::CreateBlockGroupIn) in rows on a walled floor, at rest; physics
//   only, no game screen. Tests of the physics step and bench/physics_pile.
// - The busy level: 171 boxes on a floor across the whole screen over water,
//   packed as a level of its own. bench/puzzle_frame times its frames and
//   `lumo-driver --scene busy-level` runs a script over it.
#pragma once

#include <string>
#include <vector>

#include "driver/level_folder.h"
#include "puzzle/physics/phys_engine.h"

// The game's box is 96 units across (its centre particle's outline).
constexpr float kGameBoxSide = 96;

struct TBoxPileLayout {
    int boxes = 200;
    int columns = 20;
    float floorY = 2000;  // the floor's line
    float left = 0, right = 2600;
    float spacing = 120;  // between box centres
};

// One box as the game builds and marks it, its centre on (cx, cy), standing
// still. The game's size: a scaled box's links would keep the places of
// their unscaled lengths in the engine's list, as a box the game resizes.
TPhysGroupPtr AddGameBox(TPhysEngine& engine, float cx, float cy);

// How high the walls stand above the floor: two rows more than the boxes.
float WallHeight(const TBoxPileLayout& layout);

// A floor and two walls around [left, right], and the boxes in rows above
// the floor (every other row shifted by a tenth of a box), at rest.
void BuildBoxPile(TPhysEngine& engine, const TBoxPileLayout& layout = TBoxPileLayout());

// The busy level: nine rows of nineteen boxes coloured so that no two
// neighbours match, on a floor across the whole screen over water with its
// fish and bubbles; a clearing level without a clock worth the name.
constexpr int kBusyLevelBoxes = 171;
std::vector<TLevelFolder::TMember> BusyLevelMembers();

// Packs the busy level into folder as levels 1 and 2 of one stage (level 2
// starts without a story dialog) and returns 2, the level to start; 0 when
// it could not be packed.
int AddBusyLevel(TLevelFolder& folder);
