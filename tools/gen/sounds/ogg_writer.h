// Ogg Vorbis encoding of the synthesised sounds.
#pragma once

#include <cstdint>
#include <vector>

namespace sound {

// Encodes interleaved samples (clipped to -1..1) at the given quality; the
// stream's serial number makes the file the same on every run. Throws
// std::runtime_error when the encoder refuses the settings.
std::vector<unsigned char> EncodeOgg(const std::vector<float>& interleaved, int channels, int rate, float quality,
                                     uint32_t serial);

}  // namespace sound
