// Clicks as quick as a touchpad tap: the press and the release reach the
// game together, with no time between them, in the real game built by its
// own start-up. Each such click acts, wherever between two frames it lands:
// on the main menu's boards, on a dialog's buttons, the first click after a
// new player has typed a name, and a left click in the frame after a right
// tap. A tap on a dialog's body does not drag it with the move after it; a
// key acts on the screen it was pressed on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "driver/level_start.h"
#include "driver/village_start.h"
#include "framework/core/main_loop.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/comics/comics.h"
#include "frontend/game_select/game_select.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/trophies/trophy_room.h"
#include "frontend/players/name_box.h"
#include "platform/event_inject.h"
#include "platform/input.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_menu.h"
#include "puzzle/world/player.h"
#include "shell/dialogs/message_box.h"
#include "shell/dialogs/options.h"
#include "support/frame_steps.h"
#include "support/frontend_screens.h"
#include "support/game_screens_fixture.h"
#include "village/screen/panel.h"
#include "village/village_hooks.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"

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

// The steps a player's hand takes through the real screens.
class TQuickClickSteps : public GameScreensTest {
public:
    template <class T>
    static std::shared_ptr<T> Top() {
        return std::dynamic_pointer_cast<T>(gWidgetManager->TopModalWidget);
    }
    // A sliding dialog on top whose bounce has died away: it stands still.
    template <class T>
    static std::shared_ptr<T> Still() {
        const auto d = Resting<T>();
        return d && d->Updater->Accel->IsDeath() ? d : nullptr;
    }
    // A sliding dialog on top that has come to rest, where it takes presses.
    template <class T>
    static std::shared_ptr<T> Resting() {
        const auto d = Top<T>();
        const bool rests = d && d->Updater && d->Updater->IsShowing() && d->Updater->Accel && d->Updater->Accel->Stopped;
        return rests ? d : nullptr;
    }
    // A press and a release at (x, y) with no time between, then frames to act.
    static void TapAt(int x, int y, TTap tap) {
        InjectMouseMove(x, y);
        LoopFrames(2, false);
        InjectMouseButton(1, true, x, y);
        if (tap == TTap::AcrossTheWait) RunLoopHooks();
        InjectMouseButton(1, false, x, y);
        if (tap == TTap::BeforeTheLoop) RunLoopHooks();
        FinishFrame(BeginFrame(false), false);
        LoopFrames(3, false);
    }
    static void TapBoard(int index, TTap tap = TTap::AtTheFrame) {
        const TPhysButtonPtr board = gMainMenu->Buttons.at(index);
        const int x = static_cast<int>(board->Center->x), y = static_cast<int>(board->Center->y);
        ASSERT_EQ(gMainMenu->ButtonAt(x, y), board) << "the pointer is on the board";
        TapAt(x, y, tap);
    }
    static void TapWidget(const TWidgetPtr& w, TTap tap = TTap::AtTheFrame) {
        TapAt(static_cast<int>(w->_x) + w->_width / 2, static_cast<int>(w->_y) + w->_height / 2, tap);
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

    // The screens a hand reaches them on, each waiting for a click.
    // The options, from the main menu's board.
    static TOptionsPtr OpenOptions() {
        NameThePlayer("anna");
        TapBoard(1);
        FramesUntil([] { return Resting<TOptions>() != nullptr; }, 300);
        return Resting<TOptions>();
    }
    // The opening comics, as a new game starts them.
    static TComicsPtr OpenComics() {
        NameThePlayer("anna");
        TapBoard(0);
        if (!FramesUntil([] { return Resting<TGameSelect>() != nullptr; }, 300)) return nullptr;
        TapWidget(Resting<TGameSelect>()->BUTTON_NORMAL);
        FramesUntil([] { return FindListed<TComics>() && FindListed<TComics>()->ButtonClose->Visible; }, 600);
        LoopFrames(30, false);
        return FindListed<TComics>();
    }
    // A visit to the village, its story's talk skipped with space as a
    // player skips it, the panel at rest and the trophy won shown.
    static TPanelPtr OpenVillage() {
        TVillageStart start;
        start.stage = 10;
        OpenVillageStage(start);
        const auto ready = [] {
            return gVillage->Panel && gVillage->State.UserInputEnable && !gVillageHooks.TrophyImageShowing();
        };
        for (int f = 0; f < 3000 && !ready(); ++f) {
            if (gVillageDialogActive && f % 10 == 0) InjectKeyPress(KEY_SPACE);
            LoopFrames(1, false);
        }
        LoopFrames(10, false);
        return ready() ? gVillage->Panel : nullptr;
    }
    // A level, its claw holding a box.
    static bool OpenLevel() {
        gGame->GameMode = TGame::RELAXED;
        if (!StartLevelScreen(2, true)) return false;
        return FramesUntil([] { return !gGame->PauseState && !gGame->Paused && gPlayer->box; }, 600);
    }
    // The options once their bounce has died away.
    static TOptionsPtr OpenStillOptions() {
        if (!OpenOptions()) return nullptr;
        FramesUntil([] { return Still<TOptions>() != nullptr; }, 300);
        return Still<TOptions>();
    }
    // The in-level menu, as Escape opens it.
    static std::shared_ptr<TGameMenu> OpenLevelMenu() {
        if (!OpenLevel()) return nullptr;
        InjectKeyPress(KEY_ESCAPE);
        FramesUntil([] { return Still<TGameMenu>() != nullptr; }, 300);
        return Still<TGameMenu>();
    }
    // The village's question before leaving for the main menu, as Escape asks it.
    static std::shared_ptr<TMessageBox> OpenQuitQuestion() {
        if (!OpenVillage()) return nullptr;
        InjectKeyPress(KEY_ESCAPE);
        FramesUntil([] { return Still<TMessageBox>() != nullptr; }, 300);
        return Still<TMessageBox>();
    }
    // A widget's middle.
    static int MidX(const TWidgetPtr& w) { return static_cast<int>(w->_x) + w->_width / 2; }
    static int MidY(const TWidgetPtr& w) { return static_cast<int>(w->_y) + w->_height / 2; }
    // The point nearest (x, y) where the widget under the pointer is `w`'s
    // own body (nothing on it), or, with `other`, anything but a button.
    static bool FindSpot(const TWidgetPtr& w, bool other, int& x, int& y) {
        for (int r = 0; r < 200; r += 4)
            for (int dy = -r; dy <= r; dy += 4)
                for (int dx = -r; dx <= r; dx += 4) {
                    const int px = x + dx, py = y + dy;
                    if (px < 1 || py < 1 || px >= 799 || py >= 599) continue;
                    const TWidgetPtr at = gWidgetManager->WidgetAt(px, py);
                    const bool fits = other ? at && at != w && !std::dynamic_pointer_cast<TButtonWidget>(at) : at == w;
                    if (fits) return x = px, y = py, true;
                }
        return false;
    }
};

class quick_click : public TQuickClickSteps, public ::testing::WithParamInterface<TTap> {
protected:
    static void TapBoard(int index) { TQuickClickSteps::TapBoard(index, GetParam()); }
    static void TapWidget(const TWidgetPtr& w) { TQuickClickSteps::TapWidget(w, GetParam()); }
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

// A button of a real screen, reached the way a player reaches it, and what
// shows that its click acted.
struct TClickOn {
    const char* name;
    std::function<TButtonWidgetPtr()> reach;
    std::function<bool()> acted;
};
void PrintTo(const TClickOn& c, std::ostream* os) { *os << c.name; }

class quick_click_after : public TQuickClickSteps, public ::testing::WithParamInterface<TClickOn> {};

// A right tap beside a button, then in the next frame a left click on it:
// the click acts (its release and the left press came in one frame).
TEST_P(quick_click_after, ALeftClickInTheFrameAfterARightTapBesideItActs) {
    const TButtonWidgetPtr button = GetParam().reach();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(button) << "the button was not reached";
    int x = MidX(button) - 60, y = MidY(button);
    ASSERT_TRUE(FindSpot(button, true, x, y)) << "a place beside the button";
    InjectMouseMove(x, y);
    LoopFrames(2, false);
    InjectMouseButton(2, true, x, y);
    InjectMouseButton(2, false, x, y);
    LoopFrames(1, false);
    ASSERT_FALSE(GetParam().acted()) << "a right tap beside the button";
    InjectMouseMove(MidX(button), MidY(button));
    InjectMouseButton(1, true, MidX(button), MidY(button));
    InjectMouseButton(1, false, MidX(button), MidY(button));
    EXPECT_TRUE(FramesUntil(GetParam().acted, 6));
}

using S = TQuickClickSteps;

INSTANTIATE_TEST_SUITE_P(
    , quick_click_after,
    ::testing::Values(
        TClickOn{"OptionsCancel",
                 [] {
                     const TOptionsPtr o = S::OpenOptions();
                     return o ? o->BUTTON_CANCEL : nullptr;
                 },
                 [] { return !gWidgetManager->TopModalWidget || !S::Resting<TOptions>(); }},
        TClickOn{"ComicsClose",
                 [] {
                     const TComicsPtr c = S::OpenComics();
                     return c ? c->ButtonClose : nullptr;
                 },
                 [] { return FindListed<TComics>() && FindListed<TComics>()->hiding; }},
        TClickOn{"VillagePlay",
                 [] {
                     const TPanelPtr p = S::OpenVillage();
                     return p ? p->Button_PLAY : nullptr;
                 },
                 [] { return gVillageDialogActive || (gVillage->Panel && gVillage->Panel->Updater->IsHiding()); }}),
    [](const ::testing::TestParamInfo<TClickOn>& info) { return std::string(info.param.name); });

// A dialog the player can drag, reached the way a player reaches it.
struct TDialogOn {
    const char* name;
    std::function<TWidgetPtr()> reach;
};
void PrintTo(const TDialogOn& d, std::ostream* os) { *os << d.name; }

class quick_click_body : public TQuickClickSteps, public ::testing::WithParamInterface<TDialogOn> {};

// A quick tap on a dialog's body, then a move of the pointer in the next
// frame: the dialog stays where it was (the release comes before the move).
TEST_P(quick_click_body, ATapOnADialogsBodyThenAMoveLeavesItWhereItWas) {
    const TWidgetPtr dialog = GetParam().reach();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(dialog) << "the dialog was not reached";
    int x = MidX(dialog), y = static_cast<int>(dialog->_y) + 20;
    ASSERT_TRUE(FindSpot(dialog, false, x, y)) << "a place on the dialog's body";
    InjectMouseMove(x, y);
    LoopFrames(2, false);
    const float left = dialog->_x, top = dialog->_y;
    InjectMouseButton(1, true, x, y);
    InjectMouseButton(1, false, x, y);
    LoopFrames(1, false);
    InjectMouseMove(x + 60, y + 40);
    LoopFrames(5, false);
    EXPECT_EQ(dialog->_x, left);
    EXPECT_EQ(dialog->_y, top);
    // A press held across a move still drags it.
    InjectMouseMove(x, y);
    LoopFrames(2, false);
    InjectMouseButton(1, true, x, y);
    LoopFrames(1, false);
    InjectMouseMove(x - 20, y - 10);
    LoopFrames(1, false);
    InjectMouseButton(1, false, x - 20, y - 10);
    LoopFrames(2, false);
    // (The pointer's screen point comes back from the window's pixels to a
    // pixel either way.)
    EXPECT_NEAR(dialog->_x, left - 20, 1);
    EXPECT_NEAR(dialog->_y, top - 10, 1);
}

INSTANTIATE_TEST_SUITE_P(, quick_click_body,
                         ::testing::Values(TDialogOn{"Options", [] { return TWidgetPtr(S::OpenStillOptions()); }},
                                           TDialogOn{"LevelMenu", [] { return TWidgetPtr(S::OpenLevelMenu()); }},
                                           TDialogOn{"VillageQuitQuestion", [] { return TWidgetPtr(S::OpenQuitQuestion()); }}),
                         [](const ::testing::TestParamInfo<TDialogOn>& info) { return std::string(info.param.name); });

class key_on_its_screen : public TQuickClickSteps {};

// Escape pressed in the trophy room, which takes no Escape, does nothing
// there, and nothing in the village when the room has closed: a key acts on
// the screen it was pressed on or on none.
TEST_F(key_on_its_screen, EscapeInTheTrophyRoomIsNotTheVillagesWhenTheRoomCloses) {
    const TPanelPtr panel = OpenVillage();
    ASSERT_TRUE(panel) << "the village takes input";
    ASSERT_FALSE(panel->Button_TROPHY->locked);
    TapWidget(panel->Button_TROPHY);
    ASSERT_TRUE(FramesUntil([] { return gTrophyRoom->Visible && gTrophyRoom->Frame->_x == 0; }, 300));
    InjectKeyPress(KEY_ESCAPE);
    LoopFrames(30, false);
    EXPECT_TRUE(gTrophyRoom->Visible);
    TapWidget(gTrophyRoom->Back);
    ASSERT_TRUE(FramesUntil([] { return !gTrophyRoom->Visible && gVillage->State.UserInputEnable; }, 300));
    LoopFrames(30, false);
    EXPECT_FALSE(FindListed<TMessageBox>()) << "the village asks nothing";
}

class focus_change : public TQuickClickSteps {};

// CANCEL pressed, then the window loses the focus and the button is let go
// over another window: CANCEL does not act when the game comes back; a click
// on it afterwards does.
TEST_F(focus_change, APressLetGoInAnotherWindowDoesNotAct) {
    const TOptionsPtr options = OpenStillOptions();
    ASSERT_TRUE(options) << "the options were not reached";
    const TWidgetPtr cancel = options->BUTTON_CANCEL;
    InjectMouseMove(MidX(cancel), MidY(cancel));
    LoopFrames(2, false);
    InjectMouseButton(1, true, MidX(cancel), MidY(cancel));
    LoopFrames(3, false);
    InjectFocus(false);
    LoopFrames(5, false);
    InjectFocus(true);
    LoopFrames(30, false);
    EXPECT_EQ(Top<TOptions>(), options) << "CANCEL acted";
    TapWidget(cancel);
    EXPECT_TRUE(FramesUntil([] { return !gWidgetManager->TopModalWidget; }, 300)) << "a click on CANCEL";
}

// The options dragged 20 pixels to the left, then the window loses the
// focus with the button held, the pointer goes 150 pixels to the right over
// other windows and comes back: the options stay where the drag left them,
// and the next move does not drag them.
TEST_F(focus_change, ADragEndsWhereTheFocusWent) {
    const TOptionsPtr options = OpenStillOptions();
    ASSERT_TRUE(options) << "the options were not reached";
    int x = MidX(options), y = static_cast<int>(options->_y) + 20;
    ASSERT_TRUE(FindSpot(options, false, x, y)) << "a place on the dialog's body";
    InjectMouseMove(x, y);
    LoopFrames(2, false);
    const float left = options->_x, top = options->_y;
    InjectMouseButton(1, true, x, y);
    LoopFrames(1, false);
    InjectMouseMove(x - 20, y);
    LoopFrames(2, false);
    ASSERT_NEAR(options->_x, left - 20, 1) << "dragged";
    InjectFocus(false);
    LoopFrames(2, false);
    InjectMouseMove(x + 130, y + 80);
    LoopFrames(2, false);
    InjectFocus(true);
    InjectMouseMove(x + 140, y + 90);
    LoopFrames(5, false);
    EXPECT_NEAR(options->_x, left - 20, 1);
    EXPECT_NEAR(options->_y, top, 1);
    InjectMouseMove(x + 100, y + 100);
    LoopFrames(5, false);
    EXPECT_NEAR(options->_x, left - 20, 1);
    EXPECT_NEAR(options->_y, top, 1);
}

INSTANTIATE_TEST_SUITE_P(, quick_click, ::testing::Values(TTap::AtTheFrame, TTap::BeforeTheLoop, TTap::AcrossTheWait),
                         [](const ::testing::TestParamInfo<TTap>& info) { return std::string(TapName(info.param)); });

}  // namespace
