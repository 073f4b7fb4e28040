/*
 * Runs the help page on top of the sliding dialog. The OK button is a widget of its own in the
 * manager, so the page adds it, moves it along and removes it. The button, Return and Escape all
 * end in DePress with the same id, and Update waits for the slide to finish before it removes the
 * page and opens the in-game menu.
 */
#include "frontend/credits/help.h"

#include "framework/core/mouse.h"
#include "framework/resources/res_manager.h"
#include "framework/widgets/widget_manager.h"
#include "platform/input.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_menu.h"
#include "shell/dialogs/widget_updater.h"

namespace {

// The OK button's place on the page.
constexpr int kOkX = 212, kOkY = 505;

// Drops pending clicks and keys at both ends of the page's life, so that a press meant for one
// dialog does not act on the next.
void FlushPointerAndKeys() {
    if (gMouse) gMouse->Flush();
    FlushMouse();
    FlushKeys();
}

}  // namespace

int THelp::AddedToManager() {
    BUTTON_OK = CreateButton(0, 0, nullptr, "", BUTTON_OK_ID, shared_from_this(), 0, 0);
    BUTTON_OK->SetAnim(TAnimImage::Load2("IMAGE_GUI_BT_OK", -1));
    if (gWidgetManager) gWidgetManager->AddWidget(BUTTON_OK);
    PlaceOk();
    return 0;
}

int THelp::RemovedFromManager() {
    if (gWidgetManager && BUTTON_OK) gWidgetManager->RemoveWidget(BUTTON_OK);
    return 0;
}

void THelp::PlaceOk() {
    // The offsets count from the page's top left corner: a page at (100, 40) puts the button at
    // (312, 545). The button may not exist yet when the page is first sized or moved.
    if (BUTTON_OK) BUTTON_OK->SetPosition(static_cast<int>(_x) + kOkX, static_cast<int>(_y) + kOkY);
}

int THelp::Resize(int x, int y, int width, int height) {
    TDialogStatic::Resize(x, y, width, height);
    PlaceOk();
    return 0;
}

int THelp::SetPosition(int x, int y) {
    TDialogStatic::SetPosition(x, y);
    PlaceOk();
    return 0;
}

int THelp::StartShow() {
    FlushPointerAndKeys();
    TSlidingDialog::StartShow();
    return 0;
}

int THelp::StartHiding() {
    FlushPointerAndKeys();
    TSlidingDialog::StartHiding();
    return 0;
}

int THelp::Update(float dt) {
    TWidgetPtr self = shared_from_this();  // alive through its removal
    Slide(dt);
    // Both keys are read every frame, so neither keeps a stale press.
    const int enter = KeyHit(KEY_RETURN), escape = KeyHit(KEY_ESCAPE);
    if (!done_ && (enter || escape)) DePress(BUTTON_OK_ID);
    // done_ lets the removal and the reopening of the menu happen only once.
    if (done_ || !SlidOut()) return 0;
    done_ = true;
    if (gWidgetManager) gWidgetManager->RemoveWidget(self);
    if (gGame) ShowGameMenu(gGame);
    return 0;
}

std::shared_ptr<THelp> ShowHelp() {
    auto help = std::make_shared<THelp>();
    help->SetImage(ResImage("IMAGE_GAMEMENU_HELP_FRAME"));
    help->Fadeable = 1;
    if (gWidgetManager) gWidgetManager->AddWidget(help);
    // Centres the page and puts it just above the screen: a page 400 wide starts at x 200.
    help->Resize(400 - help->_width / 2, -help->_height, help->_width, help->_height);
    help->StartShow();
    return help;
}
