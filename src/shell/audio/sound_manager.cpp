#include "shell/audio/sound_manager.h"

#include <algorithm>

#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "shell/dialogs/options.h"

int gAudioEnabled = 0;
TList<TMySound> gSoundChannels;
TList<TChannel> gPausedChannels;
TAudioStreamPtr gMusicChannel;
std::string gMusicName;
float gMusicFadeVolume = 0;
int gMusicPending = 0;
std::string gPendingMusicName;
int gPendingMusicLoop = 0;
int gMusicStopping = 0;
TSoundTap gSoundTap;

namespace {

// A volume the channels accept: 0..1, and 0 for anything that is no number.
float Volume01(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }

TSoundPtr LookUpSound(const std::string& id) { return gResManager ? gResManager->GetSound(id) : nullptr; }

// The stream the music plays on goes away: stopped and forgotten.
void CloseMusicChannel() {
    if (gMusicChannel) StopStream(gMusicChannel);
    gMusicChannel = nullptr;
}

// The volume the open music should play at now: its fade volume, never above
// the music volume. Lowering the music volume during a fade takes the fade
// down with it, so a fade-out cannot hang at the old level (a volume of 0
// ends it at once).
float FadeCeiling() {
    gMusicFadeVolume = std::min(gMusicFadeVolume, gMusicVolume);
    return gMusicFadeVolume;
}

}  // namespace

TMySoundPtr TMySound::Create(const TSoundPtr& sound, float volumeOffset) {
    TChannelPtr channel = CueSound(sound);
    if (!channel) return nullptr;
    SetChannelVolume(channel, Volume01(gSoundVolume + volumeOffset));
    ResumeChannel(channel);
    auto record = std::make_shared<TMySound>();
    record->Sound = sound;
    record->Channel = channel;
    gSoundChannels.AddLast(record);
    return record;
}

int PruneSounds() {
    for (const TMySoundPtr& s : gSoundChannels)
        if (!ChannelPlaying(s->Channel)) gSoundChannels.Remove(s);
    return gSoundChannels.Count() < MAX_SOUND_CHANNELS ? 1 : 0;
}

int PlaySound(const std::string& id, float volumeOffset, int allowDuplicate) {
    if (gSoundTap) gSoundTap(id, allowDuplicate, 0);
    if (!gAudioEnabled) return 0;
    if (!PruneSounds()) return 0;
    TSoundPtr sound = LookUpSound(id);
    if (!sound) return 0;
    if (!allowDuplicate)
        for (const TMySoundPtr& s : gSoundChannels)
            if (s->Sound == sound) return 0;
    TMySound::Create(sound, volumeOffset);
    return 0;
}

int StopSound(const std::string& id) {
    if (gSoundTap) gSoundTap(id, 0, 1);
    if (!gAudioEnabled) return 0;
    TSoundPtr sound = LookUpSound(id);
    if (!sound) return 0;
    for (const TMySoundPtr& s : gSoundChannels) {
        if (s->Sound != sound) continue;
        if (ChannelPlaying(s->Channel)) StopChannel(s->Channel);
        gSoundChannels.Remove(s);
    }
    return 0;
}

int StopAllSounds() {
    if (!gAudioEnabled) return 0;
    for (const TMySoundPtr& s : gSoundChannels) StopChannel(s->Channel);
    gSoundChannels.Clear();
    return 0;
}

int PauseAllSounds(int withMusic) {
    if (!gAudioEnabled) return 0;
    gPausedChannels.Clear();
    for (const TMySoundPtr& s : gSoundChannels) {
        if (!ChannelPlaying(s->Channel)) continue;
        gPausedChannels.AddLast(s->Channel);
        PauseChannel(s->Channel);
    }
    if (withMusic && StreamPlaying(gMusicChannel)) PauseStream(gMusicChannel);
    return 0;
}

