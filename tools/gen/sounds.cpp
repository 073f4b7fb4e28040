// Sound effects and music made from nothing but arithmetic: oscillators with
// pitch sweeps, filtered noise, FM bells and plucked strings shaped by
// envelopes. Every random choice comes from a generator seeded by the file's
// name, so the files are the same on every run. Encoding runs in parallel.
#include "sounds.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

const double kPi = 3.14159265358979323846;
// Effects are rendered at this rate because it is TMono's default. Music code must set its own
// rate on every TMono it makes, since a buffer's rate decides both pitch and length.
const int kSoundRate = 22050;
const int kMusicRate = 32000;

// ---------------------------------------------------------------- basics

class TRng {
public:
    // A zero state would stay zero through every shift and xor in Next, giving a constant stream,
    // so a zero seed is swapped for a fixed nonzero one.
    explicit TRng(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
    // A xorshift step: each of the three lines is reversible, so a nonzero state never becomes
    // zero. The whole state is the output, and Bi and Uni drop the low eight bits so that the
    // remaining 24 fit a float exactly.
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
    // Both ends are included: Int(-2, 2) has a span of 5 and yields -2 to 2. hi must not be below
    // lo, since hi - lo + 1 is the divisor.
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }

private:
    uint32_t s_;
};

// FNV-1a over the bytes of the name. Reading them as unsigned char keeps bytes above 127 from
// being sign-extended into the hash. The result seeds each effect's generator and serves as the
// Ogg serial number, so renaming an id changes the noise in that effect.
uint32_t HashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Equal temperament anchored at note 69 = 440 Hz, with 12 steps doubling the frequency: note 72
// gives 440 * 2^(3/12), about 523.3 Hz. Fractional notes work too.
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A mono buffer at a fixed rate, grown as sounds are added past its end.
struct TMono {
    int rate = kSoundRate;
    std::vector<float> s;
    // Any access past the end, even a read, lengthens the buffer with zeros up to and including i.
    // The returned reference is valid only until the next call that grows the buffer, so use it at
    // once.
    float& At(size_t i) {
        if (i >= s.size()) s.resize(i + 1, 0.0f);
        return s[i];
    }
};

// One-pole low-pass, cutoff in Hz.
struct TLowPass {
    // The filter's memory is its last output, so each signal needs an instance of its own, and
    // samples must be fed in time order.
    float y = 0;
    float Run(float x, float cutoff, int rate) {
        // The coefficient is worked out per sample, which lets callers sweep the cutoff. At 600 Hz
        // and a rate of 22050 it is 1 - exp(-0.171), about 0.157, so the output moves 16 percent
        // of the way to the input at each step.
        float a = 1.0f - std::exp(static_cast<float>(-2.0 * kPi * cutoff / rate));
        y += a * (x - y);
        return y;
    }
};

// Attack then exponential decay (tau in seconds), with a short fade at the end.
float Env(double t, double dur, double attack, double tau) {
    // Outside [0, dur) the level is zero, so callers may pass any time without checking it first.
    if (t < 0 || t >= dur) return 0.0f;
    double a = attack > 0 && t < attack ? t / attack : 1.0;
    // The decay clock stands still until the attack is over, so the peak reaches the full level of
    // 1. A tau of zero or less means no decay at all: the sound is held until the closing fade.
    double d = tau > 0 ? std::exp(-(t - std::min(t, attack)) / tau) : 1.0;
    // The fade lasts 10 ms, or a fifth of the sound when that is shorter: a 0.03 s click fades
    // over 6 ms. Without it a sound still ringing at dur would stop with a step, heard as a click.
    double tailLen = std::min(0.01, dur * 0.2);
    double tail = t > dur - tailLen ? (dur - t) / tailLen : 1.0;
    return static_cast<float>(a * d * tail);
}

enum class TWave { Sine, Triangle, Square, Saw };

// Phase counts cycles, not radians, and only its fractional part matters, so callers can let it
// grow without wrapping it.
float Wave(TWave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
    case TWave::Sine: return static_cast<float>(std::sin(2 * kPi * p));
    // Runs from -1 at p = 0 up to 1 at p = 0.5 and back down, so unlike the sine it does not begin
    // at zero; an attack hides that first step.
    case TWave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    // Softened edges keep the square and saw from buzzing harshly.
    case TWave::Square: return static_cast<float>(std::tanh(4.0 * std::sin(2 * kPi * p)) * 0.8);
    case TWave::Saw: {
        double v = 0;
        // Only the first six harmonics of a sawtooth are summed, each at 1/k strength. This keeps
        // the top partial at six times the pitch, for instance 1320 Hz for a 220 Hz tone, instead
        // of folding endless harmonics back below half the sample rate.
        for (int k = 1; k <= 6; ++k) v += std::sin(2 * kPi * p * k) / k;
        return static_cast<float>(v * 0.55);
    }
    }
    return 0.0f;
}

// A tone whose pitch glides exponentially from f0 to f1.
void Tone(TMono& b, double start, double dur, double f0, double f1, TWave w, float amp, double attack, double tau,
          double vibHz = 0, double vibDepth = 0) {
    // start and dur are in seconds, and start must not be negative because it becomes an unsigned
    // index. The tone is added to what the buffer already holds, so calls can be layered in any
    // order.
    size_t s0 = static_cast<size_t>(start * b.rate);
    size_t n = static_cast<size_t>(dur * b.rate);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / b.rate;
        // The glide is even in musical steps, not in Hz: from 300 to 1200 it passes 600 halfway.
        // Both frequencies must be above zero for the ratio and its power to make sense.
        double f = f0 * std::pow(f1 / f0, t / dur);
        // vibDepth is a fraction of the current pitch, so 0.05 swings it 5 percent either way,
        // vibHz times a second.
        if (vibHz > 0) f *= 1.0 + vibDepth * std::sin(2 * kPi * vibHz * t);
        // Phase is accumulated sample by sample because the pitch moves. Multiplying the current
        // pitch by t instead would apply each change to all the time already passed and bend the
        // glide wrongly.
        phase += f / b.rate;
        b.At(s0 + i) += amp * Env(t, dur, attack, tau) * Wave(w, phase);
    }
}

// Noise through a low-pass gliding from c0 to c1 Hz, with an optional
// high-pass (hp Hz) to thin it.
void Noise(TMono& b, TRng& rng, double start, double dur, float amp, double c0, double c1, double attack, double tau,
           double hp = 0) {
    size_t s0 = static_cast<size_t>(start * b.rate);
    size_t n = static_cast<size_t>(dur * b.rate);
    // Two low-passes in series give a steeper cut than one. The third filter tracks what lies
    // below hp, and subtracting its output leaves the highs. All three start from zero on each
    // call.
    TLowPass lp, lp2, hpl;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / b.rate;
        float c = static_cast<float>(c0 * std::pow(c1 / c0, t / dur));
        // One random draw is used per sample, so changing the length of a Noise call shifts every
        // later draw from the same generator and alters the sounds that follow it in the recipe.
        float x = lp2.Run(lp.Run(rng.Bi(), c, b.rate), c, b.rate);
        if (hp > 0) x -= hpl.Run(x, static_cast<float>(hp), b.rate);
        b.At(s0 + i) += amp * Env(t, dur, attack, tau) * x;
    }
}

