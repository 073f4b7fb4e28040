// Fuzzes the PNG font's glyph table against a small atlas: no table may
// crash the reader or the text measured and drawn with the font.
#include <cstdint>
#include <cstdlib>

#include "framework/text/png_font.h"
#include "fuzz/fuzz_folder.h"
#include "platform/pixmap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchFolder();
    TPixmapPtr atlas = CreatePixmap(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) atlas->WritePixel(x, y, 0xFF000000u | uint32_t(x * 4) << 8 | uint32_t(y * 8));
    if (!SavePixmapPNG(atlas, "font.png")) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PutFile("font.fnt", data, size);
    if (TPNGFontPtr font = LoadPNGFontFile("font")) {
        font->TextWidth("Lumo 42 \xC3\xA9!");
        font->Draw("Lumo", 10, 10, 1, 0, 0, 1);
    }
    return 0;
}
