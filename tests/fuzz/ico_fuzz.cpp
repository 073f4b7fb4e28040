// Fuzzes the window icon reader (icon files holding PNG or bitmap icons, or
// a plain picture) and reads every pixel of what it decoded.
#include <cstdint>

#include "framework/core/window_helpers.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PutFile("icon.ico", data, size);
    TPixmapPtr icon = LoadIconPixmap("icon.ico");
    if (!icon) return 0;
    volatile uint32_t sum = 0;
    for (int y = 0; y < icon->Height(); ++y)
        for (int x = 0; x < icon->Width(); ++x) sum = sum + icon->ReadPixel(x, y);
    return 0;
}
