// Every sound effect the game plays, made from the synthesis kit.
#include "sounds/sound_table.h"

namespace sound {

namespace {

// The tone falls an octave, from f to half of f, under a shorter noise burst at half its level.
// The start time t lets callers lay clicks in a row.
void Click(TMono& b, TRng& r, double t, double f, float amp) {
    Tone(b, t, 0.03, f, f * 0.5, TWave::Sine, amp, 0.0005, 0.008);
    Noise(b, r, t, 0.012, amp * 0.5, 6000, 3000, 0.0005, 0.003);
}

void Boom(TMono& b, TRng& r, double t, double dur, float amp) {
    Tone(b, t, dur * 0.6, 90, 38, TWave::Sine, amp, 0.002, dur * 0.2);
    Noise(b, r, t, dur, amp * 1.4, 2500, 120, 0.003, dur * 0.3);
}

// Two bells 0.05 s apart, the second about a fourth higher: 2500 Hz is followed by 3337.5. It
// takes no generator, so any variation has to come from the caller's arguments.
void Coin(TMono& b, double t, double f, float amp) {
    Bell(b, t, f, amp, 0.12, 1.41, 1.2);
    Bell(b, t + 0.05, f * 1.335, amp * 0.8, 0.18, 1.41, 1.0);
}

}  // namespace

// Each entry pairs an id and a group name with a function that adds the sound to the buffer it is
// given. The functions capture nothing and run when called, not when the table is built. Those
// that use the generator depend on the order of their draws, so adding or moving a noise call
// changes the ones after it.
const std::vector<TSoundDef>& SoundDefs() {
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
             // Mirrors the slide-in: the same frequency pairs with their ends swapped, 4000 to 400
             // and 620 to 260.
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
             // Enters at 0.12 s, while the noise is still running.
             Bell(b, 0.12, 1568, 0.25f, 0.15);
         }},
        // Boxes.
        {"SOUND_BLOCK_REMOVE_01", "Init",
         [](TMono& b, TRng&) {
             // The four removal sounds form a rising set, with bells on C6, D6, E6 and G6 and
             // tones that start at 420, 470, 530 and 600 Hz and roughly double. Change them
             // together to keep the climb.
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
             // The top step is a little longer than the other three, 0.16 s against 0.14.
             Tone(b, 0, 0.16, 600, 1200, TWave::Sine, 0.8f, 0.002, 0.06);
             Bell(b, 0.02, 1568, 0.3f, 0.1);
         }},
        {"SOUND_BLOCK_ARMOR", "Init",
         [](TMono& b, TRng& r) {
             Bell(b, 0, 620, 0.6f, 0.12, 2.76, 3.0);
             // 1710 is about 2.76 times 620, not a whole multiple, so the two bells don't blend
             // into one pitch.
             Bell(b, 0, 1710, 0.3f, 0.08, 1.5, 1.0);
             Noise(b, r, 0, 0.05, 0.6f, 5000, 2000, 0.0005, 0.01);
         }},
        {"SOUND_BLOCK_ICE", "Init",
         [](TMono& b, TRng& r) {
             // The factor (i * 3) % 5 runs 0, 3, 1, 4, 2, so the bells ring at 2100, 3150, 2450,
             // 3500 and 2800 Hz: five different pitches that jump about instead of climbing.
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
             // The buzz gets its own buffer so that the gate shapes it alone. It is added to b
             // index by index, which needs the same sample rate in both.
             TMono buzz;
             Tone(buzz, 0, 0.5, 110, 104, TWave::Square, 0.4f, 0.01, 0.3);
             for (size_t i = 0; i < buzz.s.size(); ++i) {
                 // Full level for 300 samples, then 0.45 for 600. The gate counts samples, not
                 // seconds, so its speed depends on the rate: at 44100 it would pulse 49 times a
                 // second.
                 float gate = ((i / 300) % 3 == 0) ? 1.0f : 0.45f;
                 b.At(i) += buzz.s[i] * gate;
             }
             // The random start is drawn before Noise runs and uses the generator itself.
             for (int i = 0; i < 12; ++i) Noise(b, r, r.Uni() * 0.45, 0.02, 0.5f, 9000, 6000, 0.0005, 0.005, 1000);
         }},
        {"SOUND_BONUS_EXPLOSION", "Init", [](TMono& b, TRng& r) { Boom(b, r, 0, 1.0, 0.8f); }},
        {"SOUND_BONUS_PARABOMB", "Init",
         [](TMono& b, TRng& r) {
             Boom(b, r, 0, 0.7, 0.6f);
             // Seven rising chirps over the boom, 0.07 s apart and 0.08 s long, so each slightly
             // overlaps the next. The last starts at 0.52 s and runs from 660 to 1180 Hz.
             for (int i = 0; i < 7; ++i)
                 Tone(b, 0.1 + i * 0.07, 0.08, 300 + 60 * i, 700 + 80 * i, TWave::Sine, 0.35f, 0.003, 0.03);
         }},
        {"SOUND_BONUS_RESIZE", "Init",
         [](TMono& b, TRng&) {
             Tone(b, 0, 0.3, 300, 900, TWave::Triangle, 0.5f, 0.01, 0.3, 12, 0.05);
             // Picks up at 0.3 s and 900 Hz, where the first tone ends, so the two are heard as
             // one line. Change both calls together.
             Tone(b, 0.3, 0.35, 900, 600, TWave::Triangle, 0.5f, 0.0, 0.15, 12, 0.05);
         }},
        {"SOUND_BOSS", "Init",
         [](TMono& b, TRng& r) {
             TMono g;
             Tone(g, 0, 0.9, 80, 62, TWave::Saw, 0.7f, 0.05, 0.5, 7, 0.04);
             // One filter serves the whole growl because it carries its state from sample to
             // sample, so the samples must go through in order. The noise below is added to b
             // directly and stays unfiltered.
             TLowPass lp;
             for (size_t i = 0; i < g.s.size(); ++i) b.At(i) += lp.Run(g.s[i], 600, g.rate);
             Noise(b, r, 0, 0.9, 0.3f, 400, 200, 0.05, 0.4);
         }},
        {"SOUND_CHEST", "Init",
         [](TMono& b, TRng&) {
             Tone(b, 0, 0.28, 170, 260, TWave::Saw, 0.25f, 0.02, 0.2, 23, 0.04);
             // The first bell comes in 0.03 s before the creak ends; the second is a fifth higher,
             // 1976 against 1319 Hz.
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
             // Ticks at 0, 0.5, 1.0 and 1.5 s, the even ones high (1900 and 880) and the odd ones
             // low (1400 and 660).
             for (int i = 0; i < 4; ++i) {
                 Click(b, r, i * 0.5, i % 2 ? 1400 : 1900, 0.6f);
                 Tone(b, i * 0.5, 0.12, i % 2 ? 660 : 880, i % 2 ? 660 : 880, TWave::Square, 0.15f, 0.002, 0.05);
             }
         }},
        {"SOUND_THERMOMETER", "Init",
         [](TMono& b, TRng&) {
             for (int i = 0; i < 14; ++i) {
                 // The pitch doubles every six steps: 300 Hz at i = 0, 600 at 6, 1200 at 12 and
                 // about 1347 at 13. The divisor must stay a floating-point 6.0, as whole-number
                 // division would leave just three pitches.
                 double f = 300 * std::pow(2.0, i / 6.0);
                 Tone(b, i * 0.08, 0.07, f, f * 1.3, TWave::Sine, 0.45f, 0.003, 0.03);
             }
         }},
        {"SOUND_REDLINE_WARNING", "Init",
         [](TMono& b, TRng&) {
             // Notes of 0.2 s every 0.25 s leave a short gap between them, so the alarm pulses.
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
             // Slightly off the first tone, by 3 Hz at the start and 10 Hz at the end, so the pair
             // beats faster as it climbs.
             Tone(b, 0, 0.4, 203, 1210, TWave::Square, 0.12f, 0.01, 0.4);
         }},
        {"SOUND_RAY", "Init",
         [](TMono& b, TRng&) {
             // Replayed back to back while the beam lasts: no swell at the start.
             Tone(b, 0, 1.0, 220, 220, TWave::Saw, 0.35f, 0.005, 0, 6, 0.01);
             // 3 Hz above the first saw, which gives three beats in the one-second sound. The base
             // frequencies are whole numbers, so each fits whole cycles into 1.0 s; at 0.9 s, 223
             // Hz would come to 200.7.
             Tone(b, 0, 1.0, 223, 223, TWave::Saw, 0.35f, 0.005, 0, 5, 0.01);
             Tone(b, 0, 1.0, 1320, 1320, TWave::Sine, 0.08f, 0.005, 0, 9, 0.02);
         }},
        {"SOUND_RAY_END", "Init",
         [](TMono& b, TRng&) {
             // Starts at 1200 Hz, where the ray's opening sweep stops, and falls back below that
             // sweep's first pitch.
             Tone(b, 0, 0.4, 1200, 150, TWave::Sine, 0.5f, 0.003, 0.2);
             Tone(b, 0, 0.4, 1210, 152, TWave::Square, 0.1f, 0.003, 0.2);
         }},
        {"SOUND_TROLLEY_OUT", "Init",
         [](TMono& b, TRng& r) {
             Noise(b, r, 0, 1.2, 0.7f, 300, 200, 0.1, 0.6);
             // The clicks run from 0.1 to 0.95 s, inside the 1.2 s rumble.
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
             // The thud lands at 0.25 s, before the hiss ends at 0.35.
             Tone(b, 0.25, 0.15, 140, 70, TWave::Sine, 0.6f, 0.002, 0.05);
         }},
        {"SOUND_BRICK_EXPLOSION", "Init",
         [](TMono& b, TRng& r) {
             Boom(b, r, 0, 0.5, 0.5f);
             // Ten bits of debris at random times, none before 0.03 s, so the boom is heard first.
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
             // The clicks climb from 1200 to 1800 Hz and the last falls at 0.9 s, which leaves 0.1
             // s before the closing bell. With more clicks the bell has to move too.
             for (int i = 0; i < 16; ++i) Click(b, r, i * 0.06, 1200 + i * 40, 0.45f);
             Bell(b, 1.0, 1760, 0.5f, 0.3, 2.0, 1.5);
         }},
        {"SOUND_COMPLETE_COINS", "Init",
         [](TMono& b, TRng& r) {
             // The pitch cycles through 2600, 2800 and 3000 Hz twice.
             for (int i = 0; i < 6; ++i) Coin(b, i * 0.12, 2600 + 200 * (i % 3), 0.35f);
             (void)r;
         }},
        {"SOUND_COMPLETE_STARS", "Init",
         [](TMono& b, TRng&) {
             // MIDI notes C6, E6, G6 and C7, a rising C major chord. The loop bound below must
             // match the length of this list.
             const double n[] = {84, 88, 91, 96};
             for (int i = 0; i < 4; ++i) Bell(b, i * 0.09, MidiHz(n[i]), 0.35f, 0.3, 2.0, 1.2);
         }},
        // Village.
        {"SOUND_BUILD_START", "Village",
         [](TMono& b, TRng& r) {
             // Three knocks at 0, 0.22 and 0.44 s, followed by two bells that step up a fourth,
             // from G5 to C6.
             for (int i = 0; i < 3; ++i) {
                 Tone(b, i * 0.22, 0.09, 620, 560, TWave::Sine, 0.6f, 0.001, 0.03);
                 Noise(b, r, i * 0.22, 0.05, 0.4f, 3000, 1500, 0.0005, 0.01);
             }
             Bell(b, 0.7, MidiHz(79), 0.35f, 0.3, 2.0, 1.0);
             Bell(b, 0.8, MidiHz(84), 0.35f, 0.35, 2.0, 1.0);
         }},
        {"SOUND_BUILD_ROAD", "Village",
         [](TMono& b, TRng& r) {
             // Draws between 0 and 1 put the last grain's end at 0.79 s at most, just inside the
             // 0.8 s of noise below.
             for (int i = 0; i < 24; ++i) Noise(b, r, r.Uni() * 0.75, 0.04, 0.5f, 2200, 1200, 0.002, 0.012, 300);
             Noise(b, r, 0, 0.8, 0.2f, 600, 400, 0.05, 0.4);
         }},
        {"SOUND_TROPHY", "Village",
         [](TMono& b, TRng&) {
             const double n[] = {79, 84, 88, 91};
             for (int i = 0; i < 4; ++i) Bell(b, i * 0.12, MidiHz(n[i]), 0.35f, 0.35, 2.0, 1.2);
             // The C major chord enters at 0.48 s, one 0.12 s step after the fourth bell, so it
             // arrives in the bells' rhythm.
             for (double m : {72.0, 76.0, 79.0}) Tone(b, 0.48, 1.1, MidiHz(m), MidiHz(m), TWave::Triangle, 0.12f, 0.05, 0.45);
         }},
        {"SOUND_PORTAL", "Village",
         [](TMono& b, TRng& r) {
             // Four voices on C4, G4, B4 and E5 each sweep up an octave, m to m + 12, so the chord
             // keeps its shape on the way.
             for (double m : {60.0, 67.0, 71.0, 76.0})
                 Tone(b, 0, 1.8, MidiHz(m), MidiHz(m + 12), TWave::Sine, 0.18f, 0.6, 0, 6, 0.006);
             Noise(b, r, 0, 1.8, 0.3f, 500, 5000, 0.8, 0, 300);
         }},
        {"SOUND_PARAZITE_CLICK", "Village",
         [](TMono& b, TRng&) {
             Tone(b, 0, 0.06, 1200, 1800, TWave::Sine, 0.5f, 0.003, 0.04);
             // Continues at 0.06 s from the 1800 Hz the first tone reached, making one quick rise
             // and fall.
             Tone(b, 0.06, 0.07, 1800, 1100, TWave::Sine, 0.5f, 0.0, 0.04);
         }},
        {"SOUND_PARAZITE_REMOVE_VILLAGE", "Village",
         [](TMono& b, TRng& r) {
             // The same 320 to 80 Hz drop as SOUND_PARAZITE_REMOVE, a little softer and with
             // shorter noise, plus two rising bells.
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
             // A generator of its own, seeded by one draw, so r moves on by a single step however
             // many the long noise needs.
             TRng rr(r.Next());
             Noise(g, rr, 0, 1.2, 1.0f, 700, 500, 0.15, 0, 80);
             for (size_t i = 0; i < g.s.size(); ++i) {
                 // Time comes from the buffer's rate, so the wobble keeps its seven swings a
                 // second at any rate. The factor below moves between 0.2 and 1.0 and never
                 // silences the noise.
                 double t = static_cast<double>(i) / g.rate;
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

}  // namespace sound
