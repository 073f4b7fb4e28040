/*
 * Shows the closing picture and, once the player clicks it away, settles the finished game.
 * StartShow and StartHiding only set up the shared fade; Update advances it and reads from it when
 * a click may count and when the screen is black. At that point the widget leaves the manager, the
 * score is submitted, the progress is erased and saved, and the credits open.
 */
#include "frontend/game_over/game_complete.h"

#include <algorithm>

#include "framework/core/mouse.h"
#include "framework/resources/masked_image.h"
#include "framework/text/log.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/credits/credits.h"
#include "frontend/persistence/profile.h"
#include "frontend/persistence/scores_file.h"
#include "puzzle/world/player.h"
#include "shell/audio/sound_manager.h"
#include "shell/visuals/fade_ends.h"
#include "shell/visuals/visuals.h"

const char* const kGameCompletePicture = "data/img/game/gamecomplete.jpg";

namespace {

// A full-screen picture; anything claiming far more is refused unread.
constexpr int64_t kMaxPicturePixels = 4096 * 4096;

}  // namespace

int TGameComplete::AddedToManager() {
    TPixmapPtr pixels = LoadResourcePixmap(kGameCompletePicture, kMaxPicturePixels);
    // A failed load is not fatal: Image stays null, Draw paints black instead, and the rest of the
    // sequence runs as usual.
    Image = pixels ? LoadImage(pixels) : nullptr;
    if (!Image)
        LogWrite(std::string("the picture ") + kGameCompletePicture + " could not be read; the end shows black",
                 LOG_WARNING, "frontend");
    return 0;
}

int TGameComplete::RemovedFromManager() {
    Image = nullptr;
    return 0;
}

int TGameComplete::StartShow() {
    PlayMusic("MUSIC_CREDITS", 1);
    if (gFade) gFade->Init(1.0f, -0.02f, 1.0f);
    return 0;
}

int TGameComplete::StartHiding() {
    // The step of 0.04 is twice the 0.02 of the opening fade, so the picture leaves faster than it
    // came.
    if (gFade) gFade->Init(0.0f, 0.04f, 1.0f);
    hiding = 1;
    return 0;
}

int TGameComplete::Update(float dt) {
    TWidgetPtr self = shared_from_this();  // alive through its removal
    UpdateMusic(dt);
    // Clicks are ignored until the opening fade is fully clear. Once the closing fade has darkened
    // the screen, further clicks cannot restart it.
    if (gFade && FadeIsClear(*gFade) && gMouse && (gMouse->Bt1Hit || gMouse->Bt2Hit)) StartHiding();
    if (gFade) gFade->Update(dt);
    if (done_ || !hiding || !gFade || !FadeIsBlack(*gFade)) return 0;
    done_ = true;
    if (gWidgetManager) gWidgetManager->RemoveWidget(self);
    if (gPlayer && gPlayer->Profile) {
        // With 12000 in the profile and a running score of 15000, 15000 is stored and submitted; a
        // lower running score leaves the stored one alone.
        TProfile& profile = *gPlayer->Profile;
        // The finished game's score goes to the high scores before the
        // progress that holds it is erased. The running score counts the
        // levels played since the last save too.
        if (profile.data) profile.data->Scores = std::max(profile.data->Scores, gPlayer->scores);
        SubmitScore();
        if (profile.data) profile.data->EraseData();
        // Saving comes last so that the profile is written with the progress already erased.
        profile.Save();
    }
    ShowCredits();
    return 0;
}

int TGameComplete::Draw() {
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    SetScale(1, 1);
    if (Image) {
        SetColor(255, 255, 255);
        DrawImage(Image, 0, 0);
    } else {
        SetColor(0, 0, 0);
        DrawRect(0, 0, 800, 600);
        // Puts white back so that the black of the rectangle does not carry over into later
        // drawing.
        SetColor(255, 255, 255);
    }
    SetViewport(0, 0, 800, 600);
    if (gFade) gFade->Draw();
    return 0;
}

int ShowGameComplete() {
    auto picture = std::make_shared<TGameComplete>();
    if (gWidgetManager) gWidgetManager->AddWidget(picture);
    picture->Resize(0, 0, 800, 600);
    picture->StartShow();
    return 0;
}
