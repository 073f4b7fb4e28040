// The slide of the dialogs: the mover's steps, its exact stop, the arrival
// bounce, reversals and the slide sounds.
#include <vector>

#include <gtest/gtest.h>

#include "framework/resources/res_manager.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/options.h"
#include "shell/dialogs/widget_updater.h"
#include "shell/visuals/impulse.h"
#include "shell/visuals/visuals.h"
#include "support/wav.h"

namespace {

// Drives a dialog's slide by calling Update by hand, with no window or main loop, and compares
// positions, counts and flags with values worked out from the speeds. Slide binds an updater to
// the shared panel and Init gives it its places. StartShow or StartHiding must then come before
// the first Update, since they set the mover in Accel that UpdatesToArrive watches. The visuals
// list is global, and StartShow puts the bounce there, so it is cleared around each test.
class WidgetUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        gVisualsList.Clear();
        panel = std::make_shared<TWidget>();
        panel->Resize(250, -200, 300, 200);
    }
    void TearDown() override { gVisualsList.Clear(); }

    // A vertical slide of the panel with the dialogs' usual accelerations.
    TWidgetUpdaterPtr Slide(int sound = 0) {
        TWidgetUpdaterPtr u = TWidgetUpdater::Create(panel, sound);
        u->Init(0, 1, 0.9f, 1.5f);
        return u;
    }
    // Updates of dt 1 until the mover stops; how many it took.
    int UpdatesToArrive(TWidgetUpdater& u, int limit = 200) {
        // The update comes before the check, so the arriving update is counted and the result is
        // at least 1. A mover that never stops gives -1; callers that ignore the result check the
        // panel's place instead.
        for (int n = 1; n <= limit; ++n) {
            u.Update(1);
            if (u.Accel->Stopped) return n;
        }
        return -1;
    }

    std::shared_ptr<TWidget> panel;
};

TEST_F(WidgetUpdaterTest, InitCentresTheWidgetAndHidesItBeyondTheEdge) {
    // Odd sizes pin the rounding: half of 301 counts as 150 and half of 201 as 100, while the
    // hidden place uses the full size, -301 or -201. With both directions asked for, the vertical
    // places are expected.
    panel->Resize(0, 0, 301, 201);
    const struct {
        int h, v;
        float pos0, pos1;
    } cases[] = {{0, 1, 300 - 100, -201}, {1, 0, 400 - 150, -301}, {1, 1, 300 - 100, -201}};
    for (const auto& c : cases) {
        TWidgetUpdaterPtr u = TWidgetUpdater::Create(panel, 0);
        u->Init(c.h, c.v, 0.9f, 1.5f);
        EXPECT_EQ(u->pos0, c.pos0) << c.h << c.v;
        EXPECT_EQ(u->pos1, c.pos1) << c.h << c.v;
        EXPECT_EQ(u->accel0, 0.9f);
        EXPECT_EQ(u->accel1, 1.5f);
    }
}

TEST_F(WidgetUpdaterTest, SlideInSpeedsUpStepByStepAndStopsExactlyOnItsPlace) {
    TWidgetUpdaterPtr u = Slide();
    u->StartShow(0, 0, 0);
    EXPECT_EQ(u->IsShowing(), 1);
    std::vector<float> steps;
    float last = panel->_y;
    for (int i = 0; i < 3; ++i) {
        u->Update(1);
        steps.push_back(panel->_y - last);
        last = panel->_y;
    }
    // Speed starts at 5 and gains 0.9 before each step: 5.9, 6.8, 7.7. After n updates the way is
    // 5n + 0.45n(n+1), which is 390 at 24 and 417.5 at 25, so the last step is cut to land on 200.
    EXPECT_NEAR(steps[0], 5.9f, 1e-4);
    EXPECT_NEAR(steps[1], 6.8f, 1e-4);
    EXPECT_NEAR(steps[2], 7.7f, 1e-4);
    // 400 pixels from -200 to 200 take 25 updates in all.
    EXPECT_EQ(UpdatesToArrive(*u), 25 - 3);
    EXPECT_EQ(panel->_y, 200.0f);
    EXPECT_EQ(u->Accel->Death, 0);
    // Stopped and Death are separate: the arriving update only sets Stopped, and the next one sets
    // Death.
    u->Update(1);
    EXPECT_EQ(u->Accel->Death, 1) << "without a bounce the mover ends one update after arriving";
    EXPECT_EQ(panel->_y, 200.0f);
    EXPECT_EQ(u->IsDeath(), 0) << "only a slide-out ends the updater";
}

