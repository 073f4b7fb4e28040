// Fuzzes the WAV sound decoder on a file held in memory: any bytes give
// either a sound whose samples match its frame count or a refusal.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TSound sound;
    std::string error;
    if (!DecodeWav(std::vector<uint8_t>(data, data + size), sound, error)) return 0;
    if (sound.frames < 0 || (sound.channels != 1 && sound.channels != 2) ||
        sound.samples.size() != static_cast<size_t>(sound.frames) * sound.channels)
        std::abort();
    return 0;
}
