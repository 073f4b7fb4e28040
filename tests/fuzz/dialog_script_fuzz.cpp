// Feeds arbitrary bytes, in whatever encoding their first bytes name, to the
// dialog script reader, then reads every dialog back.
#include <cstddef>
#include <cstdint>

#include "shell/text/dialog_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TTextTable table;
    TTextStream in(CreateMemoryStream(std::vector<uint8_t>(data, data + size)));
    ReadDialogScript(in, table);
    size_t total = 0;
    for (int i = -1; i <= table.Size(); ++i) total += table[i].size();
    [[maybe_unused]] static volatile size_t sink;
    sink = total;
    return 0;
}
