/*
 * GetFPS counts its own calls per window, while Update derives dt from the separate FPS sample,
 * which GetFPS leaves alone.
 */
#include "framework/core/fps.h"

#include "framework/core/main_loop.h"
#include "platform/clock.h"

TFPSCounter::TFPSCounter() : FPS_time(static_cast<int>(CurrentMillis())) {}

int TFPSCounter::GetFPS() {
    const int now = static_cast<int>(CurrentMillis());
    // Unsigned subtraction keeps the difference right when the int clock wraps.
    if (static_cast<int>(static_cast<unsigned>(now) - static_cast<unsigned>(FPS_time)) > 1000) {
        averageFPS = FPS_counter;
        FPS_counter = 0;
        FPS_time = now;
    }
    ++FPS_counter;
    return 0;
}

int TFrameSync::Update() {
    const int fps = gFPSCounter ? gFPSCounter->FPS : 0;
    dt = fps != 0 ? TargetFPS / static_cast<float>(fps) : 1.0f;
    return 0;
}
