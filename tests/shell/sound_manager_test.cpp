// The sound and music manager. Sounds run on channels mixed by hand, so a
// test decides when a sound has ended; music runs on SDL's dummy device,
// whose streams report their volume.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "framework/resources/res_manager.h"
#include "platform/files.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/options.h"
#include "support/test_env.h"
#include "support/wav.h"

namespace {

// A fresh resource manager for one test, put back afterwards.
class TResScope {
public:
    // A member of the fixtures, so the new manager is in place before SetUp runs and the old one
    // returns only after TearDown. Resources added by one test are therefore gone for the next.
    TResScope() : saved_(gResManager) { gResManager = std::make_shared<TResManager>(); }
    ~TResScope() { gResManager = saved_; }

private:
    TResManagerPtr saved_;
};

// Frames of one mixing pass: ends the short sounds, not the long ones.
constexpr int kShort = 100, kLong = 44100;

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenManualAudio();
        ResetSoundGlobals();
        ResetOptionGlobals();
        // Set after both resets, so that neither can change it again. Without it the sound and
        // music calls do nothing, as WithoutAudioEverySoundCallDoesNothing shows.
        gAudioEnabled = 1;
    }
    void TearDown() override {
        // The sound records are dropped while the audio is still open, and only then is it closed.
        ResetSoundGlobals();
        CloseAudio();
    }

    // Registers a loaded sound of `frames` frames under id.
    TSoundPtr AddSound(const std::string& id, int frames) {
        // The wave is made at the mixing rate, so one frame of sound lasts one mixed frame and Mix
        // can end a sound at an exact count.
        TMemoryStream wav(MakeWav(16, 1, AUDIO_MIX_RATE, frames, [](int, int) { return 0.25; }));
        TSoundPtr sound = LoadSound(wav);
        auto rec = std::make_shared<TResSound>();
        rec->Data = TResObject(sound);
        gResManager->ResAddData(id + ".wav", id, rec, "Test");
        return sound;
    }
    void Mix(int frames) {
        // Two floats for each frame, left and right.
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        MixAudio(out.data(), frames);
    }
    int Playing() {
        int n = 0;
        // Counts channels that still sound, not records: the record of an ended sound can stay in
        // gSoundChannels until a later PlaySound prunes it.
        for (const TMySoundPtr& s : gSoundChannels) n += ChannelPlaying(s->Channel);
        return n;
    }

    TResScope res_;
};

TEST_F(SoundManagerTest, SoundIsNotRestartedWhilePlayingUnlessDuplicatesAreAllowed) {
    AddSound("SOUND_CLICK", kShort);
    PlaySound("SOUND_CLICK", 0, 0);
    PlaySound("sound_click", 0, 0);  // ids ignore case
    EXPECT_EQ(gSoundChannels.Count(), 1u);
    PlaySound("SOUND_CLICK", 0, 1);
    EXPECT_EQ(gSoundChannels.Count(), 2u);
    EXPECT_EQ(Playing(), 2);

    // One frame more than the sound's length, so that the mixer has run past its end.
    Mix(kShort + 1);  // both end
    PlaySound("SOUND_CLICK", 0, 0);
    EXPECT_EQ(gSoundChannels.Count(), 1u) << "ended records are pruned and the sound plays again";
    EXPECT_EQ(Playing(), 1);
}

TEST_F(SoundManagerTest, SixteenSoundsPlayAtMostAndTheNextWaitsForOneToEnd) {
    AddSound("SOUND_LONG", kLong);
    AddSound("SOUND_SHORT", kShort);
    AddSound("SOUND_OTHER", kLong);
    // The short sound goes first to be sure of a place. Of the 20 long requests 15 then fill the
    // list up to 16 and the last five are dropped.
    PlaySound("SOUND_SHORT", 0, 0);
    for (int i = 0; i < 20; ++i) PlaySound("SOUND_LONG", 0, 1);
    EXPECT_EQ(gSoundChannels.Count(), 16u);
    PlaySound("SOUND_OTHER", 0, 0);
    EXPECT_EQ(gSoundChannels.Count(), 16u) << "the 17th request is dropped";
    EXPECT_EQ(Playing(), 16);

    Mix(kShort + 1);  // the short sound ends
    PlaySound("SOUND_OTHER", 0, 0);
    // The count is 16 again, but with one record pruned and one added. The new one is at the end
    // of the list, which the next check relies on.
    EXPECT_EQ(gSoundChannels.Count(), 16u);
    EXPECT_EQ(gSoundChannels.Last()->Sound, gResManager->GetSound("SOUND_OTHER"));
    EXPECT_EQ(Playing(), 16);
}

