// Feeds arbitrary bytes to the score-table reader: the ranks it accepts must
// write and read back to the same texts.
#include <cstddef>
#include <cstdint>

#include "frontend/persistence/scores_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryStream in(std::vector<uint8_t>(data, data + size));
    TScoreTable table;
    const int whole = ReadScoreTable(in, table);
    if (whole < 0 || whole > kScoreRanks) __builtin_trap();
    TMemoryStream out;
    WriteScoreTable(out, table);
    out.Seek(0);
    TScoreTable again;
    if (ReadScoreTable(out, again) != kScoreRanks) __builtin_trap();
    for (int r = 0; r < whole; ++r)
        for (int field = 0; field < 2; ++field)
            for (int mode = 0; mode < 2; ++mode)
                if (again[r][field][mode] != table[r][field][mode]) __builtin_trap();
    return 0;
}
