/*
 * Turns a button press into a slide out followed by one action. DePress notes the button in
 * PressedID and starts the slide; Update moves the panel and, once it is out, runs AfterSlideOut a
 * single time, which acts on PressedID and removes the panel. For a new game the main menu or the
 * map is told to leave at the press itself, while the mode is written only after the slide. LEVEL
 * does all its work after the slide.
 */
#include "frontend/game_select/game_select.h"

#include "framework/core/mouse.h"
#include "framework/resources/res_manager.h"
#include "framework/widgets/screen_director.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/level_select/level_select.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/map/map_mode.h"
#include "frontend/players/dialog_parts.h"
#include "frontend/persistence/profile.h"
#include "platform/input.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"

int TGameSelect::AddedToManager() {
    TWidgetPtr self = shared_from_this();
    BUTTON_NORMAL = AddAnimButton("IMAGE_MAINMENU_BUTTON_NORMAL", BUTTON_NORMAL_ID, self);
    BUTTON_RELAXED = AddAnimButton("IMAGE_MAINMENU_BUTTON_RELAXED", BUTTON_RELAXED_ID, self);
    BUTTON_LEVEL = AddAnimButton("IMAGE_MAINMENU_BUTTON_LEVEL", BUTTON_LEVEL_ID, self);
    BUTTON_CROSS = AddImageButton("IMAGE_GUI_Cross", "IMAGE_GUI_Cross_ON", BUTTON_CROSS_ID, self, 2, 2);
    return 0;
}

int TGameSelect::RemovedFromManager() {
    RemoveOwnWidgets(BUTTON_NORMAL, BUTTON_RELAXED, BUTTON_LEVEL, BUTTON_CROSS);
    // Input still waiting when the panel goes is dropped, so that the Escape or click that closed
    // it does not act on the screen beneath as well.
    FlushKeys();
    FlushMouse();
    if (gMouse) gMouse->Flush();
    return 0;
}

int TGameSelect::SetPosition(int x, int y) {
    // The qualified call sets the new place with the old size and bypasses this class's own
    // Resize. The buttons are null until AddedToManager has made them, hence the checks below.
    TWidget::Resize(x, y, _width, _height);
    if (BUTTON_NORMAL) BUTTON_NORMAL->SetPosition(x + 29, y + 46);
    if (BUTTON_RELAXED) BUTTON_RELAXED->SetPosition(x + 29, y + 96);
    if (BUTTON_LEVEL) BUTTON_LEVEL->SetPosition(x + 29, y + 146);
    if (BUTTON_CROSS) BUTTON_CROSS->SetPosition(x + 220, y - 3);
    return 0;
}

int TGameSelect::Resize(int x, int y, int width, int height) { return TDialogStatic::Resize(x, y, width, height); }

int TGameSelect::SetHided(int hided) {
    TDialogStatic::SetHided(hided);
    for (const TButtonWidgetPtr& b : {BUTTON_NORMAL, BUTTON_RELAXED, BUTTON_LEVEL, BUTTON_CROSS})
        if (b) b->SetHided(hided);
    return 0;
}

int TGameSelect::DePress(int id) {
    PressedID = id;
    if (id == BUTTON_NORMAL_ID || id == BUTTON_RELAXED_ID) {
        if (MainMenu) {
            if (gMainMenu) gMainMenu->LeaveFor(TMainMenu::Button_START_ID);
        } else if (gMapMode) {
            // From the map the old game ends at the press.
            if (TGameData* data = CurrentGameData()) data->EraseData();
            gMapMode->LeaveFor(TMapMode::Button_NEWGAME_ID);
        }
    }
    StartHiding();
    return 0;
}

int TGameSelect::Update(float dt) {
    TWidgetPtr self = shared_from_this();  // alive through its removal
    Slide(dt);
    // Escape takes the same path as the cross, so PressedID is set for AfterSlideOut here too.
    if (KeyHit(KEY_ESCAPE)) DePress(BUTTON_CROSS_ID);
    // done_ is set before the call, so later updates cannot repeat the action.
    if (!done_ && SlidOut()) {
        done_ = true;
        AfterSlideOut();
    }
    return 0;
}

void TGameSelect::AfterSlideOut() {
    TWidgetPtr self = shared_from_this();
    switch (PressedID) {
        case BUTTON_NORMAL_ID:
        case BUTTON_RELAXED_ID:
            if (!gGame) break;
            gGame->GameMode = PressedID == BUTTON_RELAXED_ID ? 1 : 0;
            // The new game's mode is the save's: its scores are filed under it.
            if (TGameData* data = CurrentGameData()) data->GameMode = gGame->GameMode;
            break;
        case BUTTON_LEVEL_ID:
            if (MainMenu) {
                if (gMainMenu) gMainMenu->LeaveFor(TMainMenu::Button_LEVEL_ID);
            } else {
                // From the map there is no menu to do the leaving: the map screen is given up with
                // no screen in its place, and level select opens itself.
                RequestScreen(kScreenNone, kScreenMap);
                ShowLevelSelect(0);
            }
            break;
        default: break;
    }
    // LEVEL and the cross leave the saved game's mode alone: level select
    // plays in a mode of its own, and the saved game goes on in its own.
    gWidgetManager->RemoveWidget(self);
}

TGameSelectPtr ShowGameSelect(int menu) {
    auto panel = std::make_shared<TGameSelect>();
    panel->SetImage(gResManager->GetImage("IMAGE_MAINMENU_MODE_FRAME"));
    panel->Fadeable = 1;
    panel->Modal = 1;
    panel->MainMenu = menu;
    gWidgetManager->AddWidget(panel);
    // Centred on x = 400 and just above the top edge: a panel 260 wide and 200 high starts at
    // (270, -200).
    panel->Resize(400 - panel->_width / 2, -panel->_height, panel->_width, panel->_height);
    panel->StartShow();
    return panel;
}
