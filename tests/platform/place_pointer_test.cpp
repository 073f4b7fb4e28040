// A device that reports where the pointer is (a tablet, a virtual machine's
// or a remote desktop's pointer) while the game's pointer is hidden and put
// back at the middle every frame, as over the claw: the game's pointer moves
// by the device's own travel wherever the device is, on windows of every
// shape (a full screen on a 16:9 or 5:4 desktop, a window of the game's own
// size), in both renderers.
#include <gtest/gtest.h>

#include <string>

#include "platform/input.h"
#include "support/device_events.h"
#include "support/stretched_screen.h"

namespace {

struct TWindowShape {
    int w, h;
};
constexpr TWindowShape kWindowShapes[] = {{800, 600}, {1920, 1080}, {1280, 1024}};

// The window pixel under the screen point (x, 300).
int WindowXAt(int x) {
    int wx = 0, wy = 0;
    PlatformLogicalToWindow(static_cast<float>(x), 300, &wx, &wy);
    return wx;
}

// The device put down at the screen point `from`, then drawn to `to` along
// the middle row, 5 window pixels a report and a report a frame; after each
// frame the game puts its pointer back at the middle. The game's pointer's
// travel in all.
int Stroke(int from, int to) {
    int wy = 0, unused = 0;
    PlatformLogicalToWindow(400, 300, &unused, &wy);
    const auto frame = [](int wx, int wy) {
        PushPointerAt(wx, wy, 0, 0);
        PollSystem();
        const int moved = MouseX() - 400;
        MoveMouse(400, 300);
        return moved;
    };
    const int a = WindowXAt(from), b = WindowXAt(to), step = a < b ? 5 : -5;
    frame(a, wy);
    int moved = 0;
    for (int wx = a + step; (step > 0 ? wx < b : wx > b); wx += step) moved += frame(wx, wy);
    return moved + frame(b, wy);
}

// Strokes of 200 screen pixels across the middle, on the right of it and on
// the left, each way, on every shape of window.
void StrokesOnEveryShape() {
    const struct {
        int from, to;
    } strokes[] = {{300, 500}, {500, 300}, {590, 410}, {210, 390}, {100, 300}, {700, 500}};
    for (const TWindowShape& s : kWindowShapes) {
        ASSERT_TRUE(OpenStretchedTestScreen(s.w, s.h));
        HideMouse();
        MoveMouse(400, 300);
        for (const auto& stroke : strokes) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + ": from " + std::to_string(stroke.from) +
                         " to " + std::to_string(stroke.to));
            // A pixel of the screen is less than a pixel of the window.
            EXPECT_NEAR(Stroke(stroke.from, stroke.to), stroke.to - stroke.from, 1);
        }
        ShowMouse();
        CloseGraphics();
    }
}

TEST(PlacePointer, SteersByItsOwnTravelAnywhereOnTheSoftwareRenderer) {
    StrokesOnEveryShape();
    EXPECT_FALSE(DrawsThroughOpenGL());
}

TEST(PlacePointer, SteersByItsOwnTravelAnywhereOnOpenGL) {
    UseOffscreenOpenGL();
    if (!Graphics(800, 600, 0, 60) || !DrawsThroughOpenGL()) GTEST_SKIP() << "no OpenGL display here";
    StrokesOnEveryShape();
}

}  // namespace
