/*
 * Advances a blink by one step per call, working only on the caller's variables and the game
 * clock.
 */
#include "framework/effects/blink_cycle.h"

#include "framework/core/main_loop.h"

TBlinkEdge StepBlink(int& phase, float& alpha, int& upd_time, float peak, float speed, int hold, float dt) {
    switch (phase) {
    case kBlinkRising:
        alpha += speed * dt;
        // Overshoot is cut back to the peak; landing exactly on it keeps the phase rising for
        // another call.
        if (alpha > peak) {
            alpha = peak;
            phase = kBlinkHeldBright;
            upd_time = gTime;
            return TBlinkEdge::Peak;
        }
        break;
    case kBlinkHeldBright:
        if (gTime > upd_time + hold) {
            phase = kBlinkFalling;
            return TBlinkEdge::BrightHoldOver;
        }
        break;
    case kBlinkFalling:
        alpha -= speed * dt;
        if (alpha < 0) {
            alpha = 0;
            phase = kBlinkHeldDark;
            upd_time = gTime;
            return TBlinkEdge::Dark;
        }
        break;
    case kBlinkHeldDark:
        // Leaving the dark hold returns None, so the caller gets no edge for it.
        if (gTime > upd_time + hold) phase = kBlinkRising;
        break;
    default:
        break;
    }
    return TBlinkEdge::None;
}
