// Small PCM WAV files made in memory, for tests that need sounds.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/stream.h"

// A PCM WAV file in memory; `sample(frame, channel)` gives values in -1..1.
inline std::vector<uint8_t> MakeWav(int bits, int channels, int rate, int frames,
                                    const std::function<double(int, int)>& sample) {
    TMemoryStream s;
    const int dataBytes = frames * channels * bits / 8;
    WriteString(s, "RIFF");
    WriteInt(s, 36 + dataBytes);
    WriteString(s, "WAVEfmt ");
    WriteInt(s, 16);
    WriteShort(s, 1);
    WriteShort(s, channels);
    WriteInt(s, rate);
    WriteInt(s, rate * channels * bits / 8);
    WriteShort(s, channels * bits / 8);
    WriteShort(s, bits);
    WriteString(s, "data");
    WriteInt(s, dataBytes);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            double v = sample(f, c);
            if (bits == 8)
                WriteByte(s, static_cast<int>(std::lround(128 + v * 127)));
            else
                WriteShort(s, static_cast<int>(std::lround(v * 32767)) & 0xffff);
        }
    return s.Data();
}