// An FM bell: bright at the strike, mellowing as it rings.
void Bell(TMono& b, double start, double f, float amp, double tau, double ratio = 3.5, double index = 2.0) {
    // There is no duration argument: after five time constants the level has fallen to about 0.7
    // percent, and Env's fade closes the rest. A tau of 0.3 therefore rings for 1.5 s.
    double dur = tau * 5;
    size_t s0 = static_cast<size_t>(start * b.rate);
    size_t n = static_cast<size_t>(dur * b.rate);
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / b.rate;
        double env = Env(t, dur, 0.002, tau);
        // The modulation depth decays with 0.4 of the bell's own tau, so the overtones die before
        // the note does. ratio sets the modulator's pitch relative to f: whole numbers give
        // harmonic overtones, others such as 1.41 or 2.76 a more metallic clang.
        double mod = index * std::exp(-t / (tau * 0.4)) * std::sin(2 * kPi * f * ratio * t);
        b.At(s0 + i) += static_cast<float>(amp * env * std::sin(2 * kPi * f * t + mod));
    }
}

// A plucked string (Karplus-Strong) for warm, woody notes.
void Pluck(TMono& b, TRng& rng, double start, double f, float amp, double dur, float damp = 0.996f) {
    // The delay line's length sets the pitch, and it must be a whole number of samples, so the
    // note is slightly rounded: 392 Hz at 32000 gives 81.6, stored as 82, which sounds at about
    // 390 Hz. At least two entries are needed for the averaging below to mix different samples.
    int period = std::max(2, static_cast<int>(std::lround(b.rate / f)));
    std::vector<float> line(static_cast<size_t>(period));
    for (float& v : line) v = rng.Bi();
    size_t s0 = static_cast<size_t>(start * b.rate);
    size_t n = static_cast<size_t>(dur * b.rate);
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        size_t j = (k + 1) % line.size();
        float out = line[k];
        // Averaging neighbours removes the highest partials first, and damp takes a little more on
        // each trip round the line. This is the string's decay, which is why Env is called below
        // with a tau of zero, for its end fade alone.
        line[k] = damp * 0.5f * (line[k] + line[j]);
        k = j;
        double t = static_cast<double>(i) / b.rate;
        b.At(s0 + i) += amp * out * Env(t, dur, 0.0, 0.0);
    }
}

void Normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    // A silent or empty buffer is left alone, since the gain would otherwise divide by zero.
    if (m <= 0) return;
    // One gain is used for the whole buffer, quiet sounds being raised as well as loud ones
    // lowered. Layers keep their balance, and interleaved stereo keeps its panning. Amplitudes in
    // the recipes are thus relative to each other, not final levels.
    float k = peak / m;
    for (float& v : s) v *= k;
}

// ---------------------------------------------------------------- Ogg Vorbis

