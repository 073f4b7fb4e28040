// Fuzzes the level description reader (params and image lines) with no
// screens around it, then loads a whole level whose pack holds the same
// description: the water, the decorations and the pack's members (a small
// world and boxes, or the input's own world after a NUL byte) are reached as
// the game reaches them; a second NUL ends the world, and what follows it is
// the pack's path file. No input may crash, hang or open a picture outside
// the data folder.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/level/level.h"
#include "puzzle/level/level_pack.h"
#include "puzzle/level/world_image.h"
#include "puzzle/puzzle_globals.h"
#include "puzzle/world/world.h"
#include "shell/visuals/visuals.h"

namespace {

const char kWorld[] =
    "<world gravity=\"100\" iterations=\"3\" timestep=\"0.05\">\n"
    "<static x1=\"150\" y1=\"540\" x2=\"620\" y2=\"540\" radius=\"8\" friction=\"1\"/>\n"
    "<static x1=\"170\" y1=\"540\" x2=\"170\" y2=\"170\" radius=\"8\" friction=\"1\"/>\n";
const char kBlocks[] =
    "<blocks>\n<block class=\"1\" scale=\"0.55\"/>\n<center x=\"276\" y=\"505\" static=\"0\"/>\n"
    "<block class=\"9\" bonus_class=\"2\" scale=\"0.55\"/>\n<center x=\"330\" y=\"505\" static=\"0\"/>\n";

void Member(const std::string& name, const uint8_t* data, size_t size) {
    PutFile(name, data, size);
    TFile::AddFile(name);
}

void Member(const std::string& name, const char* text) {
    Member(name, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchFolder();
    if (!CreateDir("data/levels", true)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        TLevel level;
        level.LoadLevel(CreateMemoryStream(std::vector<uint8_t>(data, data + size)));
        TWorldImage::Clear();
    }
    const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t descriptionSize = nul ? static_cast<size_t>(nul - data) : size;
    Member("data/levels/level001.xml", data, descriptionSize);
    const uint8_t* end = data + size;
    const uint8_t* nul2 = nul ? static_cast<const uint8_t*>(std::memchr(nul + 1, 0, static_cast<size_t>(end - nul - 1)))
                              : nullptr;
    if (nul) Member("data/levels/level001_world.xml", nul + 1, static_cast<size_t>((nul2 ? nul2 : end) - nul - 1));
    else Member("data/levels/level001_world.xml", kWorld);
    if (nul2) Member("data/levels/level001_path.dat", nul2 + 1, static_cast<size_t>(end - nul2 - 1));
    Member("data/levels/level001_blocks.xml", kBlocks);
    if (TFile::Pack("data/levels/level001.lvl") != 0) std::abort();

    ResetLevelPacks();
    gWorld = std::make_shared<TWorld>();
    gGame = std::make_shared<TGame>();
    gLevel = std::make_shared<TLevel>();
    gLevelCount = 2;
    gLevel->Load(1);
    TWorldImage::Clear();
    TBlock::ClearBlocks();
    gWorld->Clear();
    ResetPuzzleGlobals();
    ResetVisualsGlobals();
    gLevel.reset();
    gGame.reset();
    gWorld.reset();
    return 0;
}
