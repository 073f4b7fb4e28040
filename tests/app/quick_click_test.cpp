// Clicks as quick as a touchpad tap: the press and the release reach the
// game together, with no time between them, in the real game built by its
// own start-up. Each such click acts, wherever between two frames it lands:
// on the main menu's boards, on a dialog's buttons, and the first click after
// a new player has typed a name.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "framework/core/main_loop.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/game_select/game_select.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/players/name_box.h"
#include "platform/event_inject.h"
#include "platform/input.h"
#include "shell/dialogs/options.h"
#include "support/frame_steps.h"
#include "support/game_screens_fixture.h"

namespace {

// Where in the main loop the press and the release are taken from the queue.
enum class TTap {
    AtTheFrame,     // both queued when the frame reads its input
    BeforeTheLoop,  // both queued before the pass's hooks, which ask about the window
    AcrossTheWait,  // the press before the hooks, the release while the frame waits for its tick
};

const char* TapName(TTap tap) {
    switch (tap) {
        case TTap::AtTheFrame: return "AtTheFrame";
        case TTap::BeforeTheLoop: return "BeforeTheLoop";
        default: return "AcrossTheWait";
    }
}
void PrintTo(TTap tap, std::ostream* os) { *os << TapName(tap); }

class quick_click : public GameScreensTest, public ::testing::WithParamInterface<TTap> {
protected:
    template <class T>
    static std::shared_ptr<T> Top() {
        return std::dynamic_pointer_cast<T>(gWidgetManager->TopModalWidget);
    }
    // A sliding dialog on top that has come to rest, where it takes presses.
    template <class T>
    static std::shared_ptr<T> Resting() {
        const auto d = Top<T>();
        const bool rests = d && d->Updater && d->Updater->IsShowing() && d->Updater->Accel && d->Updater->Accel->Stopped;
        return rests ? d : nullptr;
    }
    // A press and a release at (x, y) with no time between, then frames to act.
    static void Tap(int x, int y) {
        InjectMouseMove(x, y);
        LoopFrames(2, false);
        InjectMouseButton(1, true, x, y);
        if (GetParam() == TTap::AcrossTheWait) RunLoopHooks();
        InjectMouseButton(1, false, x, y);
        if (GetParam() == TTap::BeforeTheLoop) RunLoopHooks();
        FinishFrame(BeginFrame(false), false);
        LoopFrames(3, false);
    }
    static void TapBoard(int index) {
        const TPhysButtonPtr board = gMainMenu->Buttons.at(index);
        const int x = static_cast<int>(board->Center->x), y = static_cast<int>(board->Center->y);
        ASSERT_EQ(gMainMenu->ButtonAt(x, y), board) << "the pointer is on the board";
        Tap(x, y);
    }
    static void TapWidget(const TWidgetPtr& w) {
        Tap(static_cast<int>(w->_x) + w->_width / 2, static_cast<int>(w->_y) + w->_height / 2);
    }
    // The first run's name box answered with `name` and Enter, typed key by
    // key, and the boards left to settle.
    static void NameThePlayer(const std::string& name) {
        ASSERT_TRUE(FramesUntil([] { return Resting<TInputBox2>() != nullptr; }, 300))
            << "the name box opens for a first run";
        for (char c : name) {
            InjectKeyPress(KEY_A + (c - 'a'));
            LoopFrames(1, false);
        }
        InjectKeyPress(KEY_ENTER);
        ASSERT_TRUE(FramesUntil([] { return !gWidgetManager->TopModalWidget && gMainMenu->UserInputEnabled; }, 200))
            << "the menu takes input once the name box has gone";
        LoopFrames(30, false);
    }
};

TEST_P(quick_click, TheFirstTapOnStartAfterNamingThePlayerOpensTheModeChoice) {
    NameThePlayer("anna");
    TapBoard(0);
    EXPECT_TRUE(FramesUntil([] { return Top<TGameSelect>() != nullptr; }, 30));
}

// Fifty taps open the options from their board and close them with CANCEL.
TEST_P(quick_click, EveryTapOnABoardOrADialogButtonActs) {
    NameThePlayer("anna");
    for (int i = 0; i < 50; ++i) {
        TapBoard(1);
        ASSERT_TRUE(FramesUntil([] { return Top<TOptions>() != nullptr; }, 30)) << "tap " << i << " on OPTIONS";
        ASSERT_TRUE(FramesUntil([] { return Resting<TOptions>() != nullptr; }, 300));
        TapWidget(Top<TOptions>()->BUTTON_CANCEL);
        ASSERT_TRUE(FramesUntil([] { return !gWidgetManager->TopModalWidget; }, 300)) << "tap " << i << " on CANCEL";
    }
}

INSTANTIATE_TEST_SUITE_P(, quick_click, ::testing::Values(TTap::AtTheFrame, TTap::BeforeTheLoop, TTap::AcrossTheWait),
                         [](const ::testing::TestParamInfo<TTap>& info) { return std::string(TapName(info.param)); });

}  // namespace
