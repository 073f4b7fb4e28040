/*
 * Builds a sliding panel with five buttons and turns a click or Escape into one reported choice.
 * The menu is itself the listener of its buttons, so a press reaches DePress here first, and the
 * outer Listener hears of it only from Update, once the panel has slid out. The buttons are
 * separate widgets in the manager, so they are moved along with the panel and removed together
 * with it.
 */
#include "puzzle/hud/game_menu.h"

#include "framework/effects/anim_image.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/widgets/widget_manager.h"
#include "platform/input.h"
#include "puzzle/game/game.h"
#include "shell/dialogs/game_dialog.h"
#include "shell/dialogs/widget_updater.h"

namespace {

// Every button sits 47 pixels in from the panel's left edge, one under another.
constexpr int kButtonsX = 47;
// Offsets from the panel's top, in the order of the array in PlaceButtons: resume, options, to
// island, help, main menu.
constexpr int kButtonY[5] = {45, 100, 155, 210, 265};

TButtonWidgetPtr MakeMenuButton(const char* sprite, int id, const TWidgetPtr& listener) {
    TButtonWidgetPtr b = CreateButton(0, 0, nullptr, "", id, listener, 0, 0);
    b->SetAnim(TAnimImage::Load2(sprite, -1));
    return b;
}

}  // namespace

int TGameMenu::AddedToManager() {
    Fadeable = 1;
    Image = ResImage("IMAGE_GAMEMENU_MESSAGE_BOX");
    if (!Image) LogWrite("the in-game menu has no panel picture", LOG_ERROR, "ingame");
    TWidgetPtr self = shared_from_this();
    Button_RESUME = MakeMenuButton("IMAGE_GAMEMENU_BT_RESUME", Button_RESUME_ID, self);
    gWidgetManager->AddWidget(Button_RESUME);
    Button_OPTIONS = MakeMenuButton("IMAGE_GAMEMENU_BT_OPTIONS", Button_OPTIONS_ID, self);
    gWidgetManager->AddWidget(Button_OPTIONS);
    Button_TOISLAND = MakeMenuButton("IMAGE_GAMEMENU_BT_TOISLAND", Button_TOISLAND_ID, self);
    Button_TOISLAND->LockedImage = ResImage("IMAGE_GAMEMENU_BT_TOISLAND_LOCKED");
    gWidgetManager->AddWidget(Button_TOISLAND);
    // Set once, when the menu is added; DePress reads the flag to refuse the choice.
    if (gGame && gGame->CustomLevel) Button_TOISLAND->locked = 1;
    Button_HELP = MakeMenuButton("IMAGE_GAMEMENU_BT_HELP", Button_HELP_ID, self);
    gWidgetManager->AddWidget(Button_HELP);
    Button_MAINMENU = MakeMenuButton("IMAGE_GAMEMENU_BT_MAINMENU", Button_MAINMENU_ID, self);
    gWidgetManager->AddWidget(Button_MAINMENU);
    return 0;
}

int TGameMenu::RemovedFromManager() {
    TDialogStatic::RemovedFromManager();
    for (const TButtonWidgetPtr& b : {Button_RESUME, Button_OPTIONS, Button_TOISLAND, Button_HELP, Button_MAINMENU})
        if (b) gWidgetManager->RemoveWidget(b);
    return 0;
}

// Works from the panel's current position: with the panel's top at -300, the resume button goes to
// -255 and the main menu button to -35.
void TGameMenu::PlaceButtons() {
    const TButtonWidgetPtr buttons[5] = {Button_RESUME, Button_OPTIONS, Button_TOISLAND, Button_HELP,
                                         Button_MAINMENU};
    for (int i = 0; i < 5; ++i)
        if (buttons[i])
            buttons[i]->SetPosition(static_cast<int>(_x + kButtonsX), static_cast<int>(_y + kButtonY[i]));
}

int TGameMenu::Resize(int x, int y, int w, int h) {
    TDialogStatic::Resize(x, y, w, h);
    PlaceButtons();
    return 0;
}

int TGameMenu::Update(float dt) {
    if (Updater) Updater->Update(dt);
    // Runs after the Updater, so that the buttons follow any move it made in this same frame.
    PlaceButtons();
    if (KeyHit(KEY_ESCAPE)) DePress(Button_RESUME_ID);
    if (SlidOut()) {
        TWidgetPtr self = shared_from_this();  // alive through its removal and the report
        gWidgetManager->RemoveWidget(self);
        Updater = nullptr;
        // A listener that no longer exists is skipped and the choice is dropped.
        if (TWidgetPtr l = Listener.lock()) l->DePress(PressedID);
    }
    return 0;
}

int TGameMenu::DePress(int id) {
    // Returning before the base call keeps the press from being taken as a choice.
    if (id == Button_TOISLAND_ID && Button_TOISLAND && Button_TOISLAND->locked) return 0;
    return TSlidingDialog::DePress(id);
}

int TGameMenu::StartShow() {
    if (gGame && gGame->Dialog) gGame->Dialog->Pause(1);
    TSlidingDialog::StartShow();
    return 0;
}

int TGameMenu::StartHiding() {
    if (gGame && gGame->Dialog) gGame->Dialog->Pause(0);
    TSlidingDialog::StartHiding();
    return 0;
}

int ShowGameMenu(const std::shared_ptr<TWidget>& listener) {
    auto menu = std::make_shared<TGameMenu>();
    menu->Listener = listener;
    gWidgetManager->AddWidget(menu);
    // AddedToManager loads Image, so the size can be read only after AddWidget; without a picture
    // the panel is 0 by 0.
    const int w = menu->Image ? ImageWidth(menu->Image) : 0;
    const int h = menu->Image ? ImageHeight(menu->Image) : 0;
    // A 300 by 350 picture starts at (250, -350), its bottom edge on the screen's top.
    menu->Resize(400 - w / 2, -h, w, h);
    menu->StartShow();
    if (gGame) gGame->Pause(1);
    return 0;
}
