// The sound and music manager: every sound effect and the one music track of
// the game go through these free functions, on the main thread.
//
// Sounds are fire-and-forget. Each start leaves a TMySound record in
// gSoundChannels until its channel is found stopped; the records cap the
// sounds playing at once at 16, keep a sound from being restarted while it
// still plays, and let the focus pause hold them all.
//
// Music is one streamed track at a time, changed with a fade: the current
// track fades out, then the queued one starts silent and fades in. Every fade
// takes 100 units of dt whatever the music volume.
//
// While gAudioEnabled is 0 every operation returns at once (StopMusic and
// QueueMusic only set their variables).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/list.h"

// One started sound effect.
class TMySound {
public:
    TSoundPtr Sound;      // the sample, as the resource manager returned it
    TChannelPtr Channel;  // the channel that plays it

    // Starts `sound` at gSoundVolume + volumeOffset (clamped to 0..1) on a
    // new channel and lists the record in gSoundChannels. Null when no
    // channel could be made.
    static std::shared_ptr<TMySound> Create(const TSoundPtr& sound, float volumeOffset);
};
using TMySoundPtr = std::shared_ptr<TMySound>;

// Most sounds playing at once; further requests are dropped, not queued.
constexpr int MAX_SOUND_CHANNELS = 16;

extern int gAudioEnabled;  // 1 once the start-up has opened the audio driver
extern TList<TMySound> gSoundChannels;  // the started sounds
extern TList<TChannel> gPausedChannels;  // held by the last PauseAllSounds
extern TAudioStreamPtr gMusicChannel;   // the current music stream, or null
extern std::string gMusicName;          // its file; "" after StopMusic
extern float gMusicFadeVolume;          // the music's volume while it fades
extern int gMusicPending;               // 1 while a queued track waits
extern std::string gPendingMusicName;
extern int gPendingMusicLoop;
extern int gMusicStopping;  // 1 from StopMusic until its fade-out has ended

// Sees every PlaySound (stop 0) and StopSound (stop 1) request first, even
// with audio off, so tests can record the sounds the game asks for. Empty
// by default.
using TSoundTap = std::function<void(const std::string& id, int allowDuplicate, int stop)>;
extern TSoundTap gSoundTap;

// Starts the sound of that id. Nothing happens when 16 sounds still play,
// when no loaded sound has that id, or (allowDuplicate 0) when the sound the
// id gives is already playing.
int PlaySound(const std::string& id, float volumeOffset = 0, int allowDuplicate = 0);
// Stops every playing record of the sound that id gives.
int StopSound(const std::string& id);
int StopAllSounds();
// Drops the records whose channel no longer plays; 1 while fewer than 16 remain.
int PruneSounds();
// Pauses the playing sounds and remembers them; withMusic also pauses the music.
int PauseAllSounds(int withMusic);
// Resumes what the last PauseAllSounds held; withMusic also resumes the music.
int ResumeAllSounds(int withMusic);
// Every listed sound takes gSoundVolume.
int ApplySoundVolume();

// Switches to the music of that id: the same track is never restarted; with
// a track open the new one waits for its fade-out, else it starts at once.
int PlayMusic(const std::string& id, int loop);
// Fades the current music out and stops it; cancels a queued track.
int StopMusic();
// The track to start once the current one has faded out (replaces an
// earlier one that has not started).
int QueueMusic(const std::string& file, int loop);
// Opens a stream of that file at once, silent; UpdateMusic fades it in.
int StartMusic(const std::string& file, int loop);
// Advances the fades by delta (the frame's dt). Every screen's Update and the
// options dialog call it.
int UpdateMusic(float delta);
// Brings the open music to gMusicVolume (at once downwards; upwards the fade
// of UpdateMusic carries it) and resumes it.
int ApplyMusicVolume();

// Stops every sound and the music and puts this module's globals back to
// their start values.
void ResetSoundGlobals();
