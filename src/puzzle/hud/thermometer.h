// The fill gauge on the right panel: rises with the creatures released in the
// level, with a bubble emitter at its foot whose bubbles rise higher as the
// gauge fills.
#pragma once

#include <memory>

#include "framework/effects/particles.h"

class TThermometer {
public:
    virtual ~TThermometer() = default;

    float TargetValue = 0;  // creatures released so far
    float CurValue = 0;     // shown value, easing toward TargetValue
    float percent = 0;      // filled height in pixels, 0..309 (not a percentage)
    int x = 668;            // left edge of the gauge
    int y = 247;            // top of the gauge picture
    int lowy = 552;         // bottom of the fill
    TEmitterPtr Effect;     // bubbles at the foot; paused while nothing is released

    virtual int Update(float dt);
    virtual int Draw();
};
using TThermometerPtr = std::shared_ptr<TThermometer>;

extern TThermometerPtr gThermometer;
// No gauge; the start-up makes it again.
void ResetThermometerGlobals();

// Filled height in pixels for `released` of `toRelease` creatures: full once
// anything is released when nothing needs to be.
float ThermometerPercent(float released, float toRelease);
