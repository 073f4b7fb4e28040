#include "shell/dialogs/game_dialog.h"

#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/core/screen_size.h"
#include "framework/effects/anim_image.h"
#include "framework/text/bmfont.h"
#include "framework/widgets/widget_manager.h"
#include "platform/input.h"
#include "shell/app/resource_binding.h"
#include "shell/dialogs/story_dialog.h"
#include "shell/shell_hooks.h"

namespace {

// Where the dialog's speakers talk: Redrice's text, Ello's, and the first line.
constexpr int kRedriceX = 45;
constexpr int kElloX = 145;
constexpr int kTextY = 300;
// The buttons sit beside the speaker's cloud.
constexpr int kSkipDx = 150;
constexpr int kCloseDx = 185;
constexpr int kButtonsY = 365;

}  // namespace

std::shared_ptr<TDialogGame> TDialogGame::Create(int id, int delay, int state) {
    auto d = std::make_shared<TDialogGame>();
    d->birthtime = gTime + delay;
    d->Dialog = TDialog_::Create(id, gFontComic, kRedriceX, kElloX, kTextY);
    d->state = state;
    gWidgetManager->AddWidget(d);
    if (gMouse) gMouse->Center();
    d->Resize(0, 0, kScreenW, kScreenH);
    return d;
}

int TDialogGame::AddedToManager() {
    TWidgetPtr self = shared_from_this();
    ButtonSkip = CreateFaceButton("DIALOG_BT_SKIP", ButtonSkip_ID, self);
    ButtonClose = CreateFaceButton("DIALOG_BT_CLOSE", ButtonClose_ID, self);
    ShowButtons(false);
    // Not modal: the game pauses itself every frame while the dialog runs, and
    // the puzzle screen beneath must go on updating the effects, which type
    // the phrases. A modal mark would make the dialog the top modal widget once
    // an in-game menu over it closes, and the typing would stop there.
    return 0;
}

int TDialogGame::RemovedFromManager() {
    TWidget::RemovedFromManager();
    if (ButtonSkip) gWidgetManager->RemoveWidget(ButtonSkip);
    if (ButtonClose) gWidgetManager->RemoveWidget(ButtonClose);
    return 0;
}

void TDialogGame::ShowButtons(bool show) {
    if (ButtonSkip) ButtonSkip->SetHided(show ? 0 : 1);
    if (ButtonClose) ButtonClose->SetHided(show ? 0 : 1);
}

int TDialogGame::SetHided(int flag) {
    TWidget::SetHided(flag);
    ShowButtons(flag == 0);
    return 0;
}

int TDialogGame::Update(float delta) {
    gShellHooks.PauseGame(1);
    if (gTime < birthtime || removed_) return 0;
    if (KeyHit(KEY_SPACE)) {
        DePress(ButtonSkip_ID);
        if (removed_) return 0;
    }
    if (gMouse) gMouse->Show();
    Dialog->Update(delta);
    if (!Dialog->Phrase) Dialog->NextPhrase();
    if (Dialog->Death) {
        Remove();
        return 0;
    }
    const bool skipShown = ButtonSkip && ButtonSkip->Visible;
    if (Dialog->alpha == 1.0f) {
        if (!skipShown && Dialog->Phrase) {
            const int x = Dialog->Phrase->Author == "Ello" ? Dialog->ElloX : Dialog->RedriceX;
            if (ButtonSkip) ButtonSkip->SetPosition(x + kSkipDx, kButtonsY);
            if (ButtonClose) ButtonClose->SetPosition(x + kCloseDx, kButtonsY);
            ShowButtons(true);
        }
    } else if (skipShown) {
        ShowButtons(false);
    }
    return 0;
}

int TDialogGame::DePress(int id) {
    if (removed_) return 0;
    if (id == ButtonSkip_ID) {
        if (!Dialog->Phrase) return 0;
        if (Dialog->PhrasePrinter && Dialog->PhrasePrinter->done)
            Dialog->NextPhrase();
        else
            Dialog->SkipPhrase();
    } else if (id == ButtonClose_ID) {
        Remove();
    }
    return 0;
}

int TDialogGame::Pause(int) { return 0; }

int TDialogGame::Remove() {
    if (removed_) return 0;
    removed_ = 1;
    // A dialog ended in the very first moment of the game clock still counts as ended.
    Dialog->Death = gTime != 0 ? gTime : 1;
    Dialog->Remove();
    gShellHooks.TutorialHide();
    TWidgetPtr self = shared_from_this();  // alive until the follow-up has run
    gWidgetManager->RemoveWidget(self);
    if (gMouse) gMouse->Hide();
    gShellHooks.PlayerHover(1);
    if (state == 1) gShellHooks.GameStartText();
    if (state == 3) gShellHooks.GameEndText();
    return 0;
}

int TDialogGame::Draw() {
    if (gTime < birthtime || removed_) return 0;
    PushGraphicsState();
    SetBMFont(gFontComic);
    SetScale(1, 1);
    SetAlpha(1);
    Dialog->Draw();
    PopGraphicsState();
    return 0;
}
