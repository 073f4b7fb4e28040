// A raid lost at visit 16 in the real game: the failure box's OK restores
// the stage's save and replays the stage's entry as the first showing ran
// it, with the same day phase under the same falling dark, so the entry's
// "It's so dark tonight" is said in the dark both times; and the OK, clicked
// by hand, takes the village to black before the visit starts again. Frames
// go to build/artefacts/player_view/.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "driver/village_chain.h"
#include "framework/widgets/widget_manager.h"
#include "platform/files.h"
#include "platform/pixmap.h"
#include "shell/dialogs/message_box.h"
#include "shell/dialogs/widget_updater.h"
#include "shell/visuals/visuals.h"
#include "support/frame_steps.h"
#include "support/game_screens_fixture.h"
#include "support/text_contrast.h"
#include "support/test_env.h"
#include "village/screen/raid.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"
#include "village/story/story_script.h"

namespace {

std::shared_ptr<TDialogVillage> Dialog(int id) {
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (auto d = std::dynamic_pointer_cast<TDialogVillage>(w); d && d->id == id) return d;
    return nullptr;
}

// Frames until the dialog's first phrase is typed out; false when it never came.
bool UntilSaid(int id) {
    for (int i = 0; i < 3000; ++i) {
        LoopFrames(1, false);
        if (auto d = Dialog(id); d && d->PhrasePrinter && d->PhrasePrinter->done) return true;
    }
    return false;
}

// Every phrase of the entry's dialog read to the end: the raid begins.
bool UntilRaid() {
    for (int i = 0; i < 6000 && !gVillage->State.ParaziteMode; ++i) {
        LoopFrames(1, false);
        if (auto d = Dialog(1041); d && d->Phrase && d->PhrasePrinter && d->PhrasePrinter->done)
            d->DePress(TDialogVillage::ButtonSkip_ID);
    }
    return gVillage->State.ParaziteMode == 1;
}

// Sixty seconds without a click on a parasite: the second hurry period
// fails the raid and its box comes up. The box, or null.
std::shared_ptr<TMessageBox> UntilFailureBox() {
    for (int i = 0; i < 6000; ++i) {
        LoopFrames(1, false);
        for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
            if (auto box = std::dynamic_pointer_cast<TMessageBox>(w); box && box->ID == RAID_FAILED_BOX_ID) return box;
    }
    return nullptr;
}

struct TSeen {
    int dayTime = 0;
    float dark = 0;
};

TSeen Seen() { return {gVillage->State.Data.DayTime, gFade ? gFade->alpha : -1.0f}; }

class raid_retry : public GameScreensTest {};

TEST_F(raid_retry, ALostRaidReplaysTheVisitUnderTheSameDark) {
    CreateDir(ArtefactPath("player_view"), true);
    TVillageChain chain;
    // The game's clock runs before the visit begins, as it does in the game:
    // the stage's day starts at a frame's time, not at a clock never read.
    LoopFrames(1, false);
    ASSERT_TRUE(chain.BeginAt(16));
    ASSERT_TRUE(UntilSaid(1041));
    const TSeen first = Seen();
    EXPECT_TRUE(SaveLoopFrame("player_view/raid_visit16_first.png"));
    // Lost twice, as by a player who does not click: each replay is the first again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE("retry " + std::to_string(attempt));
        ASSERT_TRUE(UntilRaid());
        const std::shared_ptr<TMessageBox> box = UntilFailureBox();
        ASSERT_TRUE(box);
        box->DePress(TMessageBox::Button_0_ID);
        ASSERT_TRUE(UntilSaid(1041)) << "the stage's entry runs again";
        const TSeen retry = Seen();
        EXPECT_TRUE(SaveLoopFrame("player_view/raid_visit16_retry" + std::to_string(attempt) + ".png"));
        EXPECT_EQ(retry.dayTime, first.dayTime);
        EXPECT_NEAR(retry.dark, first.dark, 0.05f);
    }
}

