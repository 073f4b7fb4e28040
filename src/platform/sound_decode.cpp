// Sound samples: format detection and conversion to the mixer's format.
#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/audio_internal.h"

bool DecodeSound(const std::vector<uint8_t>& bytes, TSound& sound, std::string& error) {
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes, sound, error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, sound, error);
    error = bytes.empty() ? "no data" : "neither WAV nor Ogg Vorbis";
    return false;
}

bool ConvertRawToMixFormat(const uint8_t* data, size_t bytes, uint16_t sdlFormat, int channels, int rate,
                           TSound& sound, std::string& error) {
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
        error = "unsupported layout: " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz";
        return false;
    }
    const int frameBytes = SDL_AUDIO_BITSIZE(sdlFormat) / 8 * channels;
    if (frameBytes <= 0 || bytes > static_cast<size_t>(INT_MAX) / 2) {
        error = "sample data too large";
        return false;
    }
    sound.sourceFrames = static_cast<int>(bytes / frameBytes);
    sound.sourceRate = rate;
    bytes = static_cast<size_t>(sound.sourceFrames) * frameBytes;  // whole frames only

    // A mono sound stays mono: the mixer plays each sample on both sides,
    // which is what converting it to stereo would store, at half the memory.
    const int out = channels == 1 ? 1 : 2;
    sound.channels = out;
    if (sdlFormat == AUDIO_F32SYS && channels == out && rate == AUDIO_MIX_RATE) {
        sound.samples.assign(reinterpret_cast<const float*>(data),
                             reinterpret_cast<const float*>(data) + static_cast<size_t>(sound.sourceFrames) * out);
        sound.frames = sound.sourceFrames;
        return true;
    }

    SDL_AudioStream* conv = SDL_NewAudioStream(sdlFormat, static_cast<Uint8>(channels), rate, AUDIO_F32SYS,
                                               static_cast<Uint8>(out), AUDIO_MIX_RATE);
    if (!conv) {
        error = std::string("no converter: ") + SDL_GetError();
        return false;
    }
    // SDL's resampler keeps back the last stretch of the data even when
    // flushed, so silence follows the sound through it and the result is cut
    // to the sound's own length at the mixer's rate.
    const int64_t want = (int64_t(sound.sourceFrames) * AUDIO_MIX_RATE + rate / 2) / rate;
    const size_t padBytes = static_cast<size_t>(frameBytes) * (rate / 10 + 4096);
    std::vector<uint8_t> silence(padBytes, sdlFormat == AUDIO_U8 ? 0x80 : 0);
    bool ok = (bytes == 0 || SDL_AudioStreamPut(conv, data, static_cast<int>(bytes)) == 0) &&
              SDL_AudioStreamPut(conv, silence.data(), static_cast<int>(padBytes)) == 0 &&
              SDL_AudioStreamFlush(conv) == 0;
    if (ok) {
        int avail = SDL_AudioStreamAvailable(conv);
        sound.samples.assign(static_cast<size_t>(std::max<int64_t>(avail / sizeof(float), want * out)), 0.0f);
        ok = avail <= 0 || SDL_AudioStreamGet(conv, sound.samples.data(), avail) >= 0;
        sound.samples.resize(static_cast<size_t>(want) * out);
        sound.samples.shrink_to_fit();  // the resampler's tail of silence is not kept
        sound.frames = static_cast<int>(want);
    }
    if (!ok) error = std::string("conversion failed: ") + SDL_GetError();
    SDL_FreeAudioStream(conv);
    return ok;
}

bool ConvertToMixFormat(std::vector<float>&& data, int channels, int rate, TSound& sound, std::string& error) {
    if (channels >= 1 && channels <= 2 && rate == AUDIO_MIX_RATE && data.size() * sizeof(float) <= INT_MAX / 2) {
        const int frames = static_cast<int>(data.size() / static_cast<size_t>(channels));
        data.resize(static_cast<size_t>(frames) * channels);  // whole frames only
        sound.channels = channels;
        sound.sourceFrames = sound.frames = frames;
        sound.sourceRate = rate;
        sound.samples = std::move(data);
        return true;
    }
    return ConvertRawToMixFormat(reinterpret_cast<const uint8_t*>(data.data()), data.size() * sizeof(float),
                                 AUDIO_F32SYS, channels, rate, sound, error);
}
