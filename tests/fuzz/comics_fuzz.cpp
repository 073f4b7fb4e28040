// Feeds arbitrary bytes to the comics' two text readers: the corner layout
// of a block (tag-per-line) and the speech of a page (speaker blocks).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/comics/comics.h"
#include "frontend/comics/comics_level.h"
#include "platform/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TStreamPtr in = CreateMemoryStream(std::vector<uint8_t>(data, data + size));
    for (const TCornerLine& c : ReadCornerLayout(*in, "fuzz"))
        if (c.corner < TCornerLine::UpRight || c.corner > TCornerLine::Center) __builtin_trap();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const TDialogPhrasePtr& p : ComicsPhrases(text))
        if (!p || (p->Author != "Ello" && p->Author != "Redrice")) __builtin_trap();
    return 0;
}