// The player clicks the failure box's OK: the box slides away, the village
// fades to black while the lost raid is still on it, and only at black is
// the visit thrown away and shown again. The middle of the view is measured
// (the red veil and the panel are drawn above the fade, as the village
// draws them).
TEST_F(raid_retry, TheFailureBoxsOkFadesTheVillageToBlackBeforeTheRestart) {
    CreateDir(ArtefactPath("player_view"), true);
    TVillageChain chain;
    LoopFrames(1, false);
    ASSERT_TRUE(chain.BeginAt(16));
    ASSERT_TRUE(UntilSaid(1041));
    ASSERT_TRUE(UntilRaid());
    const std::shared_ptr<TMessageBox> box = UntilFailureBox();
    ASSERT_TRUE(box);
    ASSERT_TRUE(FramesUntil([&] { return box->Updater && box->Updater->Accel && box->Updater->Accel->IsDeath(); },
                            300))
        << "the box has arrived";
    EXPECT_TRUE(SaveLoopFrame("player_view/raid_failed_box.png"));
    // Drawn frames, each measured in the middle of the view.
    const TBox middle{250, 200, 300, 200};
    auto frame = [&](const std::string& picture) {
        RunLoopHooks();
        const uint32_t start = BeginFrame(true);
        const TPixmapPtr shot = GrabScreen();
        if (!picture.empty()) {
            EXPECT_TRUE(SavePixmapPNG(shot, ArtefactPath("player_view/" + picture))) << picture;
        }
        FinishFrame(start, true);
        return BoxLight(shot, middle) / (middle.w * middle.h);
    };
    const int okX = static_cast<int>(box->Button_1->_x) + box->Button_1->_width / 2;
    const int okY = static_cast<int>(box->Button_1->_y) + box->Button_1->_height / 2;
    InjectMouseMove(okX, okY);
    LoopFrames(2, false);
    InjectMouseButton(1, true, okX, okY);
    LoopFrames(1, false);
    InjectMouseButton(1, false, okX, okY);
    // Until the lost visit is gone (the restart ends the raid).
    std::vector<double> light;
    std::vector<float> veil;
    int fadeFrom = -1;
    for (int f = 0; f < 400 && gVillage->State.ParaziteMode; ++f) {
        if (fadeFrom < 0 && gVillage->Restart) fadeFrom = f;
        const bool half = gFade && gFade->set && gFade->alpha >= 0.5f && gFade->alpha < 0.52f;
        light.push_back(frame(half ? "raid_restart_half_dark.png" : ""));
        veil.push_back(gFade ? gFade->alpha : 0);
    }
    ASSERT_EQ(gVillage->State.ParaziteMode, 0) << "the visit started again";
    ASSERT_GE(fadeFrom, 0);
    ASSERT_GE(light.size(), static_cast<size_t>(fadeFrom) + 2);
    // The last frame drawn of the lost visit, before the one that restarted it.
    const size_t last = light.size() - 2;
    std::printf("OK to restart: %zu frames, fading from frame %d; middle light %.3f at the fade's start, %.4f in the "
                "lost visit's last frame (veil %.3f)\n",
                light.size(), fadeFrom, light[fadeFrom], light[last], veil[last]);
    EXPECT_LE(fadeFrom, 40) << "the fade waits after the box has gone";
    EXPECT_GT(light[fadeFrom], 0.2) << "the lost raid was in view";
    // From the box's leaving on, the view only darkens, down to black.
    for (size_t f = fadeFrom + 1; f < light.size(); ++f)
        EXPECT_LE(light[f], light[f - 1] + 0.01) << "frame " << f << " lightens again, veil " << veil[f];
    EXPECT_GE(veil[last], 0.98f);
    EXPECT_LT(light[last], 0.005) << "the lost visit was still in view when it restarted";
    EXPECT_LT(light.back(), 0.005) << "the restart's own frame shows the new visit unveiled";
    EXPECT_GE(last - fadeFrom, 70u) << "the fade to black was cut short";
    // The visit shown again, its entry replayed.
    EXPECT_TRUE(SaveLoopFrame("player_view/raid_restarted.png"));
    ASSERT_TRUE(UntilSaid(1041)) << "the stage's entry runs again";
}

}  // namespace
