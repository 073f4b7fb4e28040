// Fuzzes the XML scene reader as the claw, the cable and the boxes use it
// (a world, or one body) and then a few steps of the engine on what it
// built: no input may crash, hang or exhaust memory, whatever the tree holds.
#include <cstdint>
#include <vector>

#include "puzzle/physics/phys_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    TPhysEngine e;
    e.LoadWorld(CreateMemoryStream(bytes));
    if (e.ITERATIONS > 8) e.ITERATIONS = 8;  // a step's cost bounded for the fuzzer's sake
    TPhysGroupPtr body = e.LoadGroup(CreateMemoryStream(bytes), "");
    e.LoadGroup(CreateMemoryStream(bytes), "box");
    if (body) body->Position(300, 200, 1);
    for (int i = 0; i < 3; ++i) e.Update();
    e.ClearWorld();
    return 0;
}
