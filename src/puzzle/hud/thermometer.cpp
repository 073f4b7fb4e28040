/*
 * Shows the number of released creatures as a rising column. Update eases the shown count toward
 * the player's, turns it into pixels through ThermometerPercent and fits the bubbles' lifetime to
 * that height; Draw then uncovers that many pixels of the full picture from the bottom up.
 */
#include "puzzle/hud/thermometer.h"

#include <cmath>

#include "framework/core/graphics_state.h"
#include "puzzle/world/player.h"
#include "puzzle/world/world.h"
#include "shell/app/resource_binding.h"

TThermometerPtr gThermometer;

namespace {
constexpr float kFullHeight = 309;
}

float ThermometerPercent(float released, float toRelease) {
    // Nothing to release: empty until something is, then full.
    if (toRelease == 0) return released > 0 ? kFullHeight : 0;
    float ratio = released / toRelease;
    // Written as a negation so that NaN, which fails the comparison, ends here along with negative
    // ratios. An ordinary 5 of 20 gives 0.25 and so 77.25 pixels.
    if (!(ratio >= 0)) return 0;
    if (ratio > 1) ratio = 1;
    return ratio * kFullHeight;
}

int TThermometer::Update(float dt) {
    if (Effect) {
        Effect->Update(dt);
        Effect->Pause = CurValue == 0 ? 1 : 0;
    }
    TargetValue = gPlayer ? gPlayer->ReleasedCreatures : 0;
    float step = 0.1f * dt;
    // Within one step the value snaps to the target, where further steps would swing around it.
    // Going from 0 to 5 takes about 50 updates at dt 1.
    if (std::fabs(TargetValue - CurValue) < step) CurValue = TargetValue;
    else if (CurValue < TargetValue) CurValue += step;
    else CurValue -= step;
    percent = ThermometerPercent(CurValue, gWorld ? gWorld->CreaturesToRelease : 0);
    if (Effect && Effect->Config) {
        // Bubbles rise higher as the gauge fills (on the shared template).
        float ratio = percent / kFullHeight;
        Effect->Config->Lifetime[0] = static_cast<int>(ratio * 5000);
        Effect->Config->Lifetime[1] = static_cast<int>(ratio * 5200);
    }
    return 0;
}

int TThermometer::Draw() {
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    int filled = static_cast<int>(percent);
    // An empty clip would clip nothing on some back ends: draw nothing then.
    if (gImageProgressbarFull && filled > 0) {
        PushGraphicsState();
        // The picture stays in place while the clip grows upward from lowy: a height of 77.25
        // starts it at 474, 77 pixels high.
        SetViewport(x, static_cast<int>(static_cast<float>(lowy) - percent), ImageWidth(gImageProgressbarFull), filled);
        SetAlpha(1);
        DrawImage(gImageProgressbarFull, static_cast<float>(x), static_cast<float>(y));
        PopGraphicsState();
    }
    if (percent > 30 && percent < 290 && gImageProgressbarTop)
        DrawImage(gImageProgressbarTop, static_cast<float>(x), static_cast<float>(lowy) - percent - 3);
    if (Effect) Effect->Draw(1.0f);
    return 0;
}

void ResetThermometerGlobals() { gThermometer = nullptr; }
