// Feeds arbitrary bytes to the options reader; whatever they hold, the
// settings it leaves must be usable.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/dialogs/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryStream in(std::vector<uint8_t>(data, data + size));
    std::string problem;
    ReadOptionsRecord(in, problem);
    for (float v : {gSoundVolume, gMusicVolume, gMouseSensitivity})
        if (!(v >= 0 && v <= 1)) __builtin_trap();
    if ((gFullScreenOption != 0 && gFullScreenOption != 1) || (gCustomCursorOption != 0 && gCustomCursorOption != 1))
        __builtin_trap();
    return 0;
}
