/*
 * Runs the sign shown over a lost level and hands the player's choice to the game. A button press
 * only records its id and starts the slide out; Update carries the choice out when the updater
 * reports that the slide is over. RETRY clears and restarts the stage, while SKIP uses up one skip
 * and moves the game on. The two buttons are separate widgets that follow the sign through
 * SetPosition.
 */
#include "frontend/game_over/game_over.h"

#include <algorithm>
#include <string>

#include "framework/core/mouse.h"
#include "framework/resources/res_manager.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/persistence/profile.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/widget_updater.h"

namespace {

// Levels whose loss cannot be skipped: each ends a village's story.
constexpr int kUnskippableLevels[] = {31, 67};

}  // namespace

// The order of the tests matters: missing data or no skips locks SKIP before the game is looked
// at. A false result therefore guarantees that CurrentGameData is not null, which AddedToManager
// relies on. With two skips left, level 30 gives false and level 31 gives true.
bool TGameOver::SkipLocked() {
    const TGameData* data = CurrentGameData();
    if (!data || data->Skips == 0) return true;
    if (!gGame) return false;
    if (gGame->CustomLevel) return true;
    return std::find(std::begin(kUnskippableLevels), std::end(kUnskippableLevels), gGame->Level) !=
           std::end(kUnskippableLevels);
}

int TGameOver::AddedToManager() {
    if (gMouse) gMouse->Show();
    BUTTON_RETRY = CreateButton(0, 0, nullptr, "", Button_RETRY_ID, shared_from_this(), 0, 0);
    BUTTON_RETRY->SetAnim(TAnimImage::Load2("IMAGE_BUTTON_RETRY", -1));
    BUTTON_SKIP = CreateButton(0, 0, nullptr, "", Button_SKIP_ID, shared_from_this(), 0, 0);
    BUTTON_SKIP->SetAnim(TAnimImage::Load2("IMAGE_BUTTON_SKIP", -1));
    if (gWidgetManager) {
        gWidgetManager->AddWidget(BUTTON_RETRY);
        gWidgetManager->AddWidget(BUTTON_SKIP);
    }
    if (gResManager) {
        Image = gResManager->GetImage("IMAGE_GAMEOVER");
        Text1 = gResManager->GetImage("IMAGE_GAMEOVER_TEXT_01");
    }
    if (SkipLocked()) {
        BUTTON_SKIP->locked = 1;
    } else if (gResManager) {
        // The picture is chosen by the count, so three skips load IMAGE_SKIP3. While SKIP is
        // locked Text2 stays null and Draw leaves it out.
        Text2 = gResManager->GetImage("IMAGE_SKIP" + std::to_string(CurrentGameData()->Skips));
    }
    return 0;
}

int TGameOver::RemovedFromManager() {
    // Undoes the Show made when the sign was added, so the two calls must stay paired.
    if (gMouse) gMouse->Hide();
    if (gWidgetManager) {
        if (BUTTON_RETRY) gWidgetManager->RemoveWidget(BUTTON_RETRY);
        if (BUTTON_SKIP) gWidgetManager->RemoveWidget(BUTTON_SKIP);
    }
    Image = Text1 = Text2 = nullptr;
    return 0;
}

int TGameOver::StartShow() {
    // The dialogs' slide from above the screen, without its sounds.
    Updater = StartDialogShow(shared_from_this(), 0);
    return 0;
}

int TGameOver::StartHiding() {
    Updater = StartDialogHiding(shared_from_this(), 0);
    return 0;
}

int TGameOver::DePress(int id) {
    // A locked SKIP returns before PressedID is written, so the press leaves no trace and the sign
    // stays up.
    if (id == Button_SKIP_ID && BUTTON_SKIP && BUTTON_SKIP->locked) return 0;
    PressedID = id;
    if (id == Button_RETRY_ID || id == Button_SKIP_ID) StartHiding();
    return 0;
}

int TGameOver::SetPosition(int x, int y) {
    TWidget::SetPosition(x, y);
    // With the sign at its start of (0, -600), RETRY lands at (200, -130) and SKIP at (404, -128).
    if (BUTTON_RETRY) BUTTON_RETRY->SetPosition(x + kRetryX, y + kButtonsY);
    if (BUTTON_SKIP) BUTTON_SKIP->SetPosition(x + kSkipX, y + kButtonsY + 2);
    return 0;
}

int TGameOver::Update(float dt) {
    TWidgetPtr self = shared_from_this();  // alive through its removal
    if (Updater) Updater->Update(dt);
    // Applies the sign's current position again every frame so that the buttons keep up with it
    // during the slide.
    SetPosition(static_cast<int>(_x), static_cast<int>(_y));
    if (done_ || !Updater || !Updater->IsHiding() || !Updater->IsDeath()) return 0;
    if (PressedID == Button_RETRY_ID) {
        // Set before the game is called, so the choice is carried out only once.
        done_ = true;
        if (gWidgetManager) gWidgetManager->RemoveWidget(self);
        if (gGame) {
            gGame->Clear();
            gGame->Restart();
        }
    } else if (PressedID == Button_SKIP_ID) {
        done_ = true;
        if (gWidgetManager) gWidgetManager->RemoveWidget(self);
        // The subtraction is done as int and held at 0, because -1 stored in a uint8_t would
        // become 255 skips.
        if (TGameData* data = CurrentGameData()) data->Skips = static_cast<uint8_t>(std::max(0, data->Skips - 1));
        if (gGame) gGame->Skip();
    }
    return 0;
}

int TGameOver::Draw() {
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    SetScale(1, 1);
    SetColor(255, 255, 255);
    DrawImage(Image, 0, 0);
    SetScale(0.7f, 0.7f);
    DrawImage(Text1, 400, kTextY);
    SetScale(1, 1);
    if (Text2) DrawImage(Text2, kSkipsLeftX, kSkipsLeftY);
    return 0;
}

int ShowGameOver() {
    StopSound("SOUND_REDLINE_WARNING");
    auto sign = std::make_shared<TGameOver>();
    sign->Fadeable = 1;
    sign->Modal = 1;
    if (gWidgetManager) gWidgetManager->AddWidget(sign);
    sign->Resize(0, -600, 800, 600);
    // Brings the buttons above the screen together with the sign before the slide begins.
    sign->SetPosition(0, -600);
    sign->StartShow();
    return 0;
}
