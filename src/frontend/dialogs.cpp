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
constexpr int kTextLost = 42;

// True once the box has slid out after a button; the message box has left
// the widget manager by then.
bool SlidOut(const TMessageBox& box) { return box.Updater && box.Updater->IsHiding() && box.Updater->IsDeath(); }

TGameData* CurrentData() {
    if (!gPlayer || !gPlayer->Profile) return nullptr;
    return gPlayer->Profile->data.get();
}

}  // namespace

int TGameOver::Update(float dt) {
    TWidgetPtr self = shared_from_this();
    TMessageBox::Update(dt);
    if (answered_ || !SlidOut(*this) || !gGame) return 0;
    answered_ = true;
    if (PressedID == Button_2_ID) {
        if (TGameData* data = CurrentData()) data->Skips = static_cast<uint8_t>(std::max(0, data->Skips - 1));
        gGame->Skip();
    } else {
        gGame->Clear();
        gGame->Restart();
    }
    return 0;
}

int ShowUserOptions() {
    NotBuilt("the profile manager");
    // Closing at once, it gives the menu its input back as the manager will.
    if (gMainMenu) gMainMenu->GiveInputBack();
    return 0;
}
int ShowCredits() { return NotBuilt("the credits"); }

int ShowGameOver() {
    StopSound("SOUND_REDLINE_WARNING");
    const TGameData* data = CurrentData();
    const bool canSkip = gGame && !gGame->CustomLevel && data && data->Skips > 0;
    OpenMessageBox(std::make_shared<TGameOver>(), 1, nullptr, gStringText[kTextLost], canSkip ? 2 : 1,
                   "IMAGE_BUTTON_RETRY", "IMAGE_BUTTON_SKIP", 0);
    return 0;
}

int ShowHelp() {
    NotBuilt("the help panel");
    if (gGame) ShowGameMenu(gGame);
    return 0;
}
