// Fuzzes the XML world reader (the main menu's scene is one such file) and
// then a few steps of the engine on whatever world it built, with the
// menu's lookups by name: no input may crash, hang or read outside the data.
#include <cstdint>
#include <vector>

#include "puzzle/physics/phys_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TPhysEngine e;
    if (!e.LoadWorld(CreateMemoryStream(std::vector<uint8_t>(data, data + size)))) return 0;
    // Keep a step's cost bounded for the fuzzer's sake.
    if (e.ITERATIONS > 8) e.ITERATIONS = 8;
    TForce::Create(400, 300, 25, 100, 0, &e, 1);
    for (int i = 0; i < 3; ++i) e.Update();
    for (const char* name : {"left_rope", "button_start", "logo"})
        TPhysEngine_Particle::Find(TPhysEngine_Group::Find(name, &e), "center");
    return 0;
}
