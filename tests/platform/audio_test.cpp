// Sounds, channels and music. Channel behaviour is checked with the mixer
// run by hand; the device and music with SDL's dummy and disk drivers.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/stream.h"
#include "support/test_env.h"
#include "support/wav.h"

namespace {

// A stream that can't be opened fails the test but still yields an empty vector, so the caller
// runs on. The check is EXPECT because gtest's ASSERT macros can't be used in a function that
// returns a value.
std::vector<uint8_t> FileBytes(const std::string& path) {
    TStreamPtr s = ReadStream(path);
    EXPECT_TRUE(s) << path;
    if (!s) return {};
    std::vector<uint8_t> bytes = ReadAllBytes(*s);
    CloseStream(s);
    return bytes;
}

// The memory stream dies on return, so the tests rely on LoadSound having read all it needs by
// then. Refused data comes back as a null sound.
TSoundPtr SoundFrom(const std::vector<uint8_t>& bytes, int flags = 0) {
    TMemoryStream s(bytes);
    return LoadSound(s, flags);
}

// A constant stereo level, exact in the mixer's own format.
TSoundPtr Level(int frames, int flags = 0, double left = 0.5, double right = -0.25) {
    // The sound has the mixer's own rate, so one frame of it is one mixed frame and the tests can
    // count positions exactly.
    return SoundFrom(MakeWav(16, 2, AUDIO_MIX_RATE, frames, [=](int, int c) { return c == 0 ? left : right; }),
                     flags);
}

// Output is interleaved stereo: frame f lies at out[2f] and out[2f + 1]. The 123.0f filling shows
// up any sample the mixer leaves unwritten, which matters to the tests that expect exact silence.
std::vector<float> Mix(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 123.0f);
    MixAudio(out.data(), frames);
    return out;
}

// The bounds count samples, not frames, so callers double their frame numbers. The end is clamped
// to the vector, and an empty range gives 0, which a silence check would accept.
double Rms(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, v.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(v[i]) * v[i];
    return to > from ? std::sqrt(sum / (to - from)) : 0;
}

// Sound advances here only when a test calls Mix, so positions and samples can be checked to the
// frame.
class ManualAudio : public ::testing::Test {
protected:
    void SetUp() override { OpenManualAudio(); }
    void TearDown() override { CloseAudio(); }
};

TEST_F(ManualAudio, OggSampleFromAMemoryStreamHasItsFrames) {
    TSoundPtr tone = SoundFrom(FileBytes(FixturePath("audio/tone_1s.ogg")));
    ASSERT_TRUE(tone);
    EXPECT_EQ(SoundRate(tone), 22050);
    EXPECT_EQ(SoundFrames(tone), 22050);
    // Played at the mixer's rate it lasts one second too.
    TChannelPtr ch = PlaySoundNow(tone);
    // The 2000 extra frames carry the mix past the end, so that the channel finishes and the
    // silence after it can be checked.
    std::vector<float> out = Mix(AUDIO_MIX_RATE + 2000);
    EXPECT_FALSE(ChannelPlaying(ch));
    // The position counts mixer frames, not the sound's own: 22050 frames at 22050 Hz end at
    // AUDIO_MIX_RATE.
    EXPECT_EQ(ChannelPosition(ch), AUDIO_MIX_RATE);
    EXPECT_GT(Rms(out, 0, AUDIO_MIX_RATE), 0.05);
    EXPECT_GT(Rms(out, (AUDIO_MIX_RATE - 4000) * 2, AUDIO_MIX_RATE * 2), 0.02) << "the end is kept";
    EXPECT_EQ(Rms(out, (AUDIO_MIX_RATE + 1) * 2), 0.0);
}

TEST_F(ManualAudio, OggSampleInsideALargerStreamStopsAtItsEnd) {
    std::vector<uint8_t> ogg = FileBytes(FixturePath("audio/tone_1s.ogg"));
    // 100 bytes before the member, 5000 of the archive's next member after it.
    TMemoryStream packed;
    WriteString(packed, std::string(100, '\x55'));
    WriteBytes(packed, ogg.data(), ogg.size());
    WriteString(packed, std::string(5000, '\xAA'));
    auto base = CreateMemoryStream(packed.Data());
    // The window starts after the 100 filler bytes and is exactly as long as the Ogg data, so the
    // 5000 bytes behind it must not change the frame count.
    TBoundedStream member(base, 100, static_cast<int64_t>(ogg.size()));
    TSoundPtr tone = LoadSound(member);
    ASSERT_TRUE(tone);
    EXPECT_EQ(SoundFrames(tone), 22050);
}

