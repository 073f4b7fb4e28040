// Steps for tests that drive real frames: input is queued through the
// platform's event queue, then frames of the main loop run on it.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/main_loop.h"
#include "platform/event_inject.h"
#include "platform/graphics.h"
#include "support/test_env.h"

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

// Passes of the main loop as the game runs them, for tests without a
// fixture; `draw` false skips the drawing.
inline void LoopFrames(int n, bool draw = true) {
    for (int i = 0; i < n; ++i) {
        RunLoopHooks();
        FinishFrame(BeginFrame(draw), draw);
    }
}

// One drawn pass whose finished picture is saved under the artefacts as
// `name`; false when it could not be saved.
inline bool SaveLoopFrame(const std::string& name) {
    RunLoopHooks();
    const uint32_t start = BeginFrame(true);
    const bool saved = SaveScreenPNG(ArtefactPath(name));
    FinishFrame(start, true);
    return saved;
}

// A hand's move of the mouse by (dx, dy) screen pixels: the report is where
// the system pointer stands for made-up input plus the movement.
inline void MoveMouseBy(int dx, int dy = 0) {
    int x = 0, y = 0;
    InjectedPointerPlace(x, y);
    InjectMouseMove(x + dx, y + dy);
}

// A press or release of button b where the mouse stands.
inline void MouseButtonHere(int b, bool down) {
    int x = 0, y = 0;
    InjectedPointerPlace(x, y);
    InjectMouseButton(b, down, x, y);
}

// A left click at a screen point, as a hand gives it: the pointer moved
// there, then a press and a release, with undrawn loop passes between.
inline void ClickScreenAt(int x, int y) {
    InjectMouseMove(x, y);
    LoopFrames(2, false);
    InjectMouseButton(1, true, x, y);
    LoopFrames(1, false);
    InjectMouseButton(1, false, x, y);
    LoopFrames(2, false);
}
