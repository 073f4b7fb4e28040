// Steps for fixtures that drive real frames: input is queued through the
// platform's event queue, then frames of the main loop run on it.
#pragma once

#include <cstdint>

#include "framework/core/main_loop.h"
#include "platform/event_inject.h"
#include "platform/graphics.h"

class TFrameSteps {
protected:
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) RunFrame();
    }
    void Move(int x, int y) {
        InjectMouseMove(x, y);
        Frame();
    }
    void Button(int b, bool down, int x, int y) {
        InjectMouseButton(b, down, x, y);
        Frame();
    }
    // The finished picture of one frame, read before the flip.
    TPixmapPtr FramePicture() {
        uint32_t start = BeginFrame();
        TPixmapPtr pic = GrabScreen();
        FinishFrame(start);
        return pic;
    }
};
