/*
 * Plays a full-screen transformation scene over the paused puzzle game, then completes the level.
 * Update walks the numbered states in order: growing shakes, a fade to black, the picture
 * appearing, its frames playing, the picture fading and the veil clearing. Waiting times and
 * picture frames follow gTime, while alpha, shake strength and the veil move by dt. Init pauses
 * the game and Finish resumes it.
 */
#include "village/brownie_transform.h"

#include <algorithm>

#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/text/log.h"
#include "framework/widgets/widget_manager.h"
#include "platform/graphics.h"
#include "puzzle/game/game.h"
#include "shell/audio/sound_manager.h"
#include "shell/visuals/impulse.h"

std::shared_ptr<TBrownieTransform> TBrownieTransform::Create() {
    auto t = std::make_shared<TBrownieTransform>();
    t->Init();
    if (gWidgetManager) gWidgetManager->AddWidget(t);
    return t;
}

int TBrownieTransform::Init() {
    Resize(0, 0, 800, 600);
    Fade2 = TFade2::Create(0, 0.008f, 1);
    // The veil stays paused, neither moving nor drawing, until state 1 calls its Init.
    Fade2->pause = 1;
    Image = TAnimImage::Load2("IMAGE_BROWNIE_TRANSFORM", -1);
    if (!Image || Image->Frames == 0) LogWrite("The finale's picture IMAGE_BROWNIE_TRANSFORM is missing", LOG_ERROR, "");
    // The scene steps the frames itself from the clock (see AnimFrame), so
    // the strip never runs on its own.
    if (Image) {
        Image->OneShoot = 1;
        Image->Paused = 1;
    }
    // Start of the current timed stretch: the opening shakes now, the picture's frames once state
    // 4 begins.
    UpdTime = gTime;
    if (gGame) gGame->Pause(1);
    StopMusic();
    alpha = 0;
    scale = 1;
    return 0;
}

int TBrownieTransform::AddedToManager() {
    Effects = TEffectsWidget::Create();
    return 0;
}

int TBrownieTransform::RemovedFromManager() {
    if (Effects && gWidgetManager) gWidgetManager->RemoveWidget(Effects);
    Effects = nullptr;
    // The visuals list holds the glint too, so Death is needed to get it dropped there; releasing
    // this pointer alone would leave it listed.
    if (Effect) Effect->Death = 1;
    Effect = nullptr;
    return 0;
}

// The frame the transformation shows: one per frame time of the strip from
// the start of phase 4, held on the last. Stepping by the clock rather than
// by drawing keeps the end reachable when no frame is drawn.
int TBrownieTransform::AnimFrame() const {
    if (!Image || Image->Frames <= 0) return 0;
    if (state < 4) return 0;
    // At least 1, to avoid dividing by zero. With 20 frames and a speed of 40, a time of 100 gives
    // frame 2, and from 760 on frame 19 is held.
    const int speed = std::max(1, Image->AnimSpeed);
    return std::min(Image->Frames - 1, std::max(0, gTime - UpdTime) / speed);
}

// A missing or single-frame picture counts as finished, so the scene can still move on.
bool TBrownieTransform::AnimAtEnd() const { return !Image || Image->Frames <= 1 || AnimFrame() >= Image->Frames - 1; }

void TBrownieTransform::ShakeEvery(int ms, int strength) {
    if (gTime - ShakeTime < ms) return;
    ShakeTime = gTime;
    TScreenShake::CreateScreenShake(strength, 0.5f);
}

int TBrownieTransform::Update(float dt) {
    if (completed_) return 0;
    // Finish takes the scene out of the widget manager, which may hold the last other reference;
    // this one keeps the object alive until Update returns.
    auto keep = shared_from_this();
    if (Fade2) Fade2->Update(dt);
    if (Image) Image->Frame = AnimFrame();
    switch (state) {
    case 0:
        if (Shake < 3) Shake = std::min(3.0f, Shake + 0.03f * dt);
        // The cast truncates, so the shakes grow in whole steps: a Shake of 1.9 still gives
        // strength 1.
        ShakeEvery(200, static_cast<int>(Shake));
        if (gTime > UpdTime + SHAKE_PHASE_MS) state = 1;
        break;
    case 1:
        Fade2->Init(0, 0.01f, 1);
        state = 2;
        break;
    case 2:
        if (Shake < 3) Shake = std::min(3.0f, Shake + 0.03f * dt);
        ShakeEvery(200, static_cast<int>(Shake));
        if (Fade2->alpha >= Fade2->max_alpha) {
            if (gFade) gFade->alpha = 0;
            Effect = TBlink::Create(400, 300);
            // A new glint starts in its going-out state and would stay dark without this.
            Effect->state = 2;
            state = 3;
        }
        break;
    case 3:
        alpha += 0.02f * dt;
        ShakeEvery(100, 1);
        // Draw caps alpha at 1, so counting to 2 shows the picture in full for about 50 more
        // frames at dt 1.
        if (alpha >= 2) {
            alpha = 1;
            UpdTime = gTime;
            state = 4;
        }
        break;
    case 4:
        if (Image && AnimFrame() < Image->Frames - 3) ShakeEvery(100, 1);
        // The time test also holds the scene when the strip is short or missing.
        if (AnimAtEnd() && gTime > UpdTime + HOLD_AFTER_START_MS) {
            state = 5;
            if (Effect) Effect->state = 1;
        }
        break;
    case 5:
        alpha = std::max(0.0f, std::min(alpha, 1.0f) - 0.01f * dt);
        if (alpha <= 0) {
            // The form goes while the veil is still fully black, before the next line starts
            // clearing it.
            if (gGame && gGame->CompleteForm && gWidgetManager) gWidgetManager->RemoveWidget(gGame->CompleteForm);
            Fade2->Init(1, -0.02f, 1);
            state = 6;
        }
        break;
    default:
        if (Fade2->alpha <= 0) Finish();
        break;
    }
    return 0;
}

// The scene goes first, then the puzzle game completes the level, once.
void TBrownieTransform::Finish() {
    // Set before anything else, so an Update reached during the calls below returns at once.
    completed_ = 1;
    auto keep = shared_from_this();
    if (gWidgetManager) gWidgetManager->RemoveWidget(keep);
    if (!gGame) return;
    gGame->Pause(0);
    gGame->LevelComplete();
}

int TBrownieTransform::Draw() {
    // The veil is drawn first, so the glint and the picture appear on top of the black.
    if (Fade2) Fade2->Draw();
    PushGraphicsState();
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    if (Effect) Effect->Draw();
    SetAlpha(std::min(alpha, 1.0f));
    SetScale(scale, scale);
    if (Image && Image->Image) DrawImage(Image->Image, 400, 300, Image->Frame);
    PopGraphicsState();
    return 0;
}