TEST_F(WidgetUpdaterTest, MoverStopsOnTheTargetInEitherDirection) {
    // A bare mover gains 0.2 per update, so from 199.5 the first step of 5.2 would reach 204.7 and
    // is held at 200. For 100 pixels, 15 steps cover 99 and the 16th passes the target.
    const struct {
        float from, target;
        int dir, updates;
    } cases[] = {
        {199.5f, 200, 1, 1},   // the first step already passes the target
        {200, 200, 1, 1},      // already there
        {-100, 0, 1, 16},      // 5.2, 5.4 ... passes 100 in the 16th
        {100, 0, -1, 16},
        {0.5f, 0, -1, 1},
    };
    for (const auto& c : cases) {
        TAccelObject mover;
        mover.Target = c.target;
        float pos = c.from;
        int n = 0;
        // The cap of 100 turns a mover that never stops into a failed count instead of a hang.
        while (!mover.Stopped && n < 100) {
            mover.Update(1, pos, c.dir);
            ++n;
        }
        EXPECT_EQ(n, c.updates) << c.from << " -> " << c.target;
        EXPECT_EQ(pos, c.target) << c.from << " -> " << c.target;
    }
}

TEST_F(WidgetUpdaterTest, SlideWithDirMinusOneComesFromTheOtherSide) {
    TWidgetUpdaterPtr u = Slide();
    // Dir and both places are overwritten after Init, which set them up for a slide from above.
    // Here 200 is the shown place and 600 the hidden one, below it.
    u->Dir = -1;
    u->pos0 = 200;
    u->pos1 = 600;
    panel->_y = 600;
    u->StartShow(0, 0, 0);
    u->Update(1);
    EXPECT_LT(panel->_y, 600.0f);
    UpdatesToArrive(*u);
    EXPECT_EQ(panel->_y, 200.0f);
    u->StartHiding();
    UpdatesToArrive(*u);
    EXPECT_EQ(panel->_y, 600.0f);
    EXPECT_EQ(u->IsDeath(), 0);
    u->Update(1);
    EXPECT_EQ(u->IsDeath(), 1);
}

TEST_F(WidgetUpdaterTest, ArrivalBouncesAndEndsOneUpdateAfterTheBounceDies) {
    TWidgetUpdaterPtr u = Slide();
    u->StartShow(4, 0.6f, 0.15f);
    // Held separately so that the same bounce can be checked before and after the arrival.
    TImpulsePtr bounce = u->Accel->ObjectImpulse;
    ASSERT_TRUE(bounce);
    EXPECT_EQ(bounce->started, 0) << "the bounce waits for the arrival";
    EXPECT_TRUE(gVisualsList.Contains(bounce));
    UpdatesToArrive(*u);
    EXPECT_EQ(panel->_y, 200.0f);
    EXPECT_EQ(bounce->started, 1);

    u->Update(1);
    EXPECT_FLOAT_EQ(panel->_y, 204.0f) << "the full scale first";
    int n = 1;
    while (u->Accel->impulse && n < 100) {
        u->Update(1);
        ++n;
    }
    // t grows by 0.15 per update and the bounce ends once it passes pi.
    EXPECT_EQ(n, 21);
    EXPECT_EQ(panel->_y, 200.0f);
    EXPECT_EQ(u->Accel->Death, 0);
    u->Update(1);
    EXPECT_EQ(u->Accel->Death, 1);
}

