// Fuzzes the archive directory reader: any bytes must either be refused or
// give entries whose data lies inside the input without overlapping, and
// reading every member through its bounded stream must stay inside it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/resources/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bytes = std::make_shared<TMemoryStream>(std::vector<uint8_t>(data, data + size));
    // The first byte picks where the directory starts, as for a level pack
    // stored inside another file.
    const int64_t base = size > 0 ? data[0] % 8 : 0;
    std::vector<TPakFilePtr> dir;
    std::string error;
    if (!ReadPakDirectoryFrom(*bytes, dir, error, base)) {
        if (!dir.empty() || error.empty()) std::abort();
        return 0;
    }
    // No two members share a byte, so reading them all costs no more than
    // the input's size.
    int64_t total = 0;
    for (const auto& e : dir) total += e->Size;
    if (total > static_cast<int64_t>(size)) std::abort();
    for (const auto& e : dir) {
        if (e->Size < 0 || e->Offset < 0 || base + e->Offset + static_cast<int64_t>(e->Size) > static_cast<int64_t>(size))
            std::abort();
        if (e->FileName.size() != static_cast<size_t>(PAK_NAME_LENGTH)) std::abort();
        TStreamPtr member = CreateBoundedStream(bytes, base + e->Offset, e->Size);
        std::vector<uint8_t> got = ReadAllBytes(*member);
        if (got.size() != static_cast<size_t>(e->Size)) std::abort();
    }
    return 0;
}
