// The audio device and the sample mixer.
//
// SDL_mixer owns the device (44100 Hz, float stereo, converted by SDL to
// whatever the hardware wants) and plays the music stream. Our own mixer adds
// the sound channels to its output from the post-mix hook, so sounds and music
// play together through one device. The hook runs on the audio thread; every
// channel change from the game takes the same mutex.
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#ifdef LUMO_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include "platform/audio_internal.h"
#include "platform/system.h"

class TChannel {
public:
    enum State { CUED, PLAYING, PAUSED, DONE };
    TSoundPtr sound;
    State state = CUED;
    float volume = 1.0f;
    int cursor = 0;        // next frame of the sound
    int64_t played = 0;    // frames played, loops included
    bool inMixer = false;  // listed among the channels the mixer walks
};

namespace {

enum TAudioMode { AUDIO_SILENT, AUDIO_DEVICE, AUDIO_MANUAL };

struct TMixer {
    std::mutex lock;
    TAudioMode mode = AUDIO_SILENT;
    std::vector<TChannelPtr> active;   // channels the mixer walks
    std::vector<TChannelPtr> retired;  // let go of on the game's thread
};

// Never destroyed: the audio thread may still be mixing while the program exits.
TMixer& Mixer() {
    static auto* mixer = new TMixer;
    return *mixer;
}

// Adds one channel's next `frames` frames to `out`; false once it has ended.
bool MixChannel(TChannel& ch, float* out, int frames) {
    const TSound& s = *ch.sound;
    const float* data = s.samples.data();
    const float vol = ch.volume;
    while (frames > 0) {
        if (ch.cursor >= s.frames) {
            if (!s.loop || s.frames == 0) return false;
            ch.cursor = 0;
        }
        int n = std::min(frames, s.frames - ch.cursor);
        const float* src = data + static_cast<size_t>(ch.cursor) * s.channels;
        if (s.channels == 1) {
            for (int i = 0; i < n; ++i) {
                const float v = src[i] * vol;
                out[2 * i] += v;
                out[2 * i + 1] += v;
            }
        } else {
            for (int i = 0; i < n * 2; ++i) out[i] += src[i] * vol;
        }
        out += n * 2;
        frames -= n;
        ch.cursor += n;
        ch.played += n;
    }
    return s.loop || ch.cursor < s.frames;
}

// Adds every playing channel to `out` and keeps the sum within full scale.
// The caller holds the mixer's lock.
void MixLocked(TMixer& m, float* out, int frames) {
    for (size_t i = 0; i < m.active.size();) {
        TChannel& ch = *m.active[i];
        if (ch.state == TChannel::PLAYING && !MixChannel(ch, out, frames)) ch.state = TChannel::DONE;
        if (ch.state != TChannel::PLAYING) {
            // Freed later on the game's thread, never here.
            ch.inMixer = false;
            m.retired.push_back(std::move(m.active[i]));
            m.active[i] = std::move(m.active.back());
            m.active.pop_back();
        } else {
            ++i;
        }
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void PostMix(void*, Uint8* stream, int len) {
    TMixer& m = Mixer();
    std::lock_guard<std::mutex> guard(m.lock);
    MixLocked(m, reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

// Runs `change` under the mixer's lock, then lets go of finished channels
// outside it.
template <typename F>
void WithMixer(F change) {
    std::vector<TChannelPtr> done;
    {
        TMixer& m = Mixer();
        std::lock_guard<std::mutex> guard(m.lock);
        change(m);
        done.swap(m.retired);
    }
}

bool SoundsEnabled() { return Mixer().mode != AUDIO_SILENT; }

#ifdef LUMO_HAVE_ALSA
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// The sound library writes a dozen lines of its own to the terminal when the
// machine has no sound card; SetAudioDriver's one line says it instead.
// SDL opens the same shared library, so its handler is the one set here.
void SilenceSoundLibrary() {
#ifdef LUMO_HAVE_ALSA
    snd_lib_error_set_handler(QuietAlsa);
#endif
}

}  // namespace

int SetAudioDriver(const std::string& name) {
    CloseAudio();
    SilenceSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "Audio: no audio system (%s); playing silently\n", SDL_GetError());
        return 0;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_MOD);
    if (Mix_OpenAudioDevice(AUDIO_MIX_RATE, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) {
        std::fprintf(stderr, "Audio: no audio device (%s); playing silently\n", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    Mix_AllocateChannels(0);  // sounds go through our own mixer
    WithMixer([](TMixer& m) { m.mode = AUDIO_DEVICE; });
    Mix_SetPostMix(PostMix, nullptr);
    return 1;
}

void OpenManualAudio() {
    CloseAudio();
    WithMixer([](TMixer& m) { m.mode = AUDIO_MANUAL; });
}

bool AudioEnabled() { return SoundsEnabled(); }
bool AudioDeviceOpen() { return Mixer().mode == AUDIO_DEVICE; }

void CloseAudio() {
    TAudioMode was = Mixer().mode;
    if (was == AUDIO_DEVICE) {
        ReleaseAllStreams();
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    WithMixer([](TMixer& m) {
        for (TChannelPtr& ch : m.active) {
            ch->state = TChannel::DONE;
            ch->inMixer = false;
            m.retired.push_back(std::move(ch));
        }
        m.active.clear();
        m.mode = AUDIO_SILENT;
    });
}

void MixAudio(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    WithMixer([&](TMixer& m) {
        if (m.mode != AUDIO_SILENT) MixLocked(m, out, frames);
    });
}

TSoundPtr LoadSound(TStream& stream, int flags) {
    if (!SoundsEnabled()) return nullptr;
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadAllBytes(stream);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "LoadSound: read failed: %s\n", e.what());
        return nullptr;
    }
    auto sound = std::make_shared<TSound>();
    std::string error;
    if (!DecodeSound(bytes, *sound, error)) {
        std::fprintf(stderr, "LoadSound: %s\n", error.c_str());
        return nullptr;
    }
    sound->loop = (flags & SOUND_LOOP) != 0;
    return sound;
}

TSoundPtr LoadSound(const std::string& path, int flags) {
    if (!SoundsEnabled()) return nullptr;
    TStreamPtr stream = ReadStream(path);
    if (!stream) {
        std::fprintf(stderr, "LoadSound: cannot open %s\n", TerminalText(path).c_str());
        return nullptr;
    }
    TSoundPtr sound = LoadSound(*stream, flags);
    CloseStream(stream);
    if (!sound) std::fprintf(stderr, "LoadSound: %s not loaded\n", TerminalText(path).c_str());
    return sound;
}

int SoundFrames(const TSoundPtr& sound) { return sound ? sound->sourceFrames : 0; }
int SoundRate(const TSoundPtr& sound) { return sound ? sound->sourceRate : 0; }

TChannelPtr CueSound(const TSoundPtr& sound) {
    if (!sound || !SoundsEnabled()) return nullptr;
    auto ch = std::make_shared<TChannel>();
    ch->sound = sound;
    return ch;
}

TChannelPtr PlaySoundNow(const TSoundPtr& sound) {
    TChannelPtr ch = CueSound(sound);
    ResumeChannel(ch);
    return ch;
}

void SetChannelVolume(const TChannelPtr& ch, float volume) {
    if (!ch) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    WithMixer([&](TMixer&) { ch->volume = volume; });
}

float ChannelVolume(const TChannelPtr& ch) {
    if (!ch) return 0;
    float volume = 0;
    WithMixer([&](TMixer&) { volume = ch->volume; });
    return volume;
}

void ResumeChannel(const TChannelPtr& ch) {
    if (!ch) return;
    WithMixer([&](TMixer& m) {
        if (m.mode == AUDIO_SILENT) return;
        if (ch->state != TChannel::CUED && ch->state != TChannel::PAUSED) return;
        ch->state = TChannel::PLAYING;
        if (!ch->inMixer) {
            ch->inMixer = true;
            m.active.push_back(ch);
        }
    });
}

void PauseChannel(const TChannelPtr& ch) {
    if (!ch) return;
    WithMixer([&](TMixer&) {
        if (ch->state == TChannel::PLAYING) ch->state = TChannel::PAUSED;
    });
}

void StopChannel(const TChannelPtr& ch) {
    if (!ch) return;
    WithMixer([&](TMixer&) { ch->state = TChannel::DONE; });
}

bool ChannelPlaying(const TChannelPtr& ch) {
    if (!ch) return false;
    bool playing = false;
    WithMixer([&](TMixer&) { playing = ch->state == TChannel::PLAYING; });
    return playing;
}

int ChannelPosition(const TChannelPtr& ch) {
    if (!ch) return 0;
    int64_t played = 0;
    WithMixer([&](TMixer&) { played = ch->played; });
    return static_cast<int>(std::min<int64_t>(played, INT32_MAX));
}
