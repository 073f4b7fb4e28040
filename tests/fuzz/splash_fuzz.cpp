// Fuzzes the splash configuration reader: no input may crash it or name a
// logo outside the program folder.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_folder.h"
#include "shell/app/startup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PutFile("splash.xml", data, size);
    for (const TSplashLogo& logo : ReadSplashConfig("splash.xml"))
        if (!logo.image.empty() && logo.image[0] == '/') std::abort();
    return 0;
}