std::vector<unsigned char> EncodeOgg(const std::vector<float>& interleaved, int channels, int rate, float quality,
                                     uint32_t serial) {
    // The libvorbis objects build on each other: settings, then analysis state, then block. They
    // are released at the end in the opposite order. The input holds frames of one sample per
    // channel, and the result is a complete Ogg file in memory.
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("Vorbis encoder refused its settings");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "Lumo");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The serial marks the pages as one logical stream. Masking off the top bit keeps the value
    // non-negative when it becomes an int.
    ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));

    std::vector<unsigned char> out;
    ogg_page og;
    // A page's pointers refer to memory owned by the stream state and are good only until its next
    // call, so header and body are copied out at once.
    auto emit = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    ogg_packet hdr, hdrComm, hdrCode;
    // A Vorbis stream opens with three header packets in this order: identification, comments,
    // codebooks. They are flushed rather than paged out as usual because audio must begin on a
    // fresh page.
    vorbis_analysis_headerout(&vd, &vc, &hdr, &hdrComm, &hdrCode);
    ogg_stream_packetin(&os, &hdr);
    ogg_stream_packetin(&os, &hdrComm);
    ogg_stream_packetin(&os, &hdrCode);
    while (ogg_stream_flush(&os, &og) != 0) emit(og);

    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // pos never passes frames, so the subtraction cannot wrap. A chunk of zero means the input
        // is used up and drives the closing pass.
        const size_t chunk = std::min<size_t>(1024, frames - pos);
        if (chunk == 0) {
            // Writing zero samples tells the encoder that the input has ended, which lets it
            // release its last blocks and mark the final packet as end of stream.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            // The encoder wants one array per channel, so the frames are de-interleaved here.
            // Samples are clamped to full scale on the way in.
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c)
                    buf[c][i] = std::max(-1.0f, std::min(1.0f, interleaved[(pos + i) * channels + c]));
            vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
            pos += chunk;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            // Blocks go through the bitrate manager, so packets are collected from there and not
            // from vorbis_analysis. One block need not yield exactly one packet, hence the loop.
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                // Pageout hands over a page only once enough data has gathered, so some packets
                // may stay in the stream for a later round.
                while (ogg_stream_pageout(&os, &og) != 0) {
                    emit(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        if (chunk == 0) {
            // Flush forces out whatever is left as a last, possibly short, page. The flag is then
            // set regardless, so the outer loop ends even if no page reported the end.
            while (ogg_stream_flush(&os, &og) != 0) {
                emit(og);
                if (ogg_page_eos(&og)) eos = true;
            }
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    size_t n = std::fwrite(data.data(), 1, data.size(), f);
    // Closing comes first in the test so the file is closed even after a short write. Its result
    // counts as well, since buffered bytes may reach the disk only then, and a full disk would
    // show up here.
    if (std::fclose(f) != 0 || n != data.size()) throw std::runtime_error("cannot write " + path);
}

// ---------------------------------------------------------------- effects

using TRecipe = std::function<void(TMono&, TRng&)>;

// The id does triple duty: it seeds the generator, names the output file and identifies the
// returned entry. make receives an empty buffer at the effects rate.
struct TSoundDef {
    const char* id;
    const char* group;
    TRecipe make;
};

// A tone dropping an octave in 30 ms, with a shorter noise tick at half its strength for the
// contact.
void Click(TMono& b, TRng& r, double t, double f, float amp) {
    Tone(b, t, 0.03, f, f * 0.5, TWave::Sine, amp, 0.0005, 0.008);
    Noise(b, r, t, 0.012, amp * 0.5, 6000, 3000, 0.0005, 0.003);
}

// The parts scale with dur: for 1.0 s the low thump lasts 0.6 s with a decay of 0.2 s, while the
// noise darkens from 2500 to 120 Hz over the whole second.
void Boom(TMono& b, TRng& r, double t, double dur, float amp) {
    Tone(b, t, dur * 0.6, 90, 38, TWave::Sine, amp, 0.002, dur * 0.2);
    Noise(b, r, t, dur, amp * 1.4, 2500, 120, 0.003, dur * 0.3);
}

// Two bells 50 ms apart, the second about a fourth higher: 2600 Hz is followed by 3471 Hz. The
// second rings longer, so the sound seems to rise.
void Coin(TMono& b, double t, double f, float amp) {
    Bell(b, t, f, amp, 0.12, 1.41, 1.2);
    Bell(b, t + 0.05, f * 1.335, amp * 0.8, 0.18, 1.41, 1.0);
}

const std::vector<TSoundDef>& SoundDefs() {
    // Built once and kept for the life of the program, so pointers to its elements stay valid in
    // the worker threads. Recipes run at the same time on different threads and must touch only
    // their two arguments and their own locals.
    static const std::vector<TSoundDef> defs = {
        // Interface.
        {"SOUND_BT_CLICK", "Init", [](TMono& b, TRng& r) { Click(b, r, 0, 1700, 0.8f); }},
        {"SOUND_SLIDE_IN", "Init",
         [](TMono& b, TRng& r) {
             Noise(b, r, 0, 0.38, 1.0f, 400, 4000, 0.12, 0.25, 150);
             Tone(b, 0, 0.35, 260, 620, TWave::Sine, 0.12f, 0.08, 0.2);
         }},
        {"SOUND_SLIDE_OUT", "Init",
         [](TMono& b, TRng& r) {
             Noise(b, r, 0, 0.38, 1.0f, 4000, 400, 0.05, 0.2, 150);
             Tone(b, 0, 0.35, 620, 260, TWave::Sine, 0.12f, 0.03, 0.2);
         }},
        {"SOUND_DIALOG_PRINT", "Init",
         [](TMono& b, TRng& r) {
             Noise(b, r, 0, 0.03, 0.9f, 9000, 5000, 0.0005, 0.006, 1500);
             Tone(b, 0, 0.035, 2400, 1900, TWave::Sine, 0.25f, 0.0005, 0.008);
         }},
        {"SOUND_SCORE_COUNT", "Init",
         [](TMono& b, TRng&) { Tone(b, 0, 0.05, 1500, 1600, TWave::Triangle, 0.6f, 0.001, 0.015); }},
        {"SOUND_FLYING_TEXT", "Init",
         [](TMono& b, TRng& r) {
             Noise(b, r, 0, 0.3, 0.8f, 1500, 7000, 0.06, 0.12, 400);
             Bell(b, 0.12, 1568, 0.25f, 0.15);
         }},
        // Boxes.
        {"SOUND_BLOCK_REMOVE_01", "Init",
         [](TMono& b, TRng&) {
             Tone(b, 0, 0.14, 420, 820, TWave::Sine, 0.8f, 0.002, 0.05);
             Bell(b, 0.02, 1046, 0.25f, 0.08);
         }},
        {"SOUND_BLOCK_REMOVE_02", "Init",
         [](TMono& b, TRng&) {
             Tone(b, 0, 0.14, 470, 920, TWave::Sine, 0.8f, 0.002, 0.05);
             Bell(b, 0.02, 1175, 0.25f, 0.08);
         }},
        {"SOUND_BLOCK_REMOVE_03", "Init",
         [](TMono& b, TRng&) {
             Tone(b, 0, 0.14, 530, 1030, TWave::Sine, 0.8f, 0.002, 0.05);
             Bell(b, 0.02, 1319, 0.25f, 0.08);
         }},
        {"SOUND_BLOCK_REMOVE_04", "Init",
         [](TMono& b, TRng&) {
             Tone(b, 0, 0.16, 600, 1200, TWave::Sine, 0.8f, 0.002, 0.06);
             Bell(b, 0.02, 1568, 0.3f, 0.1);
         }},
        {"SOUND_BLOCK_ARMOR", "Init",
         [](TMono& b, TRng& r) {
             Bell(b, 0, 620, 0.6f, 0.12, 2.76, 3.0);
             Bell(b, 0, 1710, 0.3f, 0.08, 1.5, 1.0);
             Noise(b, r, 0, 0.05, 0.6f, 5000, 2000, 0.0005, 0.01);
         }},
        {"SOUND_BLOCK_ICE", "Init",
         [](TMono& b, TRng& r) {
             // Multiplying by 3 modulo 5 visits each of the five pitches once in a scattered
             // order: 2100, 3150, 2450, 3500, 2800 Hz. Each shard starts 35 ms after the last and
             // overlaps it.
             for (int i = 0; i < 5; ++i) Bell(b, i * 0.035, 2100 + 350 * ((i * 3) % 5), 0.3f, 0.07, 2.1, 1.5);
             Noise(b, r, 0, 0.12, 0.5f, 8000, 4000, 0.001, 0.03, 2000);
         }},
        {"SOUND_BLOCK_RELEASE", "Init",
         [](TMono& b, TRng& r) {
             Click(b, r, 0, 900, 0.6f);
             Noise(b, r, 0.01, 0.18, 0.5f, 800, 2500, 0.03, 0.06, 200);
         }},
        {"SOUND_BLOCK_ELECTRO", "Init",
         [](TMono& b, TRng& r) {
             // The hum goes to a scratch buffer first so that the gating touches it alone and not
             // the sparks added afterwards.
             TMono buzz;
             Tone(buzz, 0, 0.5, 110, 104, TWave::Square, 0.4f, 0.01, 0.3);
             for (size_t i = 0; i < buzz.s.size(); ++i) {
                 // In every three blocks of 300 samples one is loud and two are quiet. At 22050 a
                 // block is 13.6 ms, so the flicker repeats about 24 times a second.
                 float gate = ((i / 300) % 3 == 0) ? 1.0f : 0.45f;
                 b.At(i) += buzz.s[i] * gate;
             }
             for (int i = 0; i < 12; ++i) Noise(b, r, r.Uni() * 0.45, 0.02, 0.5f, 9000, 6000, 0.0005, 0.005, 1000);
         }},
        {"SOUND_BONUS_EXPLOSION", "Init", [](TMono& b, TRng& r) { Boom(b, r, 0, 1.0, 0.8f); }},
        {"SOUND_BONUS_PARABOMB", "Init",
         [](TMono& b, TRng& r) {
             Boom(b, r, 0, 0.7, 0.6f);
             for (int i = 0; i < 7; ++i)
                 Tone(b, 0.1 + i * 0.07, 0.08, 300 + 60 * i, 700 + 80 * i, TWave::Sine, 0.35f, 0.003, 0.03);
         }},
        {"SOUND_BONUS_RESIZE", "Init",
         [](TMono& b, TRng&) {
             Tone(b, 0, 0.3, 300, 900, TWave::Triangle, 0.5f, 0.01, 0.3, 12, 0.05);
             // Starts at the moment and the pitch where the first glide ends, 0.3 s and 900 Hz,
             // and without an attack, so the two read as one movement up and back.
             Tone(b, 0.3, 0.35, 900, 600, TWave::Triangle, 0.5f, 0.0, 0.15, 12, 0.05);
         }},
        {"SOUND_BOSS", "Init",
         [](TMono& b, TRng& r) {
             TMono g;
             Tone(g, 0, 0.9, 80, 62, TWave::Saw, 0.7f, 0.05, 0.5, 7, 0.04);
             TLowPass lp;
             // Only the growl in the scratch buffer passes the 600 Hz low-pass; the noise below is
             // added directly with its own filter.
             for (size_t i = 0; i < g.s.size(); ++i) b.At(i) += lp.Run(g.s[i], 600, g.rate);
             Noise(b, r, 0, 0.9, 0.3f, 400, 200, 0.05, 0.4);
         }},
        {"SOUND_CHEST", "Init",
         [](TMono& b, TRng&) {
             Tone(b, 0, 0.28, 170, 260, TWave::Saw, 0.25f, 0.02, 0.2, 23, 0.04);
             Bell(b, 0.25, 1319, 0.5f, 0.25, 2.0, 1.5);
             Bell(b, 0.33, 1976, 0.35f, 0.25, 2.0, 1.5);
         }},
        {"SOUND_CHEST_COINS", "Init",
         [](TMono& b, TRng& r) {
             for (int i = 0; i < 9; ++i) Coin(b, i * 0.06 + r.Uni() * 0.03, 2500 + r.Uni() * 1500, 0.3f);
         }},
        {"SOUND_PARAZITE_REMOVE", "Init",
         [](TMono& b, TRng& r) {
             Tone(b, 0, 0.09, 320, 80, TWave::Sine, 0.8f, 0.001, 0.04);
             Noise(b, r, 0, 0.2, 0.6f, 1500, 300, 0.001, 0.05);
         }},
        {"SOUND_PARAZITE_CAPTURE", "Init",
         [](TMono& b, TRng& r) {
             Tone(b, 0, 0.4, 600, 150, TWave::Triangle, 0.6f, 0.01, 0.2, 18, 0.08);
             Noise(b, r, 0, 0.3, 0.3f, 700, 300, 0.01, 0.1);
         }},
        {"SOUND_CLOCK_WARNING", "Init",
         [](TMono& b, TRng& r) {
             for (int i = 0; i < 4; ++i) {
                 Click(b, r, i * 0.5, i % 2 ? 1400 : 1900, 0.6f);
                 Tone(b, i * 0.5, 0.12, i % 2 ? 660 : 880, i % 2 ? 660 : 880, TWave::Square, 0.15f, 0.002, 0.05);
             }
         }},
        {"SOUND_THERMOMETER", "Init",
         [](TMono& b, TRng&) {
             for (int i = 0; i < 14; ++i) {
                 // Six steps make an octave, so each blip is a whole tone above the last: 300 Hz
                 // at first, 600 at the seventh, about 1347 at the fourteenth.
                 double f = 300 * std::pow(2.0, i / 6.0);
                 Tone(b, i * 0.08, 0.07, f, f * 1.3, TWave::Sine, 0.45f, 0.003, 0.03);
             }
         }},
        {"SOUND_REDLINE_WARNING", "Init",
         [](TMono& b, TRng&) {
             for (int i = 0; i < 4; ++i)
                 Tone(b, i * 0.25, 0.2, i % 2 ? 660 : 880, i % 2 ? 660 : 880, TWave::Square, 0.35f, 0.005, 0.15);
         }},
        {"SOUND_RED_LINE", "Init",
         [](TMono& b, TRng& r) {
             Tone(b, 0, 0.3, 700, 500, TWave::Triangle, 0.45f, 0.01, 0.15);
             Noise(b, r, 0, 0.25, 0.25f, 1200, 3000, 0.03, 0.1, 300);
         }},
        // Puzzle machinery.
        {"SOUND_RAY_START", "Init",
         [](TMono& b, TRng&) {
             Tone(b, 0, 0.4, 200, 1200, TWave::Sine, 0.5f, 0.01, 0.4);
             Tone(b, 0, 0.4, 203, 1210, TWave::Square, 0.12f, 0.01, 0.4);
         }},
        {"SOUND_RAY", "Init",
         [](TMono& b, TRng&) {
             // Replayed back to back while the beam lasts: no swell at the start.
             Tone(b, 0, 1.0, 220, 220, TWave::Saw, 0.35f, 0.005, 0, 6, 0.01);
             // A tau of zero holds the level for the full second. This second saw is 3 Hz above
             // the first, so the pair beats slowly instead of sounding like one static tone.
             Tone(b, 0, 1.0, 223, 223, TWave::Saw, 0.35f, 0.005, 0, 5, 0.01);
             Tone(b, 0, 1.0, 1320, 1320, TWave::Sine, 0.08f, 0.005, 0, 9, 0.02);
         }},
        {"SOUND_RAY_END", "Init",
         [](TMono& b, TRng&) {
             Tone(b, 0, 0.4, 1200, 150, TWave::Sine, 0.5f, 0.003, 0.2);
             Tone(b, 0, 0.4, 1210, 152, TWave::Square, 0.1f, 0.003, 0.2);
         }},
        {"SOUND_TROLLEY_OUT", "Init",
         [](TMono& b, TRng& r) {
             Noise(b, r, 0, 1.2, 0.7f, 300, 200, 0.1, 0.6);
             for (int i = 0; i < 6; ++i) Click(b, r, 0.1 + i * 0.17, 500, 0.25f);
         }},
        {"SOUND_FLOOR", "Init",
         [](TMono& b, TRng& r) {
             Tone(b, 0, 0.8, 90, 96, TWave::Saw, 0.3f, 0.1, 0, 4, 0.02);
             Noise(b, r, 0, 0.8, 0.25f, 900, 900, 0.1, 0, 200);
         }},
        {"SOUND_PUSHER", "Init",
         [](TMono& b, TRng& r) {
             Noise(b, r, 0, 0.35, 0.5f, 3000, 1200, 0.01, 0.12, 500);
             Tone(b, 0.25, 0.15, 140, 70, TWave::Sine, 0.6f, 0.002, 0.05);
         }},
        {"SOUND_BRICK_EXPLOSION", "Init",
         [](TMono& b, TRng& r) {
             Boom(b, r, 0, 0.5, 0.5f);
             for (int i = 0; i < 10; ++i) Noise(b, r, 0.03 + r.Uni() * 0.5, 0.05, 0.4f, 2500, 1200, 0.001, 0.015);
         }},
        {"SOUND_BRICK_FALL", "Init",
         [](TMono& b, TRng& r) {
             Tone(b, 0, 0.3, 130, 50, TWave::Sine, 0.8f, 0.001, 0.08);
             Noise(b, r, 0, 0.2, 0.5f, 900, 300, 0.001, 0.04);
         }},
        // Tally and trophies.
        {"SOUND_COMPLETE_CLOCK", "Init",
         [](TMono& b, TRng& r) {
             // Sixteen ticks climb from 1200 to 1800 Hz, the last starting at 0.9 s, just before
             // the bell at 1.0 s.
             for (int i = 0; i < 16; ++i) Click(b, r, i * 0.06, 1200 + i * 40, 0.45f);
             Bell(b, 1.0, 1760, 0.5f, 0.3, 2.0, 1.5);
         }},
        {"SOUND_COMPLETE_COINS", "Init",
         [](TMono& b, TRng& r) {
             for (int i = 0; i < 6; ++i) Coin(b, i * 0.12, 2600 + 200 * (i % 3), 0.35f);
             (void)r;
         }},
        {"SOUND_COMPLETE_STARS", "Init",
         [](TMono& b, TRng&) {
             const double n[] = {84, 88, 91, 96};
             for (int i = 0; i < 4; ++i) Bell(b, i * 0.09, MidiHz(n[i]), 0.35f, 0.3, 2.0, 1.2);
         }},
        // Village.
        {"SOUND_BUILD_START", "Village",
         [](TMono& b, TRng& r) {
             for (int i = 0; i < 3; ++i) {
                 Tone(b, i * 0.22, 0.09, 620, 560, TWave::Sine, 0.6f, 0.001, 0.03);
                 Noise(b, r, i * 0.22, 0.05, 0.4f, 3000, 1500, 0.0005, 0.01);
             }
             Bell(b, 0.7, MidiHz(79), 0.35f, 0.3, 2.0, 1.0);
             Bell(b, 0.8, MidiHz(84), 0.35f, 0.35, 2.0, 1.0);
         }},
        {"SOUND_BUILD_ROAD", "Village",
         [](TMono& b, TRng& r) {
             // The grains land at random moments in the first 0.75 s, each with its own draw for
             // the start, so they overlap freely and form gravel rather than a rhythm.
             for (int i = 0; i < 24; ++i) Noise(b, r, r.Uni() * 0.75, 0.04, 0.5f, 2200, 1200, 0.002, 0.012, 300);
             Noise(b, r, 0, 0.8, 0.2f, 600, 400, 0.05, 0.4);
         }},
        {"SOUND_TROPHY", "Village",
         [](TMono& b, TRng&) {
             const double n[] = {79, 84, 88, 91};
             for (int i = 0; i < 4; ++i) Bell(b, i * 0.12, MidiHz(n[i]), 0.35f, 0.35, 2.0, 1.2);
             // A held C major triad enters at 0.48 s, one step after the last of the four bells,
             // and sustains beneath them as they fade.
             for (double m : {72.0, 76.0, 79.0}) Tone(b, 0.48, 1.1, MidiHz(m), MidiHz(m), TWave::Triangle, 0.12f, 0.05, 0.45);
         }},
        {"SOUND_PORTAL", "Village",
         [](TMono& b, TRng& r) {
             for (double m : {60.0, 67.0, 71.0, 76.0})
                 Tone(b, 0, 1.8, MidiHz(m), MidiHz(m + 12), TWave::Sine, 0.18f, 0.6, 0, 6, 0.006);
             Noise(b, r, 0, 1.8, 0.3f, 500, 5000, 0.8, 0, 300);
         }},
        {"SOUND_PARAZITE_CLICK", "Village",
         [](TMono& b, TRng&) {
             Tone(b, 0, 0.06, 1200, 1800, TWave::Sine, 0.5f, 0.003, 0.04);
             Tone(b, 0.06, 0.07, 1800, 1100, TWave::Sine, 0.5f, 0.0, 0.04);
         }},
        {"SOUND_PARAZITE_REMOVE_VILLAGE", "Village",
         [](TMono& b, TRng& r) {
             Tone(b, 0, 0.09, 320, 80, TWave::Sine, 0.7f, 0.001, 0.04);
             Noise(b, r, 0, 0.15, 0.5f, 1500, 300, 0.001, 0.04);
             Bell(b, 0.08, 1760, 0.25f, 0.12);
             Bell(b, 0.14, 2349, 0.2f, 0.12);
         }},
        // Comics.
        {"SOUND_COMICS_CLICK", "Comics",
         [](TMono& b, TRng& r) { Noise(b, r, 0, 0.14, 0.8f, 2500, 6000, 0.03, 0.04, 800); }},
        {"SOUND_COMICS_EXPLOSION", "Comics", [](TMono& b, TRng& r) { Boom(b, r, 0, 1.5, 0.8f); }},
        {"SOUND_COMICS_STONE_01", "Comics",
         [](TMono& b, TRng& r) {
             TMono g;
             // A separate generator costs the recipe's own one a single draw, however many samples
             // the noise needs.
             TRng rr(r.Next());
             Noise(g, rr, 0, 1.2, 1.0f, 700, 500, 0.15, 0, 80);
             for (size_t i = 0; i < g.s.size(); ++i) {
                 double t = static_cast<double>(i) / g.rate;
                 // A 7 Hz tremolo moving the level between 0.2 and 1.0. It is applied to the
                 // finished noise, which is why that was rendered apart.
                 b.At(i) += g.s[i] * static_cast<float>(0.6 + 0.4 * std::sin(2 * kPi * 7 * t));
             }
         }},
        {"SOUND_COMICS_STONE_02", "Comics",
         [](TMono& b, TRng& r) {
             Tone(b, 0, 0.4, 110, 45, TWave::Sine, 0.8f, 0.001, 0.12);
             Noise(b, r, 0, 0.7, 0.6f, 1200, 200, 0.001, 0.2);
         }},
    };
    return defs;
}

// ---------------------------------------------------------------- music

enum class TLead { Bell, Marimba, Flute, Pluck };

struct TTrack {
    const char* id;
    double bpm;
    // The melody is made of four-bar phrases, four of them from 16 bars upward and three below
    // that. Only 16 and 12 are therefore filled exactly.
    int bars;
    int root;                 // MIDI note of the key's tonic (octave of the melody)
    bool minor;
    std::vector<int> chords;  // scale degree of each bar's chord, cycled
    TLead lead;
    bool drums;
    bool arp;
    // Feeds the one generator behind the whole track, so another seed gives another melody over
    // the same chords.
    uint32_t seed;
};

const std::vector<TTrack>& Tracks() {
    // Chord degrees count from zero, so {0, 5, 3, 4} is the progression I, vi, IV, V in a major
    // key. The list repeats through the track. As with the effects, jobs keep pointers to these
    // elements.
    static const std::vector<TTrack> tracks = {
        {"MUSIC_MENU", 96, 16, 72, false, {0, 5, 3, 4}, TLead::Bell, false, true, 11},
        {"MUSIC_MAP", 108, 16, 67, false, {0, 3, 5, 4}, TLead::Pluck, true, false, 23},
        {"MUSIC_GAME", 120, 16, 69, true, {0, 5, 2, 6}, TLead::Marimba, true, true, 37},
        {"MUSIC_VILLAGE", 88, 12, 65, false, {0, 2, 3, 0, 3, 4}, TLead::Flute, false, true, 41},
        {"MUSIC_LEVEL_COMPLETE", 112, 12, 74, false, {0, 3, 4, 0}, TLead::Bell, true, true, 53},
        {"MUSIC_CREDITS", 84, 12, 63, false, {0, 5, 1, 4}, TLead::Flute, false, true, 67},
    };
    return tracks;
}

struct TStereo {
    std::vector<float> l, r;
    // Samples past the end are dropped, not appended, so the buffers must be sized beforehand and
    // both channels must have equal length, as only the left is checked.
    void Add(size_t i, float v, float pan) {  // pan -1 left .. 1 right
        if (i >= l.size()) return;
        // Square roots keep the combined power constant across the field: the centre gives 0.707
        // on each side, and a pan of 0.45 gives about 0.52 left and 0.85 right.
        l[i] += v * static_cast<float>(std::sqrt(0.5 * (1 - pan)));
        r[i] += v * static_cast<float>(std::sqrt(0.5 * (1 + pan)));
    }
};

int ScaleNote(int root, bool minor, int degree) {
    static const int major[] = {0, 2, 4, 5, 7, 9, 11};
    static const int minorScale[] = {0, 2, 3, 5, 7, 8, 10};
    // Integer division truncates toward zero, so negative degrees are rounded down by hand. Degree
    // -1 gives octave -1 and step 6, the seventh just below the root; degree 9 gives octave 1 and
    // step 2, which in major is root + 16.
    int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - oct * 7;
    return root + oct * 12 + (minor ? minorScale[d] : major[d]);
}

// A soft, band-limited pad wave looked up from one table.
const std::vector<float>& PadTable() {
    // One cycle of seven harmonics that weaken roughly with the square of their number, which
    // keeps the sound dull. Tracks render on several threads, and a local static's initialisation
    // is run by just one of them while the others wait.
    static const std::vector<float> table = [] {
        std::vector<float> t(4096);
        for (size_t i = 0; i < t.size(); ++i) {
            double p = static_cast<double>(i) / t.size();
            double v = 0;
            for (int k = 1; k <= 7; ++k) v += std::sin(2 * kPi * p * k) / (k * k * 0.6 + 0.4);
            t[i] = static_cast<float>(v * 0.5);
        }
        return t;
    }();
    return table;
}

void PadNote(TStereo& out, int rate, double start, double dur, double f, float amp) {
    const std::vector<float>& tab = PadTable();
    const double release = 0.6;
    size_t s0 = static_cast<size_t>(start * rate);
    // The note sounds for 0.6 s beyond dur, so in RenderTrack one bar's pad fades out while the
    // next one swells in.
    size_t n = static_cast<size_t>((dur + release) * rate);
    double ph[2] = {0, 0.37};
    // Left and right read the table at slightly different speeds and from different starting
    // points. For 440 Hz that is about 438.7 and 441.3, so the channels keep drifting against each
    // other and the pad sounds wide.
    const double det[2] = {0.997, 1.003};
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double env = std::min(1.0, t / 0.35);
        if (t > dur) env *= std::max(0.0, 1.0 - (t - dur) / release);
        float v[2];
        for (int c = 0; c < 2; ++c) {
            ph[c] += f * det[c] / rate;
            ph[c] -= std::floor(ph[c]);
            // The phase was just wrapped below 1, so the index fits the table; the modulo also
            // covers a product that rounds up to the table's size.
            v[c] = tab[static_cast<size_t>(ph[c] * tab.size()) % tab.size()];
        }
        size_t k = s0 + i;
        if (k >= out.l.size()) break;
        out.l[k] += static_cast<float>(amp * env) * v[0];
        out.r[k] += static_cast<float>(amp * env) * v[1];
    }
}

void LeadNote(TStereo& out, TRng& rng, int rate, TLead lead, double start, double dur, double f, float amp, float pan) {
    TMono m;
    // Must be set before anything is rendered: the default is the effects rate, and the note would
    // come out at the wrong pitch and speed once copied into the mix.
    m.rate = rate;
    switch (lead) {
    // Only the flute follows dur. The bell rings for 1.75 s, the marimba for 0.5 and the pluck for
    // 0.9, whatever the written length, so short notes overlap the ones after them.
    case TLead::Bell: Bell(m, 0, f, amp, 0.35, 2.0, 1.3); break;
    case TLead::Marimba:
        Tone(m, 0, 0.5, f, f, TWave::Sine, amp, 0.002, 0.16);
        Tone(m, 0, 0.12, f * 4, f * 4, TWave::Sine, amp * 0.25f, 0.001, 0.03);
        break;
    case TLead::Flute:
        // The extra 0.05 s lets a note run into the next. The decay is slower than the note is
        // long, so the tone sags only a little while held.
        Tone(m, 0, dur + 0.05, f, f, TWave::Sine, amp, 0.06, dur * 2.5, 5, 0.004);
        Tone(m, 0, dur + 0.05, f * 2, f * 2, TWave::Sine, amp * 0.12f, 0.06, dur * 2.0);
        break;
    case TLead::Pluck: Pluck(m, rng, 0, f, amp * 0.9f, 0.9, 0.994f); break;
    }
    size_t s0 = static_cast<size_t>(start * rate);
    for (size_t i = 0; i < m.s.size(); ++i) out.Add(s0 + i, m.s[i], pan);
}

void BassNote(TStereo& out, int rate, double start, double dur, double f, float amp) {
    size_t s0 = static_cast<size_t>(start * rate);
    size_t n = static_cast<size_t>((dur + 0.08) * rate);
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        // A 6 ms rise avoids a click, then the level decays with a time constant of 0.6 s. Past
        // dur a further 80 ms ramp brings it to zero, matching the extra length in n.
        double env = std::min(1.0, t / 0.006) * std::exp(-t / 0.6);
        if (t > dur) env *= std::max(0.0, 1.0 - (t - dur) / 0.08);
        double v = std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t);
        out.Add(s0 + i, static_cast<float>(amp * env * v), 0.0f);
    }
}

