// Fuzzes the polygon animation files (the swaying water and scenery): the
// reader and a few updates of what it built.
#include <cstdint>

#include "framework/effects/poly_anim.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PutFile("anim.xml", data, size);
    TPolyAnim::Load("anim.xml");
    for (int i = 0; i < 3; ++i) TPolyAnim::UpdateAnim(18.0f);
    TPolyAnim::ClearPoly();
    ResetPolyAnimGlobals();
    return 0;
}
