// Sound samples on channels, and streamed music. Without a working driver
// every call here does nothing. Safe between the audio thread and the game.
#pragma once

#include <memory>
#include <string>

#include "stream.h"

enum { SOUND_LOOP = 1 };

// Sounds are mixed as 32-bit float stereo at this rate; every sample is
// converted to it when loaded.
enum { AUDIO_MIX_RATE = 44100 };

class TSound;
class TChannel;
class TAudioStream;
using TSoundPtr = std::shared_ptr<TSound>;
using TChannelPtr = std::shared_ptr<TChannel>;
using TAudioStreamPtr = std::shared_ptr<TAudioStream>;

// "DirectSound" or any other name opens the audio device; 1 on success, else
// the silent driver is used and 0 is returned.
int SetAudioDriver(const std::string& name);
bool AudioEnabled();
void CloseAudio();

// WAV or Ogg Vorbis, decoded whole; flags SOUND_LOOP loops. Null on failure.
TSoundPtr LoadSound(TStream& stream, int flags = 0);
TSoundPtr LoadSound(const std::string& path, int flags = 0);
int SoundFrames(const TSoundPtr& sound);  // sample frames
int SoundRate(const TSoundPtr& sound);

TChannelPtr CueSound(const TSoundPtr& sound);  // paused
TChannelPtr PlaySoundNow(const TSoundPtr& sound);
void SetChannelVolume(const TChannelPtr& ch, float volume);  // 0..1
float ChannelVolume(const TChannelPtr& ch);                  // 0 for none
void ResumeChannel(const TChannelPtr& ch);
void PauseChannel(const TChannelPtr& ch);
void StopChannel(const TChannelPtr& ch);
bool ChannelPlaying(const TChannelPtr& ch);
// Frames played so far (for tests and fades).
int ChannelPosition(const TChannelPtr& ch);

// Music streamed from a file (Ogg Vorbis, WAV, MP3, tracker modules). Null
// when no decoder accepts the file.
TAudioStreamPtr CreateAudioStream(const std::string& path, bool loop, bool paused);
void SetStreamVolume(const TAudioStreamPtr& s, float volume);
float StreamVolume(const TAudioStreamPtr& s);  // 0 for none
void ResumeStream(const TAudioStreamPtr& s);
void PauseStream(const TAudioStreamPtr& s);
void StopStream(const TAudioStreamPtr& s);
bool StreamPlaying(const TAudioStreamPtr& s);

// For tests and tools: enables sound channels with no device behind them
// (music streams stay unavailable), so that MixAudio alone moves them on.
void OpenManualAudio();
// Mixes the next `frames` frames of every playing channel into `out`
// (stereo interleaved, AUDIO_MIX_RATE), which is overwritten; silence
// without audio.
void MixAudio(float* out, int frames);
