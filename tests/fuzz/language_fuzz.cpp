// Feeds arbitrary bytes, in whatever encoding their first bytes name, to the
// numbered-table and word-list readers, then reads every entry back.
#include <cstddef>
#include <cstdint>

#include "shell/text/language.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    TTextTable table;
    TTextStream tableIn(CreateMemoryStream(bytes));
    ReadTextTable(tableIn, table, "fuzz");
    size_t total = 0;
    for (int i = -1; i <= table.Size(); ++i) total += table[i].size();
    TTextStream listIn(CreateMemoryStream(bytes));
    std::vector<std::string> list = ReadWordList(listIn);
    for (const std::string& s : list) total += s.size();
    [[maybe_unused]] static volatile size_t sink;
    sink = total;
    return 0;
}
