// Fuzzes the tag-per-line world reader and then a few steps of the engine
// on whatever world it built: no input may crash, hang or read outside the
// data, whatever numbers (NaN, huge radii, zero masses) the lines carry.
#include <cstdint>
#include <vector>

#include "puzzle/physics/phys_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TPhysEngine e;
    const int loaded = e.LoadWorldOld(CreateMemoryStream(std::vector<uint8_t>(data, data + size)));
    if (!loaded) return 0;
    // Keep a step's cost bounded for the fuzzer's sake; the reader's own
    // value is what the file says.
    if (e.ITERATIONS > 8) e.ITERATIONS = 8;
    TForce::Create(100, 100, 50, 10, 1000, &e, 1);
    for (int i = 0; i < 3; ++i) e.Update();
    return 0;
}
