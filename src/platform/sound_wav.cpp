// WAV samples, read by SDL (PCM of any width, float, and the ADPCM kinds).
#include <SDL.h>

#include "platform/audio_internal.h"

bool DecodeWav(const std::vector<uint8_t>& bytes, TSound& sound, std::string& error) {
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