TEST_F(SoundManagerTest, VolumeIsTheSoundVolumePlusTheOffsetClampedToOne) {
    AddSound("SOUND_CLICK", kLong);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        // The sum is held between 0 and 1: 0.8 + 0.5 is heard at 1 and 0.8 - 1.0 at 0. A volume
        // that is not a number is heard as silence.
        float volume, offset, heard;
    } cases[] = {{0.8f, 0.5f, 1.0f}, {0.8f, -1.0f, 0.0f}, {0.5f, 0.0f, 0.5f}, {0.3f, 0.2f, 0.5f}, {nan, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        gSoundVolume = c.volume;
        PlaySound("SOUND_CLICK", c.offset, 1);
        EXPECT_FLOAT_EQ(ChannelVolume(gSoundChannels.Last()->Channel), c.heard) << c.volume << " + " << c.offset;
    }
    gSoundVolume = 0.25f;
    // Sets the sounds already playing to the plain volume. The offsets they were started with are
    // not added again, so all of them end at 0.25.
    ApplySoundVolume();
    for (const TMySoundPtr& s : gSoundChannels) EXPECT_FLOAT_EQ(ChannelVolume(s->Channel), 0.25f);
}

TEST_F(SoundManagerTest, StopSoundStopsEveryRecordOfThatSoundOnly) {
    AddSound("SOUND_A", kLong);
    AddSound("SOUND_B", kLong);
    PlaySound("SOUND_A", 0, 1);
    PlaySound("SOUND_B", 0, 1);
    PlaySound("SOUND_A", 0, 1);
    // The two records of A lie on both sides of B's, so removing them must not skip a record or
    // take B's with it. An id that is not registered changes nothing.
    StopSound("SOUND_A");
    StopSound("SOUND_MISSING");
    ASSERT_EQ(gSoundChannels.Count(), 1u);
    EXPECT_EQ(gSoundChannels.First()->Sound, gResManager->GetSound("SOUND_B"));
    EXPECT_EQ(Playing(), 1);
    StopAllSounds();
    EXPECT_TRUE(gSoundChannels.IsEmpty());
}

TEST_F(SoundManagerTest, PauseHoldsExactlyThePlayingSoundsAndResumeRestartsThem) {
    AddSound("SOUND_A", kLong);
    AddSound("SOUND_B", kLong);
    AddSound("SOUND_SHORT", kShort);
    PlaySound("SOUND_A", 0, 0);
    PlaySound("SOUND_B", 0, 0);
    PlaySound("SOUND_SHORT", 0, 0);
    // Ends the short sound before the pause. Were it held too, the resume would bring back a sound
    // that had already finished.
    Mix(kShort + 1);
    PauseAllSounds(1);
    EXPECT_EQ(gPausedChannels.Count(), 2u) << "an ended sound is not held";
    EXPECT_EQ(Playing(), 0);
    ResumeAllSounds(1);
    EXPECT_EQ(Playing(), 2);
    // The held list is emptied by the resume, so those channels are not taken up again by a later
    // one.
    EXPECT_TRUE(gPausedChannels.IsEmpty());
}

TEST_F(SoundManagerTest, WithoutAudioEverySoundCallDoesNothing) {
    AddSound("SOUND_A", kLong);
    gAudioEnabled = 0;
    PlaySound("SOUND_A", 0, 1);
    PlayMusic("MUSIC_MENU", 1);
    UpdateMusic(1);
    PauseAllSounds(1);
    ResumeAllSounds(1);
    EXPECT_TRUE(gSoundChannels.IsEmpty());
    EXPECT_FALSE(gMusicChannel);
    EXPECT_EQ(gMusicName, "");
}

// ---- Music ----

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSoundGlobals();
        ResetOptionGlobals();
        ASSERT_EQ(SetAudioDriver("DirectSound"), 1);
        gAudioEnabled = 1;
        // Both tracks are copies of one recording under different file names. gMusicName holds the
        // path, so the tests can tell which track is open.
        for (const char* name : {"a", "b"}) {
            const std::string path = dir_.File(std::string(name) + ".ogg");
            ASSERT_TRUE(CopyFile(FixturePath("audio/tone_1s.ogg"), path));
            AddMusic(std::string("MUSIC_") + name, path);
        }
        // Registered like the others, but no file exists at its path, so opening it fails.
        AddMusic("MUSIC_BROKEN", dir_.File("missing.ogg"));
    }
    void TearDown() override {
        ResetSoundGlobals();
        CloseAudio();
    }
    void AddMusic(const std::string& id, const std::string& path) {
        auto rec = std::make_shared<TResMusic>();
        // Unlike a sound, a music resource holds only the path of its file, which is opened when
        // the track starts.
        rec->Data = TResObject(std::make_shared<std::string>(path));
        gResManager->ResAddData(id + ".ogg", id, rec, "Music");
    }
    std::string File(const char* name) { return dir_.File(std::string(name) + ".ogg"); }
    // Runs updates of dt 1 until the open stream changes; how many it took.
    int UpdatesUntilTheStreamChanges(int limit = 400) {
        // Changing to no stream at all counts as a change too, which the tests of StopMusic use.
        // If nothing changes within the limit the result is -1, which fails the callers' range
        // checks.
        TAudioStreamPtr was = gMusicChannel;
        for (int n = 1; n <= limit; ++n) {
            UpdateMusic(1);
            if (gMusicChannel != was) return n;
        }
        return -1;
    }
    void Updates(int n) {
        for (int i = 0; i < n; ++i) UpdateMusic(1);
    }
    // A playing at the music volume.
    void SteadyA() {
        PlayMusic("MUSIC_A", 1);
        // The fade-in takes about 100 updates. The ten more leave room for the last step's
        // overshoot to be taken back, so the volume rests exactly on gMusicVolume.
        Updates(110);
        ASSERT_FLOAT_EQ(gMusicFadeVolume, gMusicVolume);
    }

    TTempDir dir_;
    TResScope res_;
};