int ResumeAllSounds(int withMusic) {
    if (!gAudioEnabled) return 0;
    for (const TChannelPtr& ch : gPausedChannels) ResumeChannel(ch);
    gPausedChannels.Clear();
    if (withMusic && gMusicChannel && !StreamPlaying(gMusicChannel)) ResumeStream(gMusicChannel);
    return 0;
}

int ApplySoundVolume() {
    if (!gAudioEnabled) return 0;
    for (const TMySoundPtr& s : gSoundChannels) SetChannelVolume(s->Channel, Volume01(gSoundVolume));
    return 0;
}

int PlayMusic(const std::string& id, int loop) {
    if (!gAudioEnabled) return 0;
    const std::string file = gResManager ? gResManager->GetMusic(id) : std::string();
    if (file == gMusicName) {
        // Asked for the track that is fading out towards a queued one: the
        // latest request wins, so the queue is dropped and the track fades
        // back in from where it is.
        gMusicPending = 0;
        return 0;
    }
    gMusicStopping = 0;
    if (gMusicChannel) QueueMusic(file, loop);
    else StartMusic(file, loop);
    return 0;
}

int QueueMusic(const std::string& file, int loop) {
    gMusicPending = 1;
    gPendingMusicName = file;
    gPendingMusicLoop = loop;
    return 0;
}

int StartMusic(const std::string& file, int loop) {
    if (!gAudioEnabled) return 0;
    if (file == gMusicName) return 0;
    gMusicPending = 0;
    gMusicFadeVolume = 0;
    gMusicName = file;
    CloseMusicChannel();
    gMusicChannel = CreateAudioStream(file, loop != 0, true);
    if (gMusicChannel) {
        SetStreamVolume(gMusicChannel, 0);
    } else {
        // Forget the name, so that asking for this track again tries again.
        if (!file.empty()) LogWrite("Music " + file + " could not be played", LOG_WARNING);
        gMusicName.clear();
    }
    return 0;
}

int StopMusic() {
    gMusicStopping = 1;
    gMusicName.clear();
    // A track queued before the stop would otherwise start over whatever
    // plays next.
    gMusicPending = 0;
    return 0;
}

int UpdateMusic(float delta) {
    if (!gAudioEnabled || !gMusicChannel) return 0;
    const float step = delta * 0.01f * gMusicVolume;
    if (gMusicStopping) {
        if (!(FadeCeiling() > 0)) {
            gMusicFadeVolume = 0;
            CloseMusicChannel();
            return 0;
        }
        gMusicFadeVolume -= step;
    } else if (gMusicPending) {
        if (!(FadeCeiling() > 0)) {
            gMusicFadeVolume = 0;
            gMusicPending = 0;
            StartMusic(gPendingMusicName, gPendingMusicLoop);
        } else {
            gMusicFadeVolume -= step;
        }
    } else if (gMusicFadeVolume > gMusicVolume) {
        gMusicFadeVolume = gMusicVolume;
    } else if (gMusicFadeVolume < gMusicVolume) {
        gMusicFadeVolume += step;
    }
    if (gMusicChannel) {
        SetStreamVolume(gMusicChannel, Volume01(gMusicFadeVolume));
        ResumeStream(gMusicChannel);
    }
    return 0;
}

int ApplyMusicVolume() {
    if (!gAudioEnabled || !gMusicChannel) return 0;
    SetStreamVolume(gMusicChannel, Volume01(FadeCeiling()));
    ResumeStream(gMusicChannel);
    return 0;
}

void ResetSoundGlobals() {
    for (const TMySoundPtr& s : gSoundChannels) StopChannel(s->Channel);
    gSoundChannels.Clear();
    gPausedChannels.Clear();
    CloseMusicChannel();
    gAudioEnabled = 0;
    gMusicName.clear();
    gMusicFadeVolume = 0;
    gMusicPending = 0;
    gPendingMusicName.clear();
    gPendingMusicLoop = 0;
    gMusicStopping = 0;
}
