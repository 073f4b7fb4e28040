// Damped oscillations: the impulse that owners read for bounces and pops, and
// the screen shake that swings the widgets' drawing offset.
#pragma once

#include <memory>

#include "shell/visuals/visuals.h"

// strength = scale * e^(-attenuation * t) * cos(180 * t degrees), t growing by
// Speed * dt per frame while started; the impulse ends once t passes pi.
// Owners keep it and read impulse_strength every frame.
class TImpulse : public TVisuals {
public:
    float impulse_strength = 0;
    float attenuation_coef = 0;
    float impulse_t = 0;
    float impulse_scale = 0;
    int started = 1;  // 0: holds still (strength unchanged) until the owner sets it
    float Speed = 0;
    int dir = 0;  // a sign the owner sets and reads; the impulse ignores it

    virtual int Init(float scale, float attenuation, float speed, int started);
    int Update(float delta) override;
    int Draw() override { return 0; }
    static std::shared_ptr<TImpulse> CreateImpulse(float scale, float attenuation, float speed, int started);
};
using TImpulsePtr = std::shared_ptr<TImpulse>;

// Shakes every widget by writing gWidgetOffsetX/Y: the full amount first,
// then a damped swing for 21 frames at dt 1, ending with the offset at 0.
class TScreenShake : public TVisuals {
public:
    int Ammount = 5;
    float impulse_t = 0;
    int x = 0, y = 0;  // direction signs, -1 or +1
    float attenuation_coef = 0;

    virtual int Init(int amount, float attenuation);
    int Update(float delta) override;
    int Draw() override { return 0; }
    // Ends every shake already listed and zeroes the offset first.
    static std::shared_ptr<TScreenShake> CreateScreenShake(int amount, float attenuation);
};
using TScreenShakePtr = std::shared_ptr<TScreenShake>;