// kind 0 is the kick, 1 the shaker and any other value the clap. The noise kinds draw from the
// track's generator, so adding or removing hits changes later draws, though not the melody, which
// is composed before any drum sounds.
void Drum(TStereo& out, TRng& rng, int rate, int kind, double start, float amp) {
    TMono m;
    m.rate = rate;
    if (kind == 0) Tone(m, 0, 0.25, 110, 45, TWave::Sine, amp, 0.001, 0.08);              // kick
    else if (kind == 1) Noise(m, rng, 0, 0.05, amp * 0.5f, 11000, 9000, 0.001, 0.015, 5000);  // shaker
    else Noise(m, rng, 0, 0.15, amp * 0.8f, 3500, 2000, 0.001, 0.04, 900);                   // clap
    size_t s0 = static_cast<size_t>(start * rate);
    float pan = kind == 1 ? 0.35f : 0.0f;
    for (size_t i = 0; i < m.s.size(); ++i) out.Add(s0 + i, m.s[i], pan);
}

// Rhythms of one bar in eighth notes; 0 marks a rest of one eighth.
const std::vector<std::vector<int>>& BarRhythms() {
    // Every row must add up to eight, counting a 0 as one: {0, 1, 2, 1, 2, 1} is 1 + 7. A row that
    // did not would leave a gap or run into the next bar. Adding a row also changes which one each
    // draw picks, and so the melodies.
    static const std::vector<std::vector<int>> r = {
        {2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4}, {1, 1, 2, 1, 1, 2}, {4, 2, 2}, {2, 2, 4}, {3, 3, 2}, {0, 1, 2, 1, 2, 1},
    };
    return r;
}

