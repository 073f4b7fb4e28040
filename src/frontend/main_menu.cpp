/*
 * Shows a plain title screen: background, logo, version text and the START and QUIT buttons.
 * SetHided builds the buttons on the first showing, keeps them in members, and from then on only
 * adds them to gWidgetManager or removes them. The menu is the buttons' listener, so DePress
 * receives their ids and either hands the screen to gGame at level 1 or calls ExitGame.
 */
#include "frontend/main_menu.h"

#include "framework/effects/anim_image.h"
#include "framework/core/mouse.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "framework/widgets/screen_switch.h"
#include "framework/widgets/widget_manager.h"
#include "puzzle/game/game.h"
#include "puzzle/level/level.h"
#include "shell/app/resource_binding.h"
#include "shell/app/startup.h"
#include "shell/audio/sound_manager.h"

std::shared_ptr<TMainMenu> gMainMenu;
TList<TMenuCreature> gMenuCreatureList;

namespace {

TButtonWidgetPtr MenuButton(int x, int y, const char* id, int buttonId, const TWidgetPtr& listener) {
    TButtonWidgetPtr bt = CreateButton(x, y, nullptr, "", buttonId, listener, 2, 2);
    bt->SetAnim(TAnimImage::Load2(id, -1));
    bt->SetPosition(x, y);
    return bt;
}

}  // namespace

int TMainMenu::SetHided(int hidden) {
    // A true result means the change was queued, so nothing is shown or removed in this call.
    if (QueueScreenChange(shared_from_this(), hidden)) return 0;
    TWidget::SetHided(hidden);
    if (!gWidgetManager) return 0;
    if (hidden) {
        if (start_) gWidgetManager->RemoveWidget(start_);
        if (quit_) gWidgetManager->RemoveWidget(quit_);
        return 0;
    }
    if (gResManager) {
        background_ = gResManager->GetImage("IMAGE_MAINMENU_LAYER");
        logo_ = gResManager->GetImage("IMAGE_MAINMENU_LOGO");
    }
    if (!start_) start_ = MenuButton(290, 300, "IMAGE_MAINMENU_BUTTON_START", BT_START, shared_from_this());
    if (!quit_) quit_ = MenuButton(290, 380, "IMAGE_MAINMENU_BUTTON_QUIT", BT_QUIT, shared_from_this());
    gWidgetManager->AddWidget(start_);
    gWidgetManager->AddWidget(quit_);
    if (gMouse) gMouse->Show();
    PlayMusic("MUSIC_MENU", 1);
    return 0;
}

int TMainMenu::Update(float dt) {
    UpdateMusic(dt);
    return 0;
}

int TMainMenu::Draw() {
    DrawImage(background_, 0, 0);
    DrawImage(logo_, 190, 40);
    SetBMFont(gFontHelp);
    BMDrawText(gVersionText, 790, 578, 0, 1);
    return 0;
}

int TMainMenu::DePress(int id) {
    if (id == BT_START) {
        SetHided(1);
        TLevel::SetLevel(1);
        if (gGame) {
            gGame->SetHided(0);
            // SetHided may only queue the switch, so the start waits until the queued changes have
            // run; started at once, the game could begin before its screen is up.
            RunAfterScreenChanges([] { gGame->Start(); });
        }
    } else if (id == BT_QUIT) {
        ExitGame();
    }
    return 0;
}

void ResetMainMenuGlobals() {
    gMainMenu = nullptr;
    gMenuCreatureList.Clear();
}
