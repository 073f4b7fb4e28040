// The generated sounds and music: every id the game plays is an Ogg Vorbis
// file that decodes, has a plausible length and is audible; music tracks loop
// without a click; the whole set stays small.
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// Two lists of ids drive the decoding tests: each id is turned into a path under the game folder,
// decoded whole into memory as floats, and then measured for length, loudness and, for music, the
// join between end and start. The size test decodes nothing and adds up what lies on disk. All
// tests share a fixture that skips them when the sound or music folder is absent, so a tree
// without generated audio does not fail.
std::string GameDir() { return std::string(LUMO_GAME_DIR); }

// Sound ids the game plays, with the file the generator names after each.
const char* const kSoundIds[] = {
    "SOUND_BT_CLICK",         "SOUND_SLIDE_IN",         "SOUND_SLIDE_OUT",       "SOUND_DIALOG_PRINT",
    "SOUND_SCORE_COUNT",      "SOUND_FLYING_TEXT",      "SOUND_BLOCK_REMOVE_01", "SOUND_BLOCK_REMOVE_02",
    "SOUND_BLOCK_REMOVE_03",  "SOUND_BLOCK_REMOVE_04",  "SOUND_BLOCK_ARMOR",     "SOUND_BLOCK_ICE",
    "SOUND_BLOCK_RELEASE",    "SOUND_BLOCK_ELECTRO",    "SOUND_BONUS_EXPLOSION", "SOUND_BONUS_PARABOMB",
    "SOUND_BONUS_RESIZE",     "SOUND_BOSS",             "SOUND_CHEST",           "SOUND_CHEST_COINS",
    "SOUND_PARAZITE_REMOVE",  "SOUND_PARAZITE_CAPTURE", "SOUND_CLOCK_WARNING",   "SOUND_THERMOMETER",
    "SOUND_REDLINE_WARNING",  "SOUND_RED_LINE",         "SOUND_RAY_START",       "SOUND_RAY",
    "SOUND_RAY_END",          "SOUND_TROLLEY_OUT",      "SOUND_FLOOR",           "SOUND_PUSHER",
    "SOUND_BRICK_EXPLOSION",  "SOUND_BRICK_FALL",       "SOUND_COMPLETE_CLOCK",  "SOUND_COMPLETE_COINS",
    "SOUND_COMPLETE_STARS",   "SOUND_BUILD_START",      "SOUND_BUILD_ROAD",      "SOUND_TROPHY",
    "SOUND_PORTAL",           "SOUND_PARAZITE_CLICK",   "SOUND_PARAZITE_REMOVE_VILLAGE",
    "SOUND_COMICS_CLICK",     "SOUND_COMICS_EXPLOSION", "SOUND_COMICS_STONE_01", "SOUND_COMICS_STONE_02",
};

const char* const kMusicIds[] = {"MUSIC_MENU",    "MUSIC_MAP",            "MUSIC_GAME",
                                 "MUSIC_VILLAGE", "MUSIC_LEVEL_COMPLETE", "MUSIC_CREDITS"};

// "SOUND_BT_CLICK" -> "<game>/data/sounds/bt_click.ogg"
std::string FileOf(const std::string& id, const char* folder) {
    // Only the part up to the first underscore is cut, so "SOUND_BLOCK_REMOVE_01" keeps its later
    // ones and gives "block_remove_01". An id without an underscore stays whole, since npos + 1
    // wraps to 0.
    std::string stem = id.substr(id.find('_') + 1);
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF.
    for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return GameDir() + "/data/" + folder + "/" + stem + ".ogg";
}

struct TDecoded {
    int channels = 0;
    long rate = 0;
    std::vector<float> samples;  // interleaved
    // Samples count every channel, so 88200 floats in stereo at 44100 Hz last one second. The
    // guard gives 0 for a default object instead of dividing by zero.
    double Seconds() const { return channels && rate ? double(samples.size()) / channels / rate : 0.0; }
};

