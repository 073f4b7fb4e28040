#include "frontend/dialogs.h"

#include "frontend/main_menu.h"

#include <algorithm>
#include <string>

#include "framework/core/mouse.h"
#include "framework/text/log.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_menu.h"
#include "puzzle/world/player.h"
#include "frontend/profile.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/widget_updater.h"
#include "shell/text/language.h"
#include "shell/visuals/visuals.h"

namespace {

int NotBuilt(const char* what) {
    LogWrite(std::string(what) + " would open here (not built yet)", LOG_WARNING, "frontend");
    return 0;
}

// Entries of the interface texts the boxes show.
constexpr int kTextLevelComplete = 4;
constexpr int kTextScore = 57;
constexpr int kTextCoins = 58;

// True once the box has slid out after a button; the message box has left
// the widget manager by then.
bool SlidOut(const TMessageBox& box) { return box.Updater && box.Updater->IsHiding() && box.Updater->IsDeath(); }

}  // namespace

int TLevelComplete::Update(float dt) {
    TWidgetPtr self = shared_from_this();  // alive through its removal
    TMessageBox::Update(dt);
    if (!faded_ && SlidOut(*this)) {
        faded_ = true;
        if (gFade) gFade->Init(0, 0.008f, 1);
    }
    return 0;
}


std::shared_ptr<TLevelComplete> ShowLevelComplete() {
    if (gMouse) {
        gMouse->Position(400, 300);
        gMouse->Show();
    }
    auto tally = std::make_shared<TLevelComplete>();
    std::string text = gStringText[kTextLevelComplete];
    if (gGame) {
        gGame->BonusTime = std::min(gGame->BonusTime, 1.0f);
        gGame->OrbicsReleased = 0;
        text += "\n" + gStringText[kTextScore] + " " + std::to_string(gPlayer ? gPlayer->scores : 0);
        text += "\n" + gStringText[kTextCoins] + " " + std::to_string(gGame->LevelMoney);
    }
    OpenMessageBox(tally, 1, nullptr, text, 1, "IMAGE_GUI_BT_OK", "", 0);
    return tally;
}

