// Shared between the platform's audio files only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"

// A sample decoded whole and converted to the mixer's format.
class TSound {
public:
    std::vector<float> samples;  // at AUDIO_MIX_RATE, interleaved when stereo
    int channels = 2;            // 1: each sample plays on both sides alike
    int frames = 0;              // frames in `samples`
    int sourceFrames = 0;        // frames as stored in the file
    int sourceRate = 0;
    bool loop = false;
};

// Decodes a whole WAV or Ogg Vorbis file held in memory into `sound`.
// False, with the reason in `error`, when the data is not a sound we read.
bool DecodeSound(const std::vector<uint8_t>& bytes, TSound& sound, std::string& error);
bool DecodeWav(const std::vector<uint8_t>& bytes, TSound& sound, std::string& error);
bool DecodeOgg(const std::vector<uint8_t>& bytes, TSound& sound, std::string& error);

// Converts interleaved float samples of any rate and channel count to the
// mixer's format and stores them in `sound` (frames, sourceFrames, sourceRate).
// Samples already in that format become the sound's own, not a copy, so a
// decoded sound is never held twice.
bool ConvertToMixFormat(std::vector<float>&& data, int channels, int rate, TSound& sound, std::string& error);
// The same for raw samples in one of SDL's audio formats.
bool ConvertRawToMixFormat(const uint8_t* data, size_t bytes, uint16_t sdlFormat, int channels, int rate,
                           TSound& sound, std::string& error);

// Whether SDL_mixer holds the device (music streams need it).
bool AudioDeviceOpen();
// Called by the device's close so that music streams let go of their decoders.
void ReleaseAllStreams();
