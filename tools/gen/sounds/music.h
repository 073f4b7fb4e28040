// The looping music tracks: each a chord progression with pad, bass,
// arpeggio, drums and a melody made of seeded phrases.
#pragma once

#include <cstdint>
#include <vector>

#include "sounds/synth.h"

namespace sound {

enum class TLead { Bell, Marimba, Flute, Pluck };

struct TTrack {
    const char* id;
    double bpm;
    int bars;
    int root;                 // MIDI note of the key's tonic (octave of the melody)
    bool minor;
    std::vector<int> chords;  // scale degree of each bar's chord, cycled
    TLead lead;
    bool drums;
    bool arp;
    uint32_t seed;
};

// Every track, in a fixed order.
const std::vector<TTrack>& Tracks();

// One loop of the track as interleaved stereo at kMusicRate, its ringing
// tail folded back onto the start so that it loops without a click.
std::vector<float> RenderTrack(const TTrack& tr);

}  // namespace sound
