// Fuzzes the readers of a level pack's tag-per-line members (boxes, trolleys,
// moving floor, brick wall) on the same bytes: no input may crash, hang or
// read outside the data.
#include <cstdint>
#include <memory>
#include <vector>

#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/puzzle_globals.h"
#include "puzzle/world/bricks.h"
#include "puzzle/world/floors.h"
#include "puzzle/world/trolleys.h"
#include "puzzle/world/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!gWorld) gWorld = std::make_shared<TWorld>();
    if (!gGame) gGame = std::make_shared<TGame>();
    const std::vector<uint8_t> bytes(data, data + size);
    TTrolley::LoadTrolley(CreateMemoryStream(bytes));
    TBlock::LoadBlocks(CreateMemoryStream(bytes));
    TFloor::Load(CreateMemoryStream(bytes), gWorld->Physics.get());
    TBrick::Load(CreateMemoryStream(bytes));
    gWorld->Physics->ClearWorld();
    ResetPuzzleGlobals();
    return 0;
}
