#include "app/close_question.h"

#include <memory>

#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "platform/stop_signal.h"
#include "puzzle/game/game.h"
#include "shell/app/startup.h"
#include "shell/dialogs/message_box.h"
#include "shell/text/language.h"
#include "village/screen/village_screen.h"

namespace {

constexpr int kCloseQuestionText = 60;
constexpr int kBoxId = 1;

// Hands a close on to the hook the question stands in front of (the
// shell's exit); without one the game ends.
void PassOn(const TFrameHookFn& next) {
    if (next) {
        next();
        return;
    }
    ExitGame();
}

// Listens to the box and holds still what it stopped, until the answer.
class TCloseQuestion : public TWidget {
public:
    bool gamePaused = false, villagePaused = false;
    TFrameHookFn next;  // where a Yes goes on

    int DePress(int id) override {
        if (id == TMessageBox::Button_1_ID * kBoxId) PassOn(next);
        if (id != TMessageBox::Button_2_ID * kBoxId) return 0;
        if (gamePaused && gGame) gGame->Pause(0);
        if (villagePaused && gVillage) gVillage->Pause(0);
        Asking() = nullptr;
        return 0;
    }
    static std::shared_ptr<TCloseQuestion>& Asking() {
        static std::shared_ptr<TCloseQuestion> asking;
        return asking;
    }
};

void Ask(const TFrameHookFn& next) {
    auto question = std::make_shared<TCloseQuestion>();
    question->next = next;
    // A level or a visit in play stands still while the player decides.
    if (gGame && gGame->Visible && !gGame->Paused) {
        gGame->Pause(1);
        question->gamePaused = true;
    }
    if (gVillage && gVillage->Visible && !gVillage->Paused) {
        gVillage->Pause(1);
        question->villagePaused = true;
    }
    if (gMouse) gMouse->Show();
    TCloseQuestion::Asking() = question;
    ShowMessageBox(kBoxId, question, gStringText[kCloseQuestionText], 2, "IMAGE_GUI_BT_YES", "IMAGE_GUI_BT_NO", 0);
}

}  // namespace

void InstallCloseQuestion() {
    gTerminateHook = [next = gTerminateHook]() -> int {
        if (StopSignal() || TCloseQuestion::Asking() || !StageHasUnsavedPurchases()) {
            PassOn(next);
            return 0;
        }
        Ask(next);
        return 0;
    };
}

void ResetCloseQuestionGlobals() { TCloseQuestion::Asking() = nullptr; }
