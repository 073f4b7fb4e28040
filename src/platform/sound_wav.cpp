// WAV samples, read by SDL (PCM of any width, float, and the ADPCM kinds).
#include <SDL.h>

#include "platform/audio_internal.h"

namespace {

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Whether every chunk after the RIFF header fits in the file: SDL sets aside
// what a data chunk claims before reading it, gigabytes for a damaged one.
bool ChunksFit(const std::vector<uint8_t>& bytes) {
    const size_t n = bytes.size();
    for (size_t at = 12; at + 8 <= n;) {
        const size_t size = Le32(&bytes[at + 4]);
        if (size > n - at - 8) return false;
        at += 8 + size + (size & 1);
    }
    return true;
}

}  // namespace

bool DecodeWav(const std::vector<uint8_t>& bytes, TSound& sound, std::string& error) {
    if (!ChunksFit(bytes)) {
        error = "bad WAV: a chunk claims more bytes than the file holds";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
        error = std::string("bad WAV: ") + SDL_GetError();
        return false;
    }
    bool ok = ConvertRawToMixFormat(buf, len, spec.format, spec.channels, spec.freq, sound, error);
    SDL_FreeWAV(buf);
    return ok;
}
