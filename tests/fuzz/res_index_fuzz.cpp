// Fuzzes the resource index (res.xml): every scope it describes is
// registered with a fresh resource manager.
#include <cstdint>
#include <memory>

#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PutFile("res.xml", data, size);
    gResManager = std::make_shared<TResManager>();
    LoadResourceDescriptions("res.xml");
    gResManager.reset();
    return 0;
}