TEST_F(ManualAudio, WavSamplesOfEveryCommonLayoutLoad) {
    struct {
        int bits, channels, rate, frames;
    } cases[] = {{8, 1, 11025, 1000}, {16, 1, 22050, 2205}, {16, 2, 44100, 300}, {16, 2, 48000, 4800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.channels << " channels, " << c.rate);
        TSoundPtr s = SoundFrom(MakeWav(c.bits, c.channels, c.rate, c.frames, [](int, int) { return 0.25; }));
        ASSERT_TRUE(s);
        EXPECT_EQ(SoundFrames(s), c.frames);
        EXPECT_EQ(SoundRate(s), c.rate);
        TChannelPtr ch = PlaySoundNow(s);
        // Length in mixer frames, rounded down: 2205 frames at 22050 Hz last a tenth of a second,
        // so they make a tenth of AUDIO_MIX_RATE. Widening first keeps the product from
        // overflowing an int if longer cases are added.
        const int expected = static_cast<int>(int64_t(c.frames) * AUDIO_MIX_RATE / c.rate);
        std::vector<float> out = Mix(expected + 100);
        // The probes stay clear of both ends, where rate conversion may blur the level. The 0.02
        // tolerance also covers the coarse steps of 8-bit samples, about 0.008 each.
        for (int f : {expected / 2, expected - 40}) {
            EXPECT_NEAR(out[f * 2], 0.25, 0.02) << "left, frame " << f;
            EXPECT_NEAR(out[f * 2 + 1], 0.25, 0.02) << "right, frame " << f;
        }
        EXPECT_EQ(out[(expected + 10) * 2], 0.0f);
        EXPECT_FALSE(ChannelPlaying(ch));
        EXPECT_EQ(ChannelPosition(ch), expected);
    }
}

TEST_F(ManualAudio, AMonoSoundPlaysEachSampleOnBothSides) {
    // A ramp, so that a sample taken from the wrong place shows.
    TSoundPtr s = SoundFrom(MakeWav(16, 1, AUDIO_MIX_RATE, 1000, [](int f, int) { return f / 2000.0; }));
    ASSERT_TRUE(s);
    PlaySoundNow(s);
    std::vector<float> out = Mix(1010);
    // Neighbouring frames differ by 0.0005, five times the tolerance below, so being off by a
    // single frame fails.
    for (int f : {0, 1, 2, 501, 999}) {
        EXPECT_NEAR(out[f * 2], f / 2000.0, 1e-4) << "frame " << f;
        EXPECT_EQ(out[f * 2], out[f * 2 + 1]) << "frame " << f;
    }
    EXPECT_EQ(out[1005 * 2], 0.0f);
}

TEST_F(ManualAudio, DamagedOrForeignDataGivesNoSound) {
    std::vector<uint8_t> ogg = FileBytes(FixturePath("audio/tone_1s.ogg"));
    std::vector<uint8_t> wav = MakeWav(16, 1, 22050, 100, [](int, int) { return 0.1; });
    std::vector<uint8_t> badFormat = wav;
    badFormat[20] = 0x7f;  // an unknown encoding
    std::vector<uint8_t> noChannels = wav;
    // The low byte of the channel count, turning 1 into 0.
    noChannels[22] = 0;
    std::vector<uint8_t> hugeData = wav;  // a data chunk claiming 4 GB (found by the WAV fuzz target)
    // The top two bytes of the little-endian data size: 100 mono 16-bit frames are 200 bytes,
    // 0x000000C8, which becomes 0xFFFF00C8.
    hugeData[42] = hugeData[43] = 0xFF;
    // Besides the altered headers there is no data at all, plain text, an Ogg file cut after 60
    // bytes and a WAV cut inside its format chunk.
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60),
        std::vector<uint8_t>(wav.begin(), wav.begin() + 30),
        badFormat,
        noChannels,
        hugeData,
    };
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_FALSE(SoundFrom(cases[i])) << "case " << i;
    EXPECT_FALSE(LoadSound(FixturePath("audio/none.ogg")));
}

