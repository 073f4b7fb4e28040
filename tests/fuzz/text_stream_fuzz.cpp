// Feeds arbitrary bytes to the text reader: whatever the byte-order mark
// says, lines come back as valid UTF-8 and reading ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/text_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bytes = std::make_shared<TMemoryStream>(std::vector<uint8_t>(data, data + size));
    TTextStream text(bytes);
    size_t lines = 0;
    while (!text.Eof()) {
        const std::string line = text.ReadLine();
        // Valid UTF-8 survives decoding and encoding again unchanged.
        std::string again;
        for (size_t pos = 0; pos < line.size();) AppendUtf8(again, NextCodePoint(line, pos));
        if (again != line) std::abort();
        if (++lines > size + 1) std::abort();  // every line uses up at least one byte
    }
    return 0;
}
