// The synthesis kit of the sounds and music: a seeded random source,
// envelopes, oscillators with pitch sweeps, filtered noise, FM bells and
// plucked strings, written into growing mono buffers.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace sound {

const double kPi = 3.14159265358979323846;
const int kSoundRate = 22050;
const int kMusicRate = 32000;

class TRng {
public:
    explicit TRng(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // Uniform in [-1, 1).
    float Bi() { return static_cast<float>(Next() >> 8) / 8388608.0f - 1.0f; }
    // Uniform in [0, 1).
    float Uni() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }

private:
    uint32_t s_;
};

uint32_t HashName(const std::string& s);

inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A mono buffer at a fixed rate, grown as sounds are added past its end.
struct TMono {
    int rate = kSoundRate;
    std::vector<float> s;
    float& At(size_t i) {
        if (i >= s.size()) s.resize(i + 1, 0.0f);
        return s[i];
    }
};

// One-pole low-pass, cutoff in Hz.
struct TLowPass {
    float y = 0;
    float Run(float x, float cutoff, int rate) {
        float a = 1.0f - std::exp(static_cast<float>(-2.0 * kPi * cutoff / rate));
        y += a * (x - y);
        return y;
    }
};

// Attack then exponential decay (tau in seconds), with a short fade at the end.
float Env(double t, double dur, double attack, double tau);

enum class TWave { Sine, Triangle, Square, Saw };

float Wave(TWave w, double phase);

// A tone whose pitch glides exponentially from f0 to f1.
void Tone(TMono& b, double start, double dur, double f0, double f1, TWave w, float amp, double attack, double tau,
          double vibHz = 0, double vibDepth = 0);

// Noise through a low-pass gliding from c0 to c1 Hz, with an optional
// high-pass (hp Hz) to thin it.
void Noise(TMono& b, TRng& rng, double start, double dur, float amp, double c0, double c1, double attack, double tau,
           double hp = 0);

// An FM bell: bright at the strike, mellowing as it rings.
void Bell(TMono& b, double start, double f, float amp, double tau, double ratio = 3.5, double index = 2.0);

// A plucked string (Karplus-Strong) for warm, woody notes.
void Pluck(TMono& b, TRng& rng, double start, double f, float amp, double dur, float damp = 0.996f);

void Normalize(std::vector<float>& s, float peak);

}  // namespace sound