TEST_F(ManualAudio, CuedChannelWaitsAndVolumeScales) {
    TSoundPtr s = Level(1000);
    TChannelPtr ch = CueSound(s);
    ASSERT_TRUE(ch);
    EXPECT_FALSE(ChannelPlaying(ch));
    EXPECT_EQ(Rms(Mix(100)), 0.0);
    EXPECT_EQ(ChannelPosition(ch), 0);
    SetChannelVolume(ch, 0.5f);
    ResumeChannel(ch);
    EXPECT_TRUE(ChannelPlaying(ch));
    std::vector<float> out = Mix(100);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_NEAR(out[1], -0.125f, 1e-4);
    SetChannelVolume(ch, 7.0f);  // held to full volume
    out = Mix(1);
    // Unheld, a volume of 7 would give 3.5, cut to 1.0 at full scale; 0.5 shows that the volume
    // itself was limited.
    EXPECT_NEAR(out[0], 0.5f, 1e-4);
}

TEST_F(ManualAudio, PausedChannelHoldsItsPositionAndResumesThere) {
    // The temporary sound is let go at once, so the channel has to keep it alive while it plays.
    TChannelPtr ch = PlaySoundNow(Level(1000));
    Mix(300);
    PauseChannel(ch);
    EXPECT_FALSE(ChannelPlaying(ch));
    EXPECT_EQ(Rms(Mix(500)), 0.0);
    EXPECT_EQ(ChannelPosition(ch), 300);
    ResumeChannel(ch);
    // 300 of the 1000 frames are spent, so 700 remain: output frame 699 is the last with sound and
    // 700 the first silent one. The position stops at 1000 and doesn't count the silence.
    std::vector<float> out = Mix(800);
    EXPECT_EQ(ChannelPosition(ch), 1000);
    EXPECT_NEAR(out[699 * 2], 0.5f, 1e-4) << "the rest of the sound";
    EXPECT_EQ(out[700 * 2], 0.0f) << "then silence";
    EXPECT_FALSE(ChannelPlaying(ch));
    // Pausing and resuming between two mixes changes nothing.
    TChannelPtr again = PlaySoundNow(Level(1000));
    PauseChannel(again);
    ResumeChannel(again);
    Mix(10);
    EXPECT_EQ(ChannelPosition(again), 10);
}

TEST_F(ManualAudio, LoopingChannelKeepsPlaying) {
    TChannelPtr ch = PlaySoundNow(Level(100, SOUND_LOOP));
    std::vector<float> out = Mix(1050);
    EXPECT_TRUE(ChannelPlaying(ch));
    // The position doesn't wrap with the loop: it counts all frames played, here ten and a half
    // passes of 100.
    EXPECT_EQ(ChannelPosition(ch), 1050);
    // Checking each frame catches a gap or click at the seams, every 100 frames. ASSERT stops at
    // the first bad one instead of reporting hundreds.
    for (int f = 0; f < 1050; ++f) ASSERT_NEAR(out[f * 2], 0.5f, 1e-4) << "frame " << f;
    StopChannel(ch);
    EXPECT_FALSE(ChannelPlaying(ch));
    ResumeChannel(ch);
    EXPECT_FALSE(ChannelPlaying(ch)) << "a stopped channel stays stopped";
    EXPECT_EQ(Rms(Mix(100)), 0.0);
}

TEST_F(ManualAudio, ChannelsAddUpAndStayWithinFullScale) {
    TSoundPtr s = Level(500, 0, 0.75, 0.25);
    PlaySoundNow(s);
    PlaySoundNow(s);
    // Left adds up to 0.75 + 0.75 = 1.5 and is held to 1.0; right gives 0.25 + 0.25 = 0.5 and
    // isn't touched by the limit.
    std::vector<float> out = Mix(10);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_NEAR(out[1], 0.5f, 1e-4);
}