struct TNote {
    double beat;   // start in beats within the phrase
    double len;    // length in beats
    int degree;    // scale degree relative to the root
};

// A four-bar melodic phrase that leans on the chord tones of each bar.
std::vector<TNote> MakePhrase(TRng& rng, const TTrack& tr, int firstBar) {
    std::vector<TNote> notes;
    // The line begins near the root, third or fifth of the first chord, as 0, 2 or 4 scale steps
    // are added. deg then carries over from bar to bar, which keeps the melody connected.
    int deg = tr.chords[firstBar % tr.chords.size()] + 2 * rng.Int(0, 2);
    for (int bar = 0; bar < 4; ++bar) {
        int chord = tr.chords[(firstBar + bar) % tr.chords.size()];
        const auto& rhythm = BarRhythms()[rng.Next() % BarRhythms().size()];
        double beat = bar * 4.0;
        bool first = true;
        for (int len : rhythm) {
            if (len == 0) {
                beat += 0.5;
                continue;
            }
            if (first) {
                // Land on the nearest chord tone at the start of the bar.
                int best = deg, bestDist = 99;
                for (int o = -7; o <= 14; o += 7)
                    for (int k = 0; k < 3; ++k) {
                        // Candidates are the triad's notes in four octaves, limited to degrees 0
                        // to 11. On a tie the first one found stays: for chord 3 and deg 6, both 5
                        // and 7 are one step away and 5 wins.
                        int c = chord + 2 * k + o;
                        if (c < 0 || c > 11) continue;
                        if (std::abs(c - deg) < bestDist) {
                            bestDist = std::abs(c - deg);
                            best = c;
                        }
                    }
                deg = best;
                first = false;
            } else {
                // Between bar starts the line wanders by at most two scale steps and is held
                // within the same 0 to 11 range used for chord tones.
                deg += rng.Int(-2, 2);
                deg = std::max(0, std::min(11, deg));
            }
            notes.push_back({beat, len * 0.5, deg});
            beat += len * 0.5;
        }
    }
    // A phrase closes on a long chord tone.
    if (!notes.empty()) {
        TNote& last = notes.back();
        int chord = tr.chords[(firstBar + 3) % tr.chords.size()];
        // The closing note becomes the root or third of the phrase's fourth chord, depending on
        // how far above the root it was. With chord 4, degree 7 becomes 6 and degree 5 becomes 4.
        // Its length remains what the rhythm gave it.
        last.degree = chord + ((last.degree - chord) >= 2 ? 2 : 0);
    }
    return notes;
}

