// Leaving the village for the main menu through the panel's MENU and the
// quit box's YES, in the real game, after the first level's talk was left
// for the village while it pointed at the screen: the talk's pointer goes
// with the level, and the main menu shows no pointer, hint or ring. The
// main menu is pictured as
// build/artefacts/player_view/main_menu_after_village.png.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "driver/village_chain.h"
#include "framework/core/main_loop.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/main_menu/main_menu.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_menu.h"
#include "shell/dialogs/game_dialog.h"
#include "shell/dialogs/story_dialog.h"
#include "shell/dialogs/message_box.h"
#include "support/frame_steps.h"
#include "support/frontend_screens.h"
#include "support/game_screens_fixture.h"
#include "support/test_env.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "village/tutorial.h"

namespace {

class village_leave : public GameScreensTest {};

// The tutorial's widgets on the list that a player could see.
int PointerWidgetsShown() {
    int n = 0;
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList) {
        const bool pointer = std::dynamic_pointer_cast<TArrow>(w) || std::dynamic_pointer_cast<TArrowHint>(w) ||
                             std::dynamic_pointer_cast<TCircle>(w);
        n += pointer && w->Visible && w->_x < 800 && w->_x + w->_width > 0;
    }
    return n;
}

bool Standing(int id) {
    const TArrowPtr a = gTutorial ? gTutorial->Arrow : nullptr;
    return gTutorial && gTutorial->id == id && a && a->state == 0 && a->Updater && a->Updater->IsShowing() &&
           a->_x == a->tx && gWidgetManager->WidgetsList.Contains(a);
}

TEST_F(village_leave, TheMainMenuShowsNoPointerAfterTheVillage) {
    // The first level's talk, on to a phrase that points at the screen.
    ASSERT_TRUE(StartLevelScreen(1, false));
    for (int i = 0; i < 12 && !Standing(TUTORIAL_STORY); ++i) {
        FramesUntil([] { return gGame->Dialog && gGame->Dialog->Dialog->PhrasePrinter &&
                                gGame->Dialog->Dialog->PhrasePrinter->done; },
                    400);
        if (!Standing(TUTORIAL_STORY)) {
            InjectKeyPress(KEY_SPACE);
            LoopFrames(2, false);
        }
    }
    ASSERT_TRUE(FramesUntil([] { return Standing(TUTORIAL_STORY); }, 200)) << "the talk points at the screen";
    // The in-game menu's way to the village, with YES.
    InjectKeyPress(KEY_ESCAPE);
    LoopFrames(60, false);
    const auto menu = FindListed<TGameMenu>();
    ASSERT_TRUE(menu);
    Click(menu->Button_TOISLAND);
    LoopFrames(60, false);
    auto box = FindListed<TMessageBox>();
    ASSERT_TRUE(box);
    Click(box->Button_1);
    ASSERT_TRUE(FramesUntil([] { return gVillage->Visible && !gGame->Visible; }, 400));

    // The village's first visit, on to its own pointer at PLAY.
    TVillageChain chain;
    {
        TChainVisitStep step(chain, 1, false);
        for (int i = 0; i < 20000 && !step.Done() && !Standing(TUTORIAL_PLAY); ++i) {
            LoopFrames(1, false);
            if (!Standing(TUTORIAL_PLAY)) step.Step();
        }
        ASSERT_TRUE(Standing(TUTORIAL_PLAY)) << "the pointer at PLAY came up";
        step.ReleaseHand();
    }
    EXPECT_EQ(PointerWidgetsShown(), 2) << "the pointer at PLAY alone, with its hint";
    ASSERT_TRUE(FramesUntil([] { return gVillage->State.UserInputEnable != 0; }, 200));
    Click(gVillage->Panel->Button_MENU);
    ASSERT_TRUE(FramesUntil([&] { return (box = FindListed<TMessageBox>()) != nullptr; }, 100)) << "MENU asks whether to quit";
    LoopFrames(60, false);
    Click(box->Button_1);  // YES
    ASSERT_TRUE(FramesUntil([] { return gMainMenu->Visible && !gVillage->Visible; }, 400));
    LoopFrames(100, false);
    CreateDir(ArtefactPath("player_view"), true);
    ASSERT_TRUE(SaveLoopFrame("player_view/main_menu_after_village.png"));
    EXPECT_EQ(PointerWidgetsShown(), 0) << "a pointer stands over the main menu";
}

}  // namespace
