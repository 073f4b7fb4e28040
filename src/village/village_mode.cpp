/*
 * Shows and hides the village screen, adds up play time and hands over to the puzzle game. Showing
 * fetches the two images that Draw paints and makes the PLAY button; hiding takes the button away
 * again. A press of PLAY reaches DePress, which hides this screen before it shows and starts the
 * game.
 */
#include "village/village_mode.h"

#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/effects/anim_image.h"
#include "framework/resources/res_manager.h"
#include "framework/widgets/screen_switch.h"
#include "framework/widgets/widget_manager.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/in_game_interface.h"
#include "shell/app/resource_binding.h"
#include "shell/app/startup.h"

std::shared_ptr<TVillageMode> gVillage;
uint8_t gVillageType = 0;
TList<TUpgrade> gUpgradeList;

namespace {
constexpr int kPanelX = 660, kPanelY = 0;
constexpr int kPlayX = kPanelX + 31, kPlayY = kPanelY + 524;
}  // namespace

int TVillageMode::SetHided(int hidden) {
    // When QueueScreenChange takes the change over, nothing below runs in this call.
    if (QueueScreenChange(shared_from_this(), hidden)) return 0;
    TWidget::SetHided(hidden);
    if (hidden) {
        Scroll_x = 0;
        // Only a hide that follows a show adds time: shown at 5000 and hidden at 12000 adds 7000,
        // and a second hide adds nothing.
        if (visiting_) gTotalPlayTime += gTime - PlayTime;
        visiting_ = false;
        if (play_ && gWidgetManager) gWidgetManager->RemoveWidget(play_);
        play_ = nullptr;
    } else {
        PlayTime = gTime;
        visiting_ = true;
        if (gResManager) {
            back_ = gResManager->GetImage("IMAGE_VILLAGE_BACK");
            panel_ = gResManager->GetImage("IMAGE_GUI_VILLAGE_PANEL");
        }
        // A repeated show keeps the button it has instead of adding a second one.
        if (gWidgetManager && !play_) {
            play_ = CreateButton(kPlayX, kPlayY, nullptr, "", Button_PLAY_ID, shared_from_this(), 2, 2);
            play_->SetAnim(TAnimImage::Load2("IMAGE_GUI_BT_PLAY", -1));
            play_->SetPosition(kPlayX, kPlayY);
            gWidgetManager->AddWidget(play_);
        }
        if (gMouse) gMouse->Show();
    }
    return 0;
}

int TVillageMode::Load(int type) {
    if (type == 0 || type == gVillageType) return 0;
    gVillageType = static_cast<uint8_t>(type);
    if (gInGameInterface) gInGameInterface->SetVillage();
    return 0;
}

int TVillageMode::Draw() {
    DrawImage(back_, 0, 0);
    DrawImage(panel_, static_cast<float>(kPanelX), static_cast<float>(kPanelY));
    return 0;
}

// PLAY: the puzzle game plays the level the catalogue set when the stage ended.
int TVillageMode::DePress(int id) {
    if (id != Button_PLAY_ID || !gGame) return 0;
    SetHided(1);
    gGame->SetHided(0);
    // The two changes above may be put off, so Start waits until they are through.
    RunAfterScreenChanges([] { gGame->Start(); });
    return 0;
}

void ResetVillageModeGlobals() {
    gVillage = nullptr;
    gVillageType = 0;
    gUpgradeList.Clear();
}
