// Fuzzes the masked pictures: the first four bytes give the cell layout, the
// rest is split into a colour picture and its mask (its first byte tells
// where). Both the one-frame and the cut-into-cells readers take them.
#include <cstdint>

#include "framework/resources/archive.h"
#include "framework/resources/masked_image.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const int cellW = data[0] - 8, cellH = data[1] - 8, first = data[2] - 8, count = data[3] - 8;
    const uint8_t* rest = data + 5;
    const size_t n = size - 5;
    const size_t split = n * data[4] / 255;
    PutFile("pic.png", rest, split);
    PutFile("pic_.png", rest + split, n - split);
    ResetPakDirectory();
    LoadMaskedImage("pic.png", "pic_.png");
    LoadMaskedImageAnim("pic.png", "pic_.png", cellW, cellH, first, count);
    return 0;
}