// Appends to out.samples, so pass a fresh TDecoded. On a failure partway, out keeps what was
// decoded up to there, and error is set only when the result is false.
bool Decode(const std::string& path, TDecoded& out, std::string& error) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    vorbis_info* vi = ov_info(&vf, -1);
    out.channels = vi->channels;
    out.rate = vi->rate;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // Returns the count per channel, at most 4096 and often fewer, 0 at the end and a negative
        // number on damage. The pcm buffers belong to the library and hold only until the next
        // call, so the values are copied out at once.
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            error = "damaged stream";
            ov_clear(&vf);
            return false;
        }
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < out.channels; ++c) out.samples.push_back(pcm[c][i]);
    }
    ov_clear(&vf);
    return true;
}

// Takes all channels together as one run of values. An empty vector counts as silence, so the
// loudness checks fail on it.
double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / s.size());
}

class GeneratedAudio : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::is_directory(GameDir() + "/data/sounds") || !fs::is_directory(GameDir() + "/data/music"))
            GTEST_SKIP() << "no generated program folder at " << LUMO_GAME_DIR;
    }
};

TEST_F(GeneratedAudio, EverySoundDecodesShortAndAudible) {
    for (const char* id : kSoundIds) {
        SCOPED_TRACE(id);
        TDecoded d;
        std::string error;
        // A file that does not decode ends the whole test here, while a failed EXPECT below lets
        // the remaining ids be checked.
        ASSERT_TRUE(Decode(FileOf(id, "sounds"), d, error)) << error;
        EXPECT_GE(d.rate, 11025);
        EXPECT_GT(d.Seconds(), 0.03);
        EXPECT_LT(d.Seconds(), 3.0);
        EXPECT_GT(Rms(d.samples), 0.01) << "silent";
        for (float v : d.samples) ASSERT_TRUE(std::isfinite(v));
    }
}

TEST_F(GeneratedAudio, EveryMusicTrackIsAStereoLoopOfHalfAMinuteOrSo) {
    for (const char* id : kMusicIds) {
        SCOPED_TRACE(id);
        TDecoded d;
        std::string error;
        ASSERT_TRUE(Decode(FileOf(id, "music"), d, error)) << error;
        // Fatal because the index arithmetic below assumes two interleaved channels.
        ASSERT_EQ(d.channels, 2);
        EXPECT_GE(d.Seconds(), 20.0);
        EXPECT_LE(d.Seconds(), 42.0);
        EXPECT_GT(Rms(d.samples), 0.03) << "silent";
        // Seamless loop: the last frames run on into the first ones without a
        // jump bigger than the music's own movement between two samples.
        double jump = 0, step = 0;
        size_t frames = d.samples.size() / 2;
        for (int c = 0; c < 2; ++c) {
            // With 4 frames the last one sits at indices 6 and 7, so each channel's end is
            // compared with its own start.
            jump = std::max(jump, double(std::fabs(d.samples[c] - d.samples[(frames - 1) * 2 + c])));
            for (size_t i = 1; i < frames; ++i)
                step = std::max(step, double(std::fabs(d.samples[i * 2 + c] - d.samples[(i - 1) * 2 + c])));
        }
        EXPECT_LE(jump, step) << "the loop point clicks";
        // The two halves differ in level by less than a factor of four: the
        // track keeps playing to its end rather than fading out.
        std::vector<float> first(d.samples.begin(), d.samples.begin() + d.samples.size() / 2);
        std::vector<float> second(d.samples.begin() + d.samples.size() / 2, d.samples.end());
        // Catches a track that fades away, the next line one that starts too faintly. Being
        // strict, the pair also fails when both halves are silent.
        EXPECT_LT(Rms(first), 4 * Rms(second));
        EXPECT_LT(Rms(second), 4 * Rms(first));
    }
}

TEST_F(GeneratedAudio, SoundsAndMusicStaySmall) {
    uintmax_t music = 0, sounds = 0;
    // Every file directly in the folder counts, even one that no id names.
    for (const auto& e : fs::directory_iterator(GameDir() + "/data/music")) music += e.file_size();
    for (const auto& e : fs::directory_iterator(GameDir() + "/data/sounds")) sounds += e.file_size();
    EXPECT_LT(music, 6u * 1024 * 1024);
    EXPECT_LT(sounds, 2u * 1024 * 1024);
}

}  // namespace