TEST_F(MusicTest, NewTrackStartsSilentAndFadesInOverAHundredUnitsOfDt) {
    PlayMusic("MUSIC_A", 1);
    ASSERT_TRUE(gMusicChannel);
    EXPECT_EQ(gMusicName, File("a"));
    EXPECT_EQ(StreamVolume(gMusicChannel), 0.0f);
    // One unit of dt moves the volume by a hundredth of the music volume, here 0.5 / 100 = 0.005,
    // so 50 updates reach 0.25.
    Updates(50);
    EXPECT_NEAR(StreamVolume(gMusicChannel), 0.25f, 1e-4);
    EXPECT_TRUE(StreamPlaying(gMusicChannel));
    Updates(52);  // an overshoot of the last step is taken back on the next update
    EXPECT_FLOAT_EQ(StreamVolume(gMusicChannel), 0.5f);

    TAudioStreamPtr a = gMusicChannel;
    PlayMusic("MUSIC_A", 1);
    Updates(5);
    EXPECT_EQ(gMusicChannel, a) << "the same track is never restarted";
    EXPECT_EQ(gMusicPending, 0);
}

TEST_F(MusicTest, ChangingTrackFadesTheOldOneOutThenTheNewOneIn) {
    SteadyA();
    TAudioStreamPtr a = gMusicChannel;
    PlayMusic("MUSIC_B", 0);
    // The new track is only queued here. The old stream stays open until its fade-out has ended,
    // and then the same update closes it and opens the new one at volume 0.
    EXPECT_EQ(gMusicPending, 1);
    Updates(50);
    EXPECT_EQ(gMusicChannel, a);
    EXPECT_NEAR(StreamVolume(a), 0.25f, 1e-4);
    // 100 steps bring it to 0 (give or take the rounding of the sum), the
    // next update ends the fade.
    const int n = UpdatesUntilTheStreamChanges();
    EXPECT_GE(n, 50);
    EXPECT_LE(n, 52);
    EXPECT_FALSE(StreamPlaying(a));
    EXPECT_EQ(gMusicName, File("b"));
    EXPECT_EQ(StreamVolume(gMusicChannel), 0.0f);
    EXPECT_EQ(gMusicPending, 0);
    Updates(102);
    EXPECT_FLOAT_EQ(StreamVolume(gMusicChannel), 0.5f);
}

TEST_F(MusicTest, SecondTrackAskedForInTheSameFrameStartsOnTheNextUpdate) {
    PlayMusic("MUSIC_A", 1);
    PlayMusic("MUSIC_B", 1);
    EXPECT_EQ(gMusicName, File("a"));
    // A has had no update yet and is still at volume 0, so its fade-out has nothing to lower and
    // ends on the first update.
    EXPECT_EQ(UpdatesUntilTheStreamChanges(), 1);
    EXPECT_EQ(gMusicName, File("b"));
}

// The music volume set to 0 in the middle of a fade-out no longer holds the
// old track at its old level: the fade ends on the next update.
TEST_F(MusicTest, MusicVolumeZeroDuringAFadeOutEndsTheFade) {
    SteadyA();
    TAudioStreamPtr a = gMusicChannel;
    PlayMusic("MUSIC_B", 1);
    Updates(30);
    // The fade step is a share of this volume and becomes 0 with it, so a fade that only waited
    // for its steps to reach silence would not end.
    gMusicVolume = 0;
    ApplyMusicVolume();
    EXPECT_EQ(StreamVolume(a), 0.0f) << "lowered at once";
    EXPECT_EQ(UpdatesUntilTheStreamChanges(), 1);
    EXPECT_EQ(gMusicName, File("b"));

    gMusicVolume = 0.5f;
    Updates(101);
    StopMusic();
    Updates(20);
    // The same during a stop, this time without ApplyMusicVolume: UpdateMusic has to notice the
    // zero by itself. No track is queued, so no stream is left afterwards.
    gMusicVolume = 0;
    EXPECT_EQ(UpdatesUntilTheStreamChanges(), 1);
    EXPECT_FALSE(gMusicChannel);
}

