/*
 * Mixes sounds sample by sample into a growing mono buffer. Tone, Noise, Bell and Pluck add to
 * what the buffer holds, so overlapping calls layer up, and Env shapes each of them. Noise and
 * Pluck also draw from the caller's generator, so the order of calls that share one changes the
 * result. Normalize rescales a whole buffer, so it belongs after the last sound is added.
 */
#include "sounds/synth.h"

#include <algorithm>

namespace sound {

// FNV-1a in 32 bits, wrapping on overflow. Bytes are read unsigned so the seeds do not depend on
// the platform's char sign.
uint32_t HashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

float Env(double t, double dur, double attack, double tau) {
    // This also keeps a zero dur from reaching the division by tailLen.
    if (t < 0 || t >= dur) return 0.0f;
    double a = attack > 0 && t < attack ? t / attack : 1.0;
    double d = tau > 0 ? std::exp(-(t - std::min(t, attack)) / tau) : 1.0;
    // The fade takes 10 ms, or a fifth of a short sound: 0.03 s gives 6 ms.
    double tailLen = std::min(0.01, dur * 0.2);
    double tail = t > dur - tailLen ? (dur - t) / tailLen : 1.0;
    return static_cast<float>(a * d * tail);
}

float Wave(TWave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
    case TWave::Sine: return static_cast<float>(std::sin(2 * kPi * p));
    case TWave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    // Softened edges keep the square and saw from buzzing harshly.
    case TWave::Square: return static_cast<float>(std::tanh(4.0 * std::sin(2 * kPi * p)) * 0.8);
    case TWave::Saw: {
        // Six harmonics peak near 1.62, which 0.55 brings to about 0.89.
        double v = 0;
        for (int k = 1; k <= 6; ++k) v += std::sin(2 * kPi * p * k) / k;
        return static_cast<float>(v * 0.55);
    }
    }
    return 0.0f;
}

void Tone(TMono& b, double start, double dur, double f0, double f1, TWave w, float amp, double attack, double tau,
          double vibHz, double vibDepth) {
    size_t s0 = static_cast<size_t>(start * b.rate);
    size_t n = static_cast<size_t>(dur * b.rate);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / b.rate;
        double f = f0 * std::pow(f1 / f0, t / dur);
        if (vibHz > 0) f *= 1.0 + vibDepth * std::sin(2 * kPi * vibHz * t);
        // Phase is summed in cycles because f changes; f * t would give a wrong pitch during a
        // glide. From 400 to 100 Hz, the halfway pitch is 200.
        phase += f / b.rate;
        b.At(s0 + i) += amp * Env(t, dur, attack, tau) * Wave(w, phase);
    }
}

void Noise(TMono& b, TRng& rng, double start, double dur, float amp, double c0, double c1, double attack, double tau,
           double hp) {
    size_t s0 = static_cast<size_t>(start * b.rate);
    size_t n = static_cast<size_t>(dur * b.rate);
    TLowPass lp, lp2, hpl;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / b.rate;
        float c = static_cast<float>(c0 * std::pow(c1 / c0, t / dur));
        float x = lp2.Run(lp.Run(rng.Bi(), c, b.rate), c, b.rate);
        if (hp > 0) x -= hpl.Run(x, static_cast<float>(hp), b.rate);
        b.At(s0 + i) += amp * Env(t, dur, attack, tau) * x;
    }
}

void Bell(TMono& b, double start, double f, float amp, double tau, double ratio, double index) {
    // After five tau the decay is below 1%, so little is cut off.
    double dur = tau * 5;
    size_t s0 = static_cast<size_t>(start * b.rate);
    size_t n = static_cast<size_t>(dur * b.rate);
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / b.rate;
        double env = Env(t, dur, 0.002, tau);
        double mod = index * std::exp(-t / (tau * 0.4)) * std::sin(2 * kPi * f * ratio * t);
        b.At(s0 + i) += static_cast<float>(amp * env * std::sin(2 * kPi * f * t + mod));
    }
}

void Pluck(TMono& b, TRng& rng, double start, double f, float amp, double dur, float damp) {
    // The loop length sets the pitch: 441 Hz at rate 22050 gives 50 samples.
    int period = std::max(2, static_cast<int>(std::lround(b.rate / f)));
    std::vector<float> line(static_cast<size_t>(period));
    for (float& v : line) v = rng.Bi();
    size_t s0 = static_cast<size_t>(start * b.rate);
    size_t n = static_cast<size_t>(dur * b.rate);
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        size_t j = (k + 1) % line.size();
        float out = line[k];
        // Averaging neighbours dulls the noise on every pass, so the string mellows and fades
        // without a decay from Env.
        line[k] = damp * 0.5f * (line[k] + line[j]);
        k = j;
        double t = static_cast<double>(i) / b.rate;
        b.At(s0 + i) += amp * out * Env(t, dur, 0.0, 0.0);
    }
}

void Normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    // Silence has no peak to divide by.
    if (m <= 0) return;
    float k = peak / m;
    for (float& v : s) v *= k;
}

}  // namespace sound
