// The screen grab on a window of another shape than the display's (a full
// screen on a 5:4 or 16:9 desktop): the picture comes back at the display's
// own size, without the bars beside it, every block where it was drawn; and
// the grab reads no more pixels than it has room for (the address checks
// watch it in the checked build).
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/graphics.h"
#include "support/stretched_screen.h"
#include "support/test_env.h"

namespace {

struct TShape {
    int w, h;
};
// Bars above and below, bars beside, none (a larger and a smaller window of
// the display's own shape).
constexpr TShape kShapes[] = {{1280, 1024}, {1920, 1080}, {1024, 768}, {640, 480}};
constexpr uint32_t kBackground = 0x1E2832;

// Grabs the pattern on each shape of window with the renderer in use and
// keeps each picture under the artefacts as `renderer`_WxH.png.
void GrabPatternOnEveryShape(const std::string& renderer) {
    CreateDir(ArtefactPath("screen_grab"), true);
    for (const TShape& s : kShapes) {
        const std::string name = renderer + "_" + std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(name);
        ASSERT_TRUE(OpenStretchedTestScreen(s.w, s.h, 30, 40, 50));
        int ww = 0, wh = 0;
        SDL_GetWindowSize(PlatformWindow(), &ww, &wh);
        ASSERT_EQ(ww, s.w);
        ASSERT_EQ(wh, s.h);
        DrawGrabPattern();
        const TPixmapPtr shot = GrabScreen();
        ASSERT_TRUE(shot);
        EXPECT_EQ(GrabPatternMismatches(shot, kBackground), "");
        SavePixmapPNG(shot, ArtefactPath("screen_grab/" + name + ".png"));
        Flip();
    }
}

TEST(ScreenGrab, SoftwareRendererGrabsTheDisplaysPictureOnEveryShapeOfWindow) {
    GrabPatternOnEveryShape("software");
    EXPECT_FALSE(DrawsThroughOpenGL());
}

TEST(ScreenGrab, OpenGLGrabsTheDisplaysPictureOnEveryShapeOfWindow) {
    UseOffscreenOpenGL();
    if (!Graphics(800, 600, 0, 60) || !DrawsThroughOpenGL()) GTEST_SKIP() << "no OpenGL display here";
    GrabPatternOnEveryShape("opengl");
    EXPECT_TRUE(DrawsThroughOpenGL());
}

}  // namespace