// Asking again for the track that is fading out towards another keeps it:
// the queue is dropped and the track fades back in.
TEST_F(MusicTest, TrackAskedForAgainDuringItsFadeOutStays) {
    SteadyA();
    TAudioStreamPtr a = gMusicChannel;
    PlayMusic("MUSIC_B", 1);
    Updates(40);
    PlayMusic("MUSIC_A", 1);
    // After 40 updates A has come down to 0.3, with 60 more to silence. 300 updates are far more
    // than that, so a queue still in place would have opened B by now.
    Updates(300);
    EXPECT_EQ(gMusicChannel, a);
    EXPECT_EQ(gMusicName, File("a"));
    EXPECT_EQ(gMusicPending, 0);
    EXPECT_FLOAT_EQ(StreamVolume(a), 0.5f);
    EXPECT_TRUE(StreamPlaying(a));
}

TEST_F(MusicTest, StopFadesOutAndATrackAskedForMeanwhileStartsAfresh) {
    SteadyA();
    TAudioStreamPtr a = gMusicChannel;
    StopMusic();
    // The name is cleared at once, though the stream is still fading out. That is why asking for A
    // again below is not taken as a request for the track already playing.
    EXPECT_EQ(gMusicName, "");
    Updates(30);
    PlayMusic("MUSIC_A", 1);
    // The request ends the stopping state but not the fade-out: A is queued like another track and
    // opens as a new stream from the same file. Compare TrackAskedForAgainDuringItsFadeOutStays,
    // where the old stream is kept.
    EXPECT_EQ(gMusicStopping, 0);
    EXPECT_EQ(gMusicPending, 1);
    UpdatesUntilTheStreamChanges();
    ASSERT_TRUE(gMusicChannel);
    EXPECT_NE(gMusicChannel, a);
    EXPECT_EQ(gMusicName, File("a"));

    // A stop cancels a queued track too: nothing starts after the fade-out.
    Updates(110);
    PlayMusic("MUSIC_B", 1);
    StopMusic();
    const int n = UpdatesUntilTheStreamChanges();
    // The fade starts from the full volume here, with no updates made beforehand: 100 steps down
    // and one to end it, or one more through rounding.
    EXPECT_GE(n, 101);
    EXPECT_LE(n, 102);
    EXPECT_FALSE(gMusicChannel);
    Updates(5);
    EXPECT_FALSE(gMusicChannel);
}

TEST_F(MusicTest, TrackThatDoesNotOpenLeavesNoStreamAndCanBeAskedForAgain) {
    PlayMusic("MUSIC_BROKEN", 1);
    EXPECT_FALSE(gMusicChannel);
    // The name stays empty when opening fails. If it were set, a second request for the same track
    // would look like one already playing and be ignored.
    EXPECT_EQ(gMusicName, "");
    PlayMusic("MUSIC_NONE", 1);  // no such id: nothing to start
    EXPECT_FALSE(gMusicChannel);
    PlayMusic("MUSIC_A", 1);
    EXPECT_TRUE(gMusicChannel);
}

TEST_F(MusicTest, FocusPauseHoldsTheMusicAndTheNextUpdatePlaysItAgain) {
    SteadyA();
    PauseAllSounds(1);
    EXPECT_FALSE(StreamPlaying(gMusicChannel));
    ResumeAllSounds(1);
    EXPECT_TRUE(StreamPlaying(gMusicChannel));
    PauseAllSounds(1);
    // UpdateMusic starts a held stream again even without ResumeAllSounds, so the music stays
    // silent during a pause only as long as UpdateMusic is not called.
    UpdateMusic(1);
    EXPECT_TRUE(StreamPlaying(gMusicChannel));
}

TEST_F(MusicTest, RaisingTheMusicVolumeRisesAtTheFadeSpeed) {
    SteadyA();
    gMusicVolume = 0.2f;
    ApplyMusicVolume();
    EXPECT_FLOAT_EQ(StreamVolume(gMusicChannel), 0.2f);
    gMusicVolume = 1.0f;
    ApplyMusicVolume();
    // ApplyMusicVolume lowers the stream at once but does not raise it; the rise is left to the
    // updates. The first adds a hundredth of the new volume 1.0, so 0.2 becomes 0.21.
    EXPECT_FLOAT_EQ(StreamVolume(gMusicChannel), 0.2f);
    UpdateMusic(1);
    EXPECT_NEAR(StreamVolume(gMusicChannel), 0.21f, 1e-5);
}

}  // namespace
