// Fuzzes the level sources' path text reader, then lets a path static travel
// the network it built for a few frames: a damaged text must be refused with
// its line named, never crash, hang or leave links to nodes it dropped.
#include <cstdint>
#include <string>

#include "path_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto path = TStaticPath::Create();
    std::string error;
    const bool read = ReadPathText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", *path, error);
    if (!read && error.empty()) __builtin_trap();  // a refusal always says why
    TPhysEngine e;
    TPhysEngine_Static::Create(0, 10, 20, 10, 1, 1, 1, &e)->path = 1;
    for (float dt : {1.0f, 0.5f, 3.0f}) path->Update(e, dt);
    path->Clear();
    return 0;
}