// The mixer runs on the audio thread while the game starts, pauses and
// drops channels: nothing is lost or freed under it.
TEST_F(ManualAudio, ChannelsChangeSafelyWhileTheMixerRuns) {
    TSoundPtr s = Level(2000, 0, 0.01, 0.01);
    std::atomic<bool> running{true};
    // The audio thread only sets this flag; the test checks it after the join. The range test is
    // written negated so that a NaN fails it too.
    std::atomic<bool> inRange{true};
    std::thread audio([&] {
        std::vector<float> out(256 * 2);
        while (running) {
            MixAudio(out.data(), 256);
            for (float v : out)
                if (!(v >= -1.0f && v <= 1.0f)) inRange = false;
        }
    });
    std::vector<TChannelPtr> kept;
    // The divisors mix the orders of calls: 15 is paused and resumed again, 21 is paused then
    // stopped, 33 is kept while paused.
    for (int i = 0; i < 3000; ++i) {
        TChannelPtr ch = CueSound(s);
        SetChannelVolume(ch, 0.5f);
        ResumeChannel(ch);
        if (i % 3 == 0) PauseChannel(ch);
        if (i % 5 == 0) ResumeChannel(ch);
        if (i % 7 == 0) StopChannel(ch);
        if (i % 11 == 0) kept.push_back(ch);  // the rest are dropped at once
    }
    // The thread must be joined on every way out, since destroying a running std::thread ends the
    // program. So no ASSERT, which returns early, may stand between its start and this join.
    running = false;
    audio.join();
    EXPECT_TRUE(inRange);
    for (const TChannelPtr& ch : kept) {
        StopChannel(ch);
        EXPECT_FALSE(ChannelPlaying(ch));
    }
    // The sound is 2000 frames long, so 2100 outlast any dropped channel that is still playing.
    Mix(2100);  // channels the game let go of play out
    EXPECT_EQ(Rms(Mix(100)), 0.0);
}

TEST(SilentAudio, EveryCallIsHarmless) {
    OpenManualAudio();
    TSoundPtr kept = Level(100);
    ASSERT_TRUE(kept);
    TChannelPtr playing = PlaySoundNow(kept);
    // Closing leaves the test holding a sound and a channel from the closed mixer; the calls below
    // must cope with both.
    CloseAudio();
    EXPECT_FALSE(AudioEnabled());
    EXPECT_FALSE(ChannelPlaying(playing));
    EXPECT_FALSE(Level(100));
    EXPECT_FALSE(LoadSound(FixturePath("audio/tone_1s.ogg")));
    EXPECT_FALSE(CueSound(kept));
    EXPECT_FALSE(PlaySoundNow(nullptr));
    // Each call is tried on a null channel and on one that outlived its mixer.
    for (const TChannelPtr& ch : {TChannelPtr(), playing}) {
        SetChannelVolume(ch, 0.5f);
        ResumeChannel(ch);
        PauseChannel(ch);
        StopChannel(ch);
        EXPECT_FALSE(ChannelPlaying(ch));
    }
    EXPECT_EQ(ChannelPosition(nullptr), 0);
    EXPECT_EQ(SoundFrames(nullptr), 0);
    EXPECT_EQ(SoundRate(nullptr), 0);
    // Even when closed, the mixer must write zeros over the buffer, or the 123.0f filling would
    // show here.
    EXPECT_EQ(Rms(Mix(64)), 0.0);
    TAudioStreamPtr music = CreateAudioStream(FixturePath("audio/tone_1s.ogg"), true, false);
    EXPECT_FALSE(music);
    SetStreamVolume(music, 1);
    ResumeStream(music);
    PauseStream(music);
    StopStream(music);
    EXPECT_FALSE(StreamPlaying(music));
    CloseAudio();
}

class DeviceAudio : public ::testing::Test {
protected:
    // The driver name doesn't pick the real output; SDL's environment variable does, as
    // RecordDevice shows. If this assertion fails, gtest skips the test body but still runs
    // TearDown.
    void SetUp() override { ASSERT_EQ(SetAudioDriver("DirectSound"), 1); }
    void TearDown() override { CloseAudio(); }
};

