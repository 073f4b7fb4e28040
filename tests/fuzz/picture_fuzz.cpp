// Feeds arbitrary bytes to one picture decoder (LUMO_FUZZ_DECODER names it:
// one program per format) and reads every pixel of what it decoded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/image_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TPixmapPtr pix = LUMO_FUZZ_DECODER(data, size);
    if (!pix) return 0;
    if (!ImageSizeAcceptable(pix->Width(), pix->Height())) std::abort();
    volatile uint32_t sum = 0;
    for (int y = 0; y < pix->Height(); ++y)
        for (int x = 0; x < pix->Width(); ++x) sum = sum + pix->ReadPixel(x, y);
    return 0;
}
