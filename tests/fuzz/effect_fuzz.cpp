// Feeds arbitrary bytes to the particle effect loader, then runs an emitter
// of what it read for a few seconds of game time: out-of-range numbers,
// NaN and infinities must neither crash nor reach undefined behaviour.
#include <cstddef>
#include <cstdint>

#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryStream in(std::vector<uint8_t>(data, data + size));
    TEffectPtr effect = TEffect::Load(in);
    if (!effect) return 0;
    gTime = 1000000;
    TEmitterPtr emitter = TEmitter::Create(0, 0, effect);
    // Frames of a few lengths; generation keeps pace with the clock, so the
    // steps stay short enough for thousands of runs a second.
    static const int kSteps[] = {18, 18, 500, 18, 2000, 18};
    for (int step : kSteps) {
        gTime += step;
        emitter->Update(1.0f);
        emitter->PositionParticles(5, 5);
    }
    return 0;
}
