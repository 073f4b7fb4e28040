// Feeds arbitrary bytes to the last-player reader: whatever it accepts must
// write back to the same bytes.
#include <cstddef>
#include <cstdint>

#include "frontend/persistence/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryStream in(std::vector<uint8_t>(data, data + size));
    std::string name;
    try {
        name = ReadUserName(in);
    } catch (const TStreamError&) {
        return 0;
    }
    TMemoryStream out;
    WriteUserName(out, name);
    if (out.Data() != std::vector<uint8_t>(data, data + in.Pos())) __builtin_trap();
    return 0;
}
