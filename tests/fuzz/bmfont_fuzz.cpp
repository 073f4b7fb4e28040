// Feeds arbitrary bytes to the bitmap font reader as a font description in
// a scratch folder (with one real page picture beside it), then measures
// text with what it read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/text/bmfont.h"
#include "fuzz/fuzz_folder.h"
#include "platform/files.h"
#include "platform/pixmap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchFolder();
    if (!SavePixmapPNG(CreatePixmap(16, 16), "page_0.png")) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteFileAtomic("font.xml", [&](TStream& s) { s.Write(data, size); })) std::abort();
    TBMFontPtr font = TBMFont::Load("font.xml");
    if (!font) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
    font->StringWidth(text);
    font->StringHeight(text);
    for (const auto& a : font->Chars)
        for (const auto& b : font->Chars) font->GetKerning(a, b);
    return 0;
}
