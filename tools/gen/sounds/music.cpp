/*
 * Renders a looping stereo track from a short description of key, tempo and chords. RenderTrack
 * first draws the melody phrases from a generator seeded by the track, then walks the bars and
 * adds pad, bass, arpeggio and drums to one buffer, while the melody goes to a second one that
 * gets an echo. Both are summed, the three-second tail is folded onto the start and the level is
 * set last. The generator is passed by reference through phrases, drums and plucked notes, so the
 * order of draws is part of how a track sounds.
 */
#include "sounds/music.h"

#include <algorithm>
#include <cmath>

namespace sound {

// The table is built on the first call and then shared. Keep bars at 12 or 16: RenderTrack lays
// out three or four phrases of four bars, and another length would leave bars without melody or
// push phrases past the loop.
const std::vector<TTrack>& Tracks() {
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

namespace {

// Both vectors must have the same length, because Add checks the index against l alone.
struct TStereo {
    std::vector<float> l, r;
    // Splits v by equal power: pan 0 gives both sides about 0.707 v, pan 1 gives 0 and v. Outside
    // -1 to 1 a square root would get a negative number. Samples past the end are dropped, so a
    // late note may run over the buffer.
    void Add(size_t i, float v, float pan) {  // pan -1 left .. 1 right
        if (i >= l.size()) return;
        l[i] += v * static_cast<float>(std::sqrt(0.5 * (1 - pan)));
        r[i] += v * static_cast<float>(std::sqrt(0.5 * (1 + pan)));
    }
};

int ScaleNote(int root, bool minor, int degree) {
    static const int major[] = {0, 2, 4, 5, 7, 9, 11};
    static const int minorScale[] = {0, 2, 3, 5, 7, 8, 10};
    // Rounds down rather than towards zero, so that d stays in 0 to 6 for negative degrees. Degree
    // -1 gives octave -1 and d 6, in major root - 12 + 11, a semitone below the root. Degree 9
    // gives octave 1 and d 2, in major root + 16.
    int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - oct * 7;
    return root + oct * 12 + (minor ? minorScale[d] : major[d]);
}

// A soft, band-limited pad wave looked up from one table.
const std::vector<float>& PadTable() {
    // One period in 4096 steps, summed from seven harmonics with falling weights: 1 for the first,
    // 1 / 2.8 for the second.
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

// Plays one slightly detuned oscillator per channel, which makes the pad wide: 200 Hz becomes
// 199.4 on the left and 200.6 on the right. The note rises over 0.35 s and rings for 0.6 s after
// dur, so neighbouring bars overlap instead of leaving a gap.
void PadNote(TStereo& out, int rate, double start, double dur, double f, float amp) {
    const std::vector<float>& tab = PadTable();
    const double release = 0.6;
    size_t s0 = static_cast<size_t>(start * rate);
    size_t n = static_cast<size_t>((dur + release) * rate);
    double ph[2] = {0, 0.37};
    const double det[2] = {0.997, 1.003};
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double env = std::min(1.0, t / 0.35);
        if (t > dur) env *= std::max(0.0, 1.0 - (t - dur) / release);
        float v[2];
        for (int c = 0; c < 2; ++c) {
            ph[c] += f * det[c] / rate;
            // The phase counts periods, so keeping its fraction is enough to find the place in the
            // table.
            ph[c] -= std::floor(ph[c]);
            v[c] = tab[static_cast<size_t>(ph[c] * tab.size()) % tab.size()];
        }
        size_t k = s0 + i;
        if (k >= out.l.size()) break;
        out.l[k] += static_cast<float>(amp * env) * v[0];
        out.r[k] += static_cast<float>(amp * env) * v[1];
    }
}

// Renders the note at time 0 into its own mono buffer, then adds it to the mix at its start with
// the pan. Only the flute follows dur; the other leads ring for a length of their own, whatever
// the note value.
void LeadNote(TStereo& out, TRng& rng, int rate, TLead lead, double start, double dur, double f, float amp, float pan) {
    TMono m;
    m.rate = rate;
    switch (lead) {
    case TLead::Bell: Bell(m, 0, f, amp, 0.35, 2.0, 1.3); break;
    case TLead::Marimba:
        Tone(m, 0, 0.5, f, f, TWave::Sine, amp, 0.002, 0.16);
        Tone(m, 0, 0.12, f * 4, f * 4, TWave::Sine, amp * 0.25f, 0.001, 0.03);
        break;
    case TLead::Flute:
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
        // A 6 ms rise avoids a click at the start, then the level decays with a time constant of
        // 0.6 s. After dur a further 80 ms fade brings it to zero.
        double env = std::min(1.0, t / 0.006) * std::exp(-t / 0.6);
        if (t > dur) env *= std::max(0.0, 1.0 - (t - dur) / 0.08);
        double v = std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t);
        out.Add(s0 + i, static_cast<float>(amp * env * v), 0.0f);
    }
}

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
    // Starts from the first chord's degree plus an even step, which the first bar then snaps to a
    // chord tone.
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
                // Tries the triad in four octaves and keeps what falls in degrees 0 to 11. On a
                // tie the lower one wins, as it is tried first: with chord 0 and deg 3, degrees 2
                // and 4 are both one step away and 2 is kept.
                for (int o = -7; o <= 14; o += 7)
                    for (int k = 0; k < 3; ++k) {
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
                // Later notes wander from the previous one, held in the same 0 to 11 range as the
                // search above.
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
        // Ends on the chord's root or third: with chord 4, a last degree of 9 becomes 6 and a last
        // degree of 3 becomes 4.
        last.degree = chord + ((last.degree - chord) >= 2 ? 2 : 0);
    }
    return notes;
}

}  // namespace