TEST_F(WidgetUpdaterTest, HidingDuringTheSlideInTurnsBackFromWhereTheWidgetIs) {
    TWidgetUpdaterPtr u = Slide();
    u->StartShow(4, 0.6f, 0.15f);
    // Ten steps cover 50 + 49.5 pixels, which leaves the panel near -100.5 with its speed grown to
    // 14. Hiding must start from that place but from speed 5 again, so the next step is 6.5 and
    // not a jump to either end.
    for (int i = 0; i < 10; ++i) u->Update(1);
    const float there = panel->_y;
    u->StartHiding();
    EXPECT_EQ(u->IsHiding(), 1);
    EXPECT_EQ(u->IsShowing(), 0);
    u->Update(1);
    EXPECT_NEAR(there - panel->_y, 5 + 1.5f, 1e-4) << "speed 5 plus one step, upwards";
    UpdatesToArrive(*u);
    EXPECT_EQ(panel->_y, -200.0f);
    u->Update(1);
    EXPECT_EQ(u->IsDeath(), 1);
}

// ---- Slide sounds ----

class SlideSoundTest : public WidgetUpdaterTest {
protected:
    void SetUp() override {
        // The base fixture makes the panel that Slide needs; the sound resources then go into a
        // manager of the test's own, and the previous one is kept for TearDown.
        WidgetUpdaterTest::SetUp();
        saved_ = gResManager;
        gResManager = std::make_shared<TResManager>();
        OpenManualAudio();
        ResetSoundGlobals();
        gAudioEnabled = 1;
        for (const char* id : {"SOUND_SLIDE_IN", "SOUND_SLIDE_OUT"}) {
            TMemoryStream wav(MakeWav(16, 1, AUDIO_MIX_RATE, 20000, [](int, int) { return 0.1; }));
            auto rec = std::make_shared<TResSound>();
            rec->Data = TResObject(LoadSound(wav));
            // Registered under the id that Playing looks up, so the updater and the count must
            // mean the same resource.
            gResManager->ResAddData(std::string(id) + ".wav", id, rec, "Test");
        }
    }
    void TearDown() override {
        ResetSoundGlobals();
        CloseAudio();
        gResManager = saved_;
        WidgetUpdaterTest::TearDown();
    }
    int Playing(const char* id) {
        TSoundPtr sound = gResManager->GetSound(id);
        int n = 0;
        // Adds 1 for each channel that holds this very sound and is still playing; a channel that
        // has stopped but is still listed does not count.
        for (const TMySoundPtr& s : gSoundChannels) n += s->Sound == sound && ChannelPlaying(s->Channel);
        return n;
    }
    TResManagerPtr saved_;
};

TEST_F(SlideSoundTest, EachSlideStopsTheOtherSlidesSoundAndDialogsSlideTogetherAudibly) {
    TWidgetUpdaterPtr u = Slide(1);
    u->StartHiding();
    EXPECT_EQ(Playing("SOUND_SLIDE_OUT"), 1);
    u->StartShow(4, 0.6f, 0.15f);
    EXPECT_EQ(Playing("SOUND_SLIDE_OUT"), 0);
    EXPECT_EQ(Playing("SOUND_SLIDE_IN"), 1);
    // The test keeps no pointer to this second updater, yet its sound has to count beside the
    // first one's.
    Slide(1)->StartShow(4, 0.6f, 0.15f);
    EXPECT_EQ(Playing("SOUND_SLIDE_IN"), 2) << "a second dialog's slide is heard too";
    // One updater's hiding silences both slide-in sounds, so the stop goes by the sound and not by
    // the updater that started it.
    u->StartHiding();
    EXPECT_EQ(Playing("SOUND_SLIDE_IN"), 0);
    Slide(0)->StartShow(4, 0.6f, 0.15f);
    EXPECT_EQ(Playing("SOUND_SLIDE_IN"), 0) << "a silent slide plays nothing";
}

}  // namespace