std::vector<float> RenderTrack(const TTrack& tr) {
    const int rate = kMusicRate;
    const double beatSec = 60.0 / tr.bpm;
    const double loopSec = tr.bars * 4 * beatSec;
    const size_t loopLen = static_cast<size_t>(std::lround(loopSec * rate));
    // Three spare seconds past the loop catch notes, pad releases and echoes that ring beyond the
    // last bar; they are folded back at the end.
    const size_t tailLen = static_cast<size_t>(3 * rate);
    // The melody gets its own buffer so that the echo can be applied to it without smearing pad,
    // bass and drums.
    TStereo mix, lead;
    mix.l.assign(loopLen + tailLen, 0.0f);
    mix.r = mix.l;
    lead.l = mix.l;
    lead.r = mix.l;
    // The multiplication, which wraps at 32 bits, spreads the small table seeds over the whole
    // range, so that neighbouring values do not start the generator in similar states.
    TRng rng(tr.seed * 2654435761u);

    // Form: A A' B A over sixteen bars, A B A' over twelve.
    std::vector<TNote> a = MakePhrase(rng, tr, 0);
    std::vector<TNote> b = MakePhrase(rng, tr, 4);
    std::vector<TNote> a2 = a;
    for (TNote& n : a2)
        if (n.beat >= 12.0) n.degree = std::max(0, n.degree + rng.Int(-1, 2));
    std::vector<std::vector<TNote>> form =
        tr.bars >= 16 ? std::vector<std::vector<TNote>>{a, a2, b, a} : std::vector<std::vector<TNote>>{a, b, a2};

    const int padRoot = tr.root - 24;
    for (int bar = 0; bar < tr.bars; ++bar) {
        const double t0 = bar * 4 * beatSec;
        const int chord = tr.chords[bar % tr.chords.size()];
        // Pad: the triad, held for the bar.
        for (int k = 0; k < 3; ++k) {
            int note = ScaleNote(padRoot + 12, tr.minor, chord + 2 * k);
            PadNote(mix, rate, t0, 4 * beatSec, MidiHz(note), 0.05f);
        }
        // Bass: root on one, fifth or root on three, a pickup on four.
        int bassRoot = ScaleNote(padRoot, tr.minor, chord);
        // Keeps the bass in a narrow band: a minor chord on degree 5 lies 8 semitones above
        // padRoot and is moved to 4 below it.
        if (bassRoot > padRoot + 7) bassRoot -= 12;
        BassNote(mix, rate, t0, 1.5 * beatSec, MidiHz(bassRoot), 0.22f);
        // Even bars jump up an octave on the third beat, odd bars a fifth.
        BassNote(mix, rate, t0 + 2 * beatSec, 1.0 * beatSec, MidiHz(bassRoot + (bar % 2 ? 7 : 12)), 0.18f);
        BassNote(mix, rate, t0 + 3.5 * beatSec, 0.5 * beatSec, MidiHz(bassRoot + 7), 0.14f);
        // Arpeggio: eighth notes over the chord, quiet and to the right.
        if (tr.arp) {
            static const int pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
            for (int e = 0; e < 8; ++e) {
                // Pattern entries pick root, third or fifth, and the second half of the bar moves
                // up an octave. Over chord 0 the degrees run 0, 2, 4, 2, 7, 11, 9, 11.
                int note = ScaleNote(tr.root - 12, tr.minor, chord + 2 * pattern[e] + (e >= 4 ? 7 : 0));
                LeadNote(mix, rng, rate, TLead::Bell, t0 + e * 0.5 * beatSec, 0.5 * beatSec, MidiHz(note), 0.045f, 0.45f);
            }
        }
        if (tr.drums) {
            for (int q = 0; q < 4; ++q) {
                // Kick on beats one and three, clap on two and four for the marimba track alone,
                // and shaker on every eighth with the offbeats softer.
                if (q % 2 == 0) Drum(mix, rng, rate, 0, t0 + q * beatSec, 0.35f);
                if (q % 2 == 1 && tr.lead == TLead::Marimba) Drum(mix, rng, rate, 2, t0 + q * beatSec, 0.12f);
                Drum(mix, rng, rate, 1, t0 + q * beatSec, 0.10f);
                Drum(mix, rng, rate, 1, t0 + (q + 0.5) * beatSec, 0.06f);
            }
        }
    }
    // Melody, one phrase per four bars.
    for (size_t p = 0; p < form.size(); ++p)
        for (const TNote& n : form[p]) {
            // A phrase spans 16 beats, so p * 16 turns a beat within the phrase into a beat within
            // the track.
            double start = (p * 16 + n.beat) * beatSec;
            int note = ScaleNote(tr.root, tr.minor, n.degree);
            LeadNote(lead, rng, rate, tr.lead, start, n.len * beatSec, MidiHz(note), 0.16f, -0.15f);
        }
    // A soft stereo echo on the melody, three eighths behind.
    const size_t delay = static_cast<size_t>(1.5 * beatSec * rate);
    for (size_t i = delay; i < lead.l.size(); ++i) {
        // Each side takes its echo from the opposite one, so repeats swap sides. Working forward
        // in place means the delayed sample already holds earlier echoes, which gives repeats at
        // 0.28, 0.078, 0.022 and so on. At 120 bpm the delay is 0.75 s, or 24000 samples.
        lead.l[i] += 0.28f * lead.r[i - delay];
        lead.r[i] += 0.28f * lead.l[i - delay];
    }
    for (size_t i = 0; i < mix.l.size(); ++i) {
        mix.l[i] += lead.l[i];
        mix.r[i] += lead.r[i];
    }
    // Fold the ringing tail back onto the start so the loop is seamless.
    for (size_t i = 0; i < tailLen; ++i) {
        // This has to come after the melody is mixed in, so that its echoes wrap round too. When
        // the file repeats, the last bar's ringing is then already present under the first.
        mix.l[i] += mix.l[loopLen + i];
        mix.r[i] += mix.r[loopLen + i];
    }
    // Only the loop itself is written out, as left and right pairs; the tail has served its
    // purpose once folded.
    std::vector<float> out(loopLen * 2);
    for (size_t i = 0; i < loopLen; ++i) {
        out[2 * i] = mix.l[i];
        out[2 * i + 1] = mix.r[i];
    }
    // Comes last because folding and mixing can raise the peak, and it keeps the samples clear of
    // the clamp in EncodeOgg.
    Normalize(out, 0.8f);
    return out;
}