std::vector<float> RenderTrack(const TTrack& tr) {
    const int rate = kMusicRate;
    const double beatSec = 60.0 / tr.bpm;
    const double loopSec = tr.bars * 4 * beatSec;
    const size_t loopLen = static_cast<size_t>(std::lround(loopSec * rate));
    const size_t tailLen = static_cast<size_t>(3 * rate);
    TStereo mix, lead;
    mix.l.assign(loopLen + tailLen, 0.0f);
    mix.r = mix.l;
    lead.l = mix.l;
    lead.r = mix.l;
    // The product wraps as unsigned 32-bit arithmetic. The phrases are drawn before any drum or
    // pluck uses the generator, so a change to the drums leaves the melody's notes alone.
    TRng rng(tr.seed * 2654435761u);

    // Form: A A' B A over sixteen bars, A B A' over twelve.
    std::vector<TNote> a = MakePhrase(rng, tr, 0);
    std::vector<TNote> b = MakePhrase(rng, tr, 4);
    std::vector<TNote> a2 = a;
    // The variation touches the fourth bar alone, from beat 12 on. It can move the closing note
    // off its chord tone.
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
        // Keeps the bass in a narrow range around padRoot. In the minor track with root 69,
        // padRoot is 45 and chord 6 gives 55, ten semitones up, so it drops to 43.
        if (bassRoot > padRoot + 7) bassRoot -= 12;
        BassNote(mix, rate, t0, 1.5 * beatSec, MidiHz(bassRoot), 0.22f);
        BassNote(mix, rate, t0 + 2 * beatSec, 1.0 * beatSec, MidiHz(bassRoot + (bar % 2 ? 7 : 12)), 0.18f);
        BassNote(mix, rate, t0 + 3.5 * beatSec, 0.5 * beatSec, MidiHz(bassRoot + 7), 0.14f);
        // Arpeggio: eighth notes over the chord, quiet and to the right.
        if (tr.arp) {
            static const int pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
            for (int e = 0; e < 8; ++e) {
                // Pattern entries pick a chord tone, two scale degrees apart, and the second half
                // of the bar adds 7 degrees, an octave. For e = 5 that is chord + 4 + 7.
                int note = ScaleNote(tr.root - 12, tr.minor, chord + 2 * pattern[e] + (e >= 4 ? 7 : 0));
                LeadNote(mix, rng, rate, TLead::Bell, t0 + e * 0.5 * beatSec, 0.5 * beatSec, MidiHz(note), 0.045f, 0.45f);
            }
        }
        if (tr.drums) {
            for (int q = 0; q < 4; ++q) {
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
            // A phrase spans 16 beats, so p * 16 is its first beat within the loop.
            double start = (p * 16 + n.beat) * beatSec;
            int note = ScaleNote(tr.root, tr.minor, n.degree);
            LeadNote(lead, rng, rate, tr.lead, start, n.len * beatSec, MidiHz(note), 0.16f, -0.15f);
        }
    // A soft stereo echo on the melody, three eighths behind.
    const size_t delay = static_cast<size_t>(1.5 * beatSec * rate);
    // Runs forward in place, so the samples read already hold earlier echoes and the repeats go on
    // at 0.28, 0.078 and so on, changing sides each time. Running backwards would leave a single
    // repeat. The melody has its own buffer so that the other parts stay dry.
    for (size_t i = delay; i < lead.l.size(); ++i) {
        lead.l[i] += 0.28f * lead.r[i - delay];
        lead.r[i] += 0.28f * lead.l[i - delay];
    }
    for (size_t i = 0; i < mix.l.size(); ++i) {
        mix.l[i] += lead.l[i];
        mix.r[i] += lead.r[i];
    }
    // Fold the ringing tail back onto the start so the loop is seamless.
    for (size_t i = 0; i < tailLen; ++i) {
        mix.l[i] += mix.l[loopLen + i];
        mix.r[i] += mix.r[loopLen + i];
    }
    std::vector<float> out(loopLen * 2);
    for (size_t i = 0; i < loopLen; ++i) {
        out[2 * i] = mix.l[i];
        out[2 * i + 1] = mix.r[i];
    }
    // Comes after the fold, since the added tail can raise the peak.
    Normalize(out, 0.8f);
    return out;
}

}  // namespace sound
