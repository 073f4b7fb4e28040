// Music streamed from files by SDL_mixer (Ogg Vorbis, WAV, MP3, tracker
// modules). SDL_mixer plays one music at a time: the stream started last owns
// it, and a stream that has lost it to another no longer plays.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio_internal.h"
#include "platform/system.h"

class TAudioStream {
public:
    enum State { CUED, PLAYING, PAUSED, STOPPED };
    ~TAudioStream();
    Mix_Music* music = nullptr;
    bool loop = false;
    float volume = 1.0f;
    State state = CUED;
};

namespace {

TAudioStream* gCurrentMusic = nullptr;      // the stream SDL_mixer is playing
// Every stream that holds a decoder. Never destroyed, so that streams kept in
// globals may still let go of theirs at exit.
std::vector<TAudioStream*>& LiveStreams() {
    static auto* streams = new std::vector<TAudioStream*>;
    return *streams;
}

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool IsCurrent(const TAudioStream& s) { return gCurrentMusic == &s && s.music; }

void Start(TAudioStream& s) {
    if (!s.music) return;
    if (gCurrentMusic && gCurrentMusic != &s) gCurrentMusic->state = TAudioStream::STOPPED;
    Mix_VolumeMusic(MixVolume(s.volume));
    if (Mix_PlayMusic(s.music, s.loop ? -1 : 1) != 0) {
        std::fprintf(stderr, "Music: cannot play (%s)\n", Mix_GetError());
        if (gCurrentMusic == &s) gCurrentMusic = nullptr;
        s.state = TAudioStream::STOPPED;
        return;
    }
    gCurrentMusic = &s;
    s.state = TAudioStream::PLAYING;
}

void Release(TAudioStream& s) {
    if (gCurrentMusic == &s) {
        Mix_HaltMusic();
        gCurrentMusic = nullptr;
    }
    if (s.music) Mix_FreeMusic(s.music);
    s.music = nullptr;
    s.state = TAudioStream::STOPPED;
    auto& live = LiveStreams();
    live.erase(std::remove(live.begin(), live.end(), &s), live.end());
}

}  // namespace

TAudioStream::~TAudioStream() { Release(*this); }

void ReleaseAllStreams() {
    while (!LiveStreams().empty()) Release(*LiveStreams().back());
}

TAudioStreamPtr CreateAudioStream(const std::string& path, bool loop, bool paused) {
    if (!AudioDeviceOpen()) return nullptr;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        std::fprintf(stderr, "Music: %s not playable (%s)\n", TerminalText(path).c_str(), Mix_GetError());
        return nullptr;
    }
    auto s = std::make_shared<TAudioStream>();
    s->music = music;
    s->loop = loop;
    LiveStreams().push_back(s.get());
    // A stream made paused takes the music over only when first resumed, so
    // that not a moment of it is heard before.
    if (!paused) Start(*s);
    return s;
}

void SetStreamVolume(const TAudioStreamPtr& s, float volume) {
    if (!s) return;
    s->volume = std::clamp(volume, 0.0f, 1.0f);
    if (IsCurrent(*s)) Mix_VolumeMusic(MixVolume(s->volume));
}

float StreamVolume(const TAudioStreamPtr& s) { return s ? s->volume : 0; }

void ResumeStream(const TAudioStreamPtr& s) {
    if (!s || !s->music) return;
    if (s->state == TAudioStream::CUED) {
        Start(*s);
    } else if (s->state == TAudioStream::PAUSED && IsCurrent(*s)) {
        Mix_VolumeMusic(MixVolume(s->volume));
        Mix_ResumeMusic();
        s->state = TAudioStream::PLAYING;
    }
}

void PauseStream(const TAudioStreamPtr& s) {
    if (!s || s->state != TAudioStream::PLAYING) return;
    if (IsCurrent(*s)) Mix_PauseMusic();
    s->state = TAudioStream::PAUSED;
}

void StopStream(const TAudioStreamPtr& s) {
    if (!s) return;
    if (IsCurrent(*s)) {
        Mix_HaltMusic();
        gCurrentMusic = nullptr;
    }
    s->state = TAudioStream::STOPPED;
}

bool StreamPlaying(const TAudioStreamPtr& s) {
    if (!s || s->state != TAudioStream::PLAYING || !IsCurrent(*s)) return false;
    return Mix_PlayingMusic() != 0;  // a track played once ends by itself
}
