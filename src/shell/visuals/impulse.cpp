/*
 * Provides two decaying swings that live in the visuals list: an impulse whose strength others
 * read, and a shake that writes the global widget offsets. Both advance a phase and die once it
 * passes pi.
 */
#include "shell/visuals/impulse.h"

#include <cmath>

#include "framework/core/geometry.h"
#include "framework/core/helpers.h"
#include "framework/widgets/widget_manager.h"

namespace {

// The damped swing both effects share: scale * e^(-a t) * cos(180 t degrees).
float DampedSwing(float scale, float attenuation, float t) {
    // At t = 0 this is the full scale, at 0.5 zero, and at 1 a swing the other way, already damped
    // by e^-attenuation.
    return scale * std::exp(-attenuation * t) * std::cos(kPi * t);
}

}  // namespace

int TImpulse::Init(float scale, float attenuation, float speed, int started_) {
    impulse_scale = scale;
    attenuation_coef = attenuation;
    Speed = speed;
    started = started_;
    impulse_t = 0;
    return 0;
}

int TImpulse::Update(float delta) {
    if (!started) return 0;
    // Strength is taken before the phase advances, so the first update gives the full scale.
    impulse_strength = DampedSwing(impulse_scale, attenuation_coef, impulse_t);
    impulse_t += Speed * delta;
    if (impulse_t > kPi) Death = 1;
    return 0;
}

TImpulsePtr TImpulse::CreateImpulse(float scale, float attenuation, float speed, int started) {
    auto impulse = std::make_shared<TImpulse>();
    impulse->Init(scale, attenuation, speed, started);
    return AddVisual(impulse);
}

int TScreenShake::Init(int amount, float attenuation) {
    Ammount = amount;
    attenuation_coef = attenuation;
    x = RandSign();
    y = RandSign();
    return 0;
}

int TScreenShake::Update(float delta) {
    float s = DampedSwing(static_cast<float>(Ammount), attenuation_coef, impulse_t);
    // At a delta of 1 a shake lasts 21 updates, as 21 * 0.15 = 3.15 is the first value above pi.
    impulse_t += 0.15f * delta;
    // Offsets are whole pixels, so a swing below 1 px shows nothing.
    gWidgetOffsetX = static_cast<float>(static_cast<int>(x * s));
    gWidgetOffsetY = static_cast<float>(static_cast<int>(y * s));
    if (impulse_t > kPi) {
        Death = 1;
        gWidgetOffsetX = 0;
        gWidgetOffsetY = 0;
    }
    return 0;
}

TScreenShakePtr TScreenShake::CreateScreenShake(int amount, float attenuation) {
    // Shakes share one pair of offsets, so older ones are ended first; otherwise they would
    // overwrite the new one's offsets.
    for (const TVisualsPtr& v : gVisualsList)
        if (std::dynamic_pointer_cast<TScreenShake>(v)) v->Death = 1;
    gWidgetOffsetX = 0;
    gWidgetOffsetY = 0;
    auto shake = std::make_shared<TScreenShake>();
    shake->Init(amount, attenuation);
    return AddVisual(shake);
}
