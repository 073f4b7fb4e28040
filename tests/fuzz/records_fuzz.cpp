// Feeds arbitrary bytes to the level-records reader: the tables it accepts
// must write and read back to the same tables, one per level and type.
#include <cstddef>
#include <cstdint>

#include "frontend/persistence/level_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryStream in(std::vector<uint8_t>(data, data + size));
    std::string problem;
    const std::vector<TLevelRecordPtr> tables = ReadRecordTables(in, problem);
    TMemoryStream out;
    WriteRecordTables(out, tables);
    out.Seek(0);
    const std::vector<TLevelRecordPtr> again = ReadRecordTables(out, problem);
    if (!problem.empty() || again.size() != tables.size()) __builtin_trap();
    for (size_t i = 0; i < tables.size(); ++i) {
        const TLevelRecord &a = *tables[i], &b = *again[i];
        if (a.id != b.id || a.GameType != b.GameType) __builtin_trap();
        for (int k = 0; k < 3; ++k)
            if (a.name[k] != b.name[k] || a.scores[k] != b.scores[k]) __builtin_trap();
    }
    return 0;
}
