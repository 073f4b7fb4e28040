// A raid lost at visit 16 in the real game: the failure box's OK restores
// the stage's save and replays the stage's entry as the first showing ran
// it, with the same day phase under the same falling dark, so the entry's
// "It's so dark tonight" is said in the dark both times. Frames of both go
// to build/artefacts/player_view/.
#include <gtest/gtest.h>

#include <string>

#include "driver/village_chain.h"
#include "framework/widgets/widget_manager.h"
#include "platform/files.h"
#include "shell/dialogs/message_box.h"
#include "shell/visuals/visuals.h"
#include "support/frame_steps.h"
#include "support/game_screens_fixture.h"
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
        // Every phrase read to the end: the raid begins.
        for (int i = 0; i < 6000 && !gVillage->State.ParaziteMode; ++i) {
            LoopFrames(1, false);
            if (auto d = Dialog(1041); d && d->Phrase && d->PhrasePrinter && d->PhrasePrinter->done)
                d->DePress(TDialogVillage::ButtonSkip_ID);
        }
        ASSERT_EQ(gVillage->State.ParaziteMode, 1);
        // Sixty seconds without a click: the second hurry period fails the raid.
        for (int i = 0; i < 6000 && !gVillage->Restart; ++i) {
            LoopFrames(1, false);
            for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
                if (auto box = std::dynamic_pointer_cast<TMessageBox>(w); box && box->ID == RAID_FAILED_BOX_ID)
                    box->DePress(TMessageBox::Button_0_ID);
        }
        ASSERT_TRUE(UntilSaid(1041)) << "the stage's entry runs again";
        const TSeen retry = Seen();
        EXPECT_TRUE(SaveLoopFrame("player_view/raid_visit16_retry" + std::to_string(attempt) + ".png"));
        EXPECT_EQ(retry.dayTime, first.dayTime);
        EXPECT_NEAR(retry.dark, first.dark, 0.05f);
    }
}

}  // namespace