TEST_F(DeviceAudio, MusicStreamPausesResumesAndStops) {
    TAudioStreamPtr music = CreateAudioStream(FixturePath("audio/tone_1s.ogg"), true, false);
    ASSERT_TRUE(music);
    EXPECT_TRUE(StreamPlaying(music));
    SetStreamVolume(music, 0.3f);
    PauseStream(music);
    EXPECT_FALSE(StreamPlaying(music));
    ResumeStream(music);
    EXPECT_TRUE(StreamPlaying(music));
    StopStream(music);
    EXPECT_FALSE(StreamPlaying(music));
    ResumeStream(music);
    EXPECT_FALSE(StreamPlaying(music)) << "a stopped stream stays stopped";
}

TEST_F(DeviceAudio, StreamMadePausedWaitsAndTheNewestStreamOwnsTheMusic) {
    TAudioStreamPtr first = CreateAudioStream(FixturePath("audio/tone_1s.ogg"), true, false);
    // The last argument makes the stream start paused, so creating it doesn't interrupt the first
    // one.
    TAudioStreamPtr second = CreateAudioStream(FixturePath("audio/tone_1s.ogg"), false, true);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(StreamPlaying(first));
    EXPECT_FALSE(StreamPlaying(second));
    PauseStream(first);
    // Resuming the newer stream takes the music over for good: the older one can't win it back by
    // being resumed.
    ResumeStream(second);
    EXPECT_TRUE(StreamPlaying(second));
    EXPECT_FALSE(StreamPlaying(first));
    ResumeStream(first);
    EXPECT_FALSE(StreamPlaying(first)) << "it lost the music to the newer stream";
    EXPECT_TRUE(StreamPlaying(second));
    first.reset();  // letting go of an old stream leaves the current one alone
    EXPECT_TRUE(StreamPlaying(second));
}

TEST_F(DeviceAudio, FilesNoDecoderAcceptsGiveNoStream) {
    TTempDir dir;
    {
        // The inner block closes the file, so its text is on disk before the decoder opens it.
        std::ofstream text(dir.File("notes.ogg"));
        text << "these are not sounds\n";
    }
    EXPECT_FALSE(CreateAudioStream(dir.File("notes.ogg"), true, false));
    EXPECT_FALSE(CreateAudioStream(dir.File("missing.ogg"), true, false));
    EXPECT_FALSE(CreateAudioStream(dir.Path(), true, false));
}

// Records what the device plays through SDL's disk driver.
std::vector<float> RecordDevice(const std::string& file, const std::function<void()>& start) {
    // Copied into a string because the setenv below may invalidate the pointer getenv returns.
    std::string oldDriver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    // Both variables must be set before the driver opens, as SDL reads them then.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    int opened = SetAudioDriver("DirectSound");
    if (opened) {
        // An ASSERT failing inside start leaves only that callback, so the audio is still closed
        // and the driver variable put back.
        start();
        DelayMillis(400);
    }
    // Closing comes before reading so that the device has stopped writing to the file.
    CloseAudio();
    setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
    EXPECT_EQ(opened, 1);
    std::vector<uint8_t> bytes = FileBytes(file);
    // The file holds raw floats; the division drops an incomplete one at the end.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

TEST(DeviceOutput, SoundsAndMusicReachTheDevice) {
    TTempDir dir;
    std::string ogg = FixturePath("audio/tone_1s.ogg");
    std::vector<float> music = RecordDevice(dir.File("music.raw"), [&] {
        TAudioStreamPtr s = CreateAudioStream(ogg, true, false);
        ASSERT_TRUE(s);
        // The stream is local to this callback, so the wait gives it time to be heard before it is
        // let go.
        DelayMillis(300);
    });
    // Declared outside the callback so that the channel is still held during RecordDevice's own
    // wait.
    TChannelPtr held;
    std::vector<float> sound = RecordDevice(dir.File("sound.raw"), [&] {
        held = PlaySoundNow(Level(1000, SOUND_LOOP, 0.5, 0.5));
        ASSERT_TRUE(held);
    });
    ASSERT_GT(music.size(), 4000u);
    ASSERT_GT(sound.size(), 4000u);
    // The averages run over the whole recording, including any silence in it, so the limits sit
    // well below the played levels.
    EXPECT_GT(Rms(music), 0.02);
    EXPECT_GT(Rms(sound), 0.1);
}

}  // namespace
