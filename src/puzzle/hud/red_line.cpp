/*
 * Runs the critical line as a small state machine in Update and draws it from the numbers that
 * leaves behind. Start sets a deadline; once gTime has passed it, Update goes from short to
 * stretching to open, and reaching the open state ends the game's pause. The flicker of the band
 * and the wobble of its centre go on in every state, independently of the opening. Init loads the
 * figure and the texture, and Draw leaves out whichever is missing.
 */
#include "puzzle/hud/red_line.h"

#include <cmath>

#include "framework/core/geometry.h"
#include "framework/core/graphics_state.h"
#include "framework/core/helpers.h"
#include "framework/core/main_loop.h"
#include "framework/core/screen_size.h"
#include "framework/resources/res_manager.h"
#include "platform/random.h"
#include "puzzle/game/game.h"
#include "puzzle/world/world.h"
#include "shell/audio/sound_manager.h"

TRedLinePtr gRedLine;

namespace {
constexpr int kShortLength = 23;
constexpr int kOpenLength = 360;
}  // namespace

int TRedLine::Init() {
    Pimpo = TAnimImage::Load2("IMAGE_PIMPO", -1);
    // The strip's own frames face one way; the right-hand figure shows them
    // mirrored, which is the set the animation rests on between draws.
    ToggleAnimMirror(Pimpo);
    Pimpo->Paused = 1;
    Ray = ResImage("IMAGE_RAY");
    return 0;
}

int TRedLine::Start(int ms) {
    // Arming takes effect in state 0 alone: a call made while the line is stretching or open stays
    // pending until state is 0 again.
    starting = 1;
    timeout = gTime + ms;
    return 0;
}

int TRedLine::Update(float dt) {
    if (starting != 0 && gTime > timeout && state == 0) {
        state = 1;
        starting = 0;
    }
    switch (state) {
    case 0:
    case 1:
        // State 1 passes through here once, in the same update that left state 0, so length and
        // growth start afresh and the stretching begins with the next update.
        Length = kShortLength;
        accel = 1.2f;
        if (Pimpo) {
            Pimpo->Paused = 1;
            Pimpo->Frame = 0;
        }
        if (state == 1) {
            state = 2;
            PlaySound("SOUND_RED_LINE");
        }
        break;
    case 2:
        // The fraction is dropped on each update: at dt 1, 23 + 1.2 gives 24, then 24 + 1.25 gives
        // 25. A step below one pixel adds nothing until accel has grown enough.
        Length = static_cast<int>(static_cast<float>(Length) + accel * dt);
        accel += 0.05f * dt;
        if (Length >= kOpenLength) {
            state = 3;
            // The line is open: play begins.
            if (gGame) {
                gGame->PauseState = 0;
                gGame->Pause(0);
            }
        }
        break;
    default:
        break;
    }

    switch (alpha_state) {
    case 0:
        // A roll of 1 starts a dip: from full, alpha falls to about 0.8, climbs back to 1 and
        // waits here again.
        if (RandScaled(1, 6, dt) == 1) alpha_state = 2;
        break;
    case 1:
        if (RiseTo(alpha, 0.05f * dt, 1)) alpha_state = 0;
        break;
    case 2:
        alpha -= 0.05f * dt;
        if (alpha <= 0.8f) alpha_state = 1;
        break;
    default:
        break;
    }

    // With startY at 0, angle 0 makes currentY -3, and as Draw subtracts it, the line then sits 3
    // pixels below the critical height.
    currentX = static_cast<float>(startX) + radius * std::sin(angle * kDegToRad);
    currentY = static_cast<float>(startY) - radius * std::cos(angle * kDegToRad);
    if (Rand(1, 1000) == 1) clockwise = clockwise != 0 ? 0 : 1;
    if (clockwise != 0) angle += speed * dt;
    else angle -= speed * dt;
    if (angle >= 360) angle = 0;
    else if (angle < 0) angle = 360;
    return 0;
}

int TRedLine::Draw() {
    int half = Length / 2;
    float lineY = static_cast<float>(gWorld ? gWorld->CriticalLine : 0) - currentY;
    PushGraphicsState();
    SetOrigin(0, 0);
    SetColor(255, 255, 255);
    // Blended, not added: the line is red, as the tutorial calls it, and an
    // added red over the pale sky would come out nearly white.
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    if (Ray && Length > 0) {
        float left = currentX + 9 - static_cast<float>(half);
        SetViewport(static_cast<int>(left), static_cast<int>(lineY + 9), Length, 16);
        SetAlpha(alpha);
        TileImage(Ray, left, lineY + 9);
    }
    SetAlpha(1);
    // The left figure begins 9 pixels outside the band's clip, so the whole screen is opened again
    // before the figures are drawn.
    SetViewport(0, 0, kScreenW, kScreenH);
    SetBlend(ALPHABLEND);
    if (Pimpo) {
        // The two toggles have to stay paired: an odd number would swap the figures' facing on
        // every draw.
        ToggleAnimMirror(Pimpo);
        Pimpo->Draw(currentX - static_cast<float>(half), lineY);
        ToggleAnimMirror(Pimpo);
        Pimpo->Draw(currentX + static_cast<float>(half), lineY);
    }
    PopGraphicsState();
    return 0;
}

void ResetRedLineGlobals() { gRedLine = nullptr; }