// Runs the jobs on a few threads; the first failure is rethrown.
void RunParallel(std::vector<std::function<void()>>& jobs) {
    // The shared counter hands each index to exactly one worker, in list order, so a thread that
    // finishes a short job simply takes the next one.
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex lock;
    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is used;
    // eight is the ceiling.
    unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; ++t)
        pool.emplace_back([&] {
            for (size_t i = next++; i < jobs.size(); i = next++) {
                try {
                    jobs[i]();
                } catch (...) {
                    // An exception leaving a thread's function would end the program, so it is
                    // stored instead. Several workers can fail at once, hence the lock. The
                    // remaining jobs still run.
                    std::lock_guard<std::mutex> g(lock);
                    if (!failure) failure = std::current_exception();
                }
            }
        });
    // Joining everything first is essential: the workers refer to this function's locals, and
    // failure can be read without the lock only once they have finished.
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}

// "SOUND_BT_CLICK" -> "bt_click"
std::string FileStem(const std::string& id) {
    // Cuts at the first underscore only, so MUSIC_LEVEL_COMPLETE becomes level_complete, and an id
    // without one is kept whole. The prefix is lost, so ids sharing a folder must differ after it.
    size_t p = id.find('_');
    return Lower(p == std::string::npos ? id : id.substr(p + 1));
}

}  // namespace

