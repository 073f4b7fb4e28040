// Feeds arbitrary bytes to one picture decoder (LUMO_FUZZ_DECODER names it:
// one program per format) and reads every pixel of what it decoded; the
// same bytes go to the header probe that sizes pictures decoded later.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/image_codecs.h"
#include "platform/pixmap.h"
#include "platform/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryStream head(std::vector<uint8_t>(data, data + size));
    int w = 0, h = 0;
    if (ProbePictureSize(head, w, h) && !ImageSizeAcceptable(w, h)) std::abort();
    TPixmapPtr pix = LUMO_FUZZ_DECODER(data, size);
    if (!pix) return 0;
    if (!ImageSizeAcceptable(pix->Width(), pix->Height())) std::abort();
    volatile uint32_t sum = 0;
    for (int y = 0; y < pix->Height(); ++y)
        for (int x = 0; x < pix->Width(); ++x) sum = sum + pix->ReadPixel(x, y);
    return 0;
}
