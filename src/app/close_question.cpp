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

// Listens to the box and holds still what it stopped, until the answer.
class TCloseQuestion : public TWidget {
public:
    bool gamePaused = false, villagePaused = false;

    int DePress(int id) override {
        if (id == TMessageBox::Button_1_ID * kBoxId) ExitGame();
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

void Ask() {
    auto question = std::make_shared<TCloseQuestion>();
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
    gTerminateHook = []() -> int {
        if (StopSignal() || TCloseQuestion::Asking() || !StageHasUnsavedPurchases()) ExitGame();
        Ask();
        return 0;
    };
}

void ResetCloseQuestionGlobals() { TCloseQuestion::Asking() = nullptr; }