// Entries are filled in on the calling thread, music first and then effects in table order, while
// the files are written by the jobs. If a job fails, its exception leaves from RunParallel and no
// entries are returned.
std::vector<TGenEntry> GenerateSounds(const std::string& programDir) {
    MakeParentDirs(programDir + "/data/sounds/");
    MakeParentDirs(programDir + "/data/music/");
    std::vector<TGenEntry> entries;
    std::vector<std::function<void()>> jobs;

    // Music first: the longest jobs start earliest.
    for (const TTrack& tr : Tracks()) {
        TGenEntry e;
        e.element = "music";
        e.group = "Music";
        e.id = tr.id;
        e.path = "data/music/" + FileStem(tr.id) + ".ogg";
        entries.push_back(e);
        std::string file = programDir + "/" + e.path;
        // The job outlives this pass of the loop, so it captures a pointer into the static table
        // and its own copy of the path, not references to locals.
        const TTrack* t = &tr;
        jobs.push_back([t, file] {
            std::vector<float> pcm = RenderTrack(*t);
            WriteFile(file, EncodeOgg(pcm, 2, kMusicRate, 0.2f, HashName(t->id)));
        });
    }
    for (const TSoundDef& def : SoundDefs()) {
        TGenEntry e;
        e.element = "sound";
        e.group = def.group;
        e.id = def.id;
        e.path = "data/sounds/" + FileStem(def.id) + ".ogg";
        entries.push_back(e);
        std::string file = programDir + "/" + e.path;
        const TSoundDef* d = &def;
        jobs.push_back([d, file] {
            TMono b;
            // Each effect has its own generator seeded from its id, so the result does not depend
            // on which thread runs it or in what order.
            TRng rng(HashName(d->id));
            d->make(b, rng);
            // The size is read before At grows the buffer. Touching the index 441 samples past it
            // adds 442 zero samples, or 20 ms at 22050.
            b.At(static_cast<size_t>(0.02 * b.rate) + b.s.size());  // a breath of silence at the end
            // All effects end with the same peak, so an amplitude in a recipe shifts the balance
            // within that sound but does not make the file louder than others.
            Normalize(b.s, 0.7f);
            WriteFile(file, EncodeOgg(b.s, 1, b.rate, 0.3f, HashName(d->id)));
        });
    }
    RunParallel(jobs);
    return entries;
}
