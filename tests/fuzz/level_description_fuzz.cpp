// Fuzzes the level description reader (params and image lines) with no
// screens around it: no input may crash, hang or open a picture outside the
// data folder.
#include <cstdint>
#include <vector>

#include "puzzle/level/level.h"
#include "puzzle/level/world_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TLevel level;
    level.LoadLevel(CreateMemoryStream(std::vector<uint8_t>(data, data + size)));
    TWorldImage::Clear();
    return 0;
}
