// The game's own pictures of the screen on a window of another shape than
// the display's (a full screen on a 5:4 or 16:9 desktop), on the software
// renderer and on OpenGL: F12's screenshot, the focus pause's picture and
// the exit's picture are the 800x600 picture the player sees, without the
// bars, and no grab writes past its buffer (the address checks watch).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/core/main_loop.h"
#include "framework/core/screen_size.h"
#include "framework/widgets/widget_manager.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "platform/input.h"
#include "shell/app/startup.h"
#include "driver/scripted_driver.h"
#include "support/stretched_screen.h"
#include "support/test_env.h"

namespace {

constexpr uint32_t kBackground = 0x1E2832;

// The screen the player looks at: the blocks over the background, their
// colours scaled by `shade`.
class TPatternScreen : public TWidget {
public:
    float shade = 1.0f;
    int Draw() override {
        DrawGrabPattern(shade);
        return 0;
    }
};

struct TShape {
    int w, h;
};
constexpr TShape kShapes[] = {{1280, 1024}, {1920, 1080}};

// The game's frame hooks over the pattern on a window of the shape, drawn
// through OpenGL or the software renderer. False when that cannot be had.
bool OpenPatternScreen(const TShape& s, bool opengl, std::shared_ptr<TPatternScreen>& screen) {
    if (!ResetFramework()) return false;
    if (opengl) UseOffscreenOpenGL();
    if (!OpenStretchedTestScreen(s.w, s.h, 30, 40, 50) || DrawsThroughOpenGL() != opengl) return false;
    InstallLoopHooks();
    screen = std::make_shared<TPatternScreen>();
    screen->Resize(0, 0, kScreenW, kScreenH);
    gWidgetManager->AddWidget(screen);
    MainLoopPass();
    return true;
}

std::string PictureMismatches(const TImagePtr& image, float shade) {
    if (!image) return "no picture";
    const TPixmapPtr pixels = LockImage(image, 0);
    std::string wrong = GrabPatternMismatches(pixels, kBackground, shade);
    UnlockImage(image, 0);
    return wrong;
}

// The child's part: a close request at the pattern. The exit's first veil
// frame (alpha 0.04) must show the pattern where it was drawn; the game
// then ends through its own exit sequence.
[[noreturn]] void CloseAtThePattern() {
    gLoopFrameObserver = [first = true](const char* loop) mutable {
        if (std::string(loop) != "exit" || !first) return;
        first = false;
        if (!GrabPatternMismatches(GrabScreen(), kBackground, 1.0f, 12).empty()) std::_Exit(4);
    };
    InjectQuit();
    MainLoopPass();
    std::_Exit(3);
}

void TakeEveryPictureOnEveryShape(bool opengl) {
    // The close first: the child of a death test runs the test again up to
    // it. (A fork would take the OpenGL context without the rasteriser's
    // threads, so OpenGL's child is started afresh.) One shape for each
    // renderer: bars above and below on OpenGL, beside on software.
    GTEST_FLAG_SET(death_test_style, opengl ? "threadsafe" : "fast");
    {
        const TShape& s = kShapes[opengl ? 0 : 1];
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " close");
        TFakeClockScope clock;
        std::shared_ptr<TPatternScreen> screen;
        if (!OpenPatternScreen(s, opengl, screen)) GTEST_SKIP() << (opengl ? "no OpenGL display here" : "no display");
        StopGameThreads();
        EXPECT_EXIT(CloseAtThePattern(), ::testing::ExitedWithCode(0), "");
    }
    for (const TShape& s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        TFakeClockScope clock;
        std::shared_ptr<TPatternScreen> screen;
        ASSERT_TRUE(OpenPatternScreen(s, opengl, screen));
        TTempDir folder;
        ChangeDir(folder.Path());

        // F12 in a frame.
        InjectKeyPress(KEY_F12);
        MainLoopPass();
        EXPECT_EQ(GrabPatternMismatches(LoadPixmap(folder.File("Screenshots/0.bmp")), kBackground), "");

        // The focus goes and comes back: the picture without the veil is the
        // frame the player saw.
        InjectFocus(false);
        MainLoopPass();
        ASSERT_EQ(gAltScreen, 1);
        EXPECT_EQ(PictureMismatches(gPauseScreenCopy, 1.0f), "");
        EXPECT_NE(PictureMismatches(gAltScreenImage, 1.0f), "") << "the frozen picture is veiled";
        InjectFocus(true);
        MainLoopPass();
        ASSERT_EQ(gAltScreen, 0);

        // A second pause takes the screen as it is then, not the first
        // pause's frozen picture.
        screen->shade = 0.5f;
        MainLoopPass();
        InjectFocus(false);
        MainLoopPass();
        EXPECT_EQ(PictureMismatches(gPauseScreenCopy, 0.5f), "");
        InjectFocus(true);
        MainLoopPass();
    }
}

TEST(ScreenPictures, SoftwareRendererTakesThePlayersPictureOnWindowsOfOtherShapes) {
    TakeEveryPictureOnEveryShape(false);
}

TEST(ScreenPictures, OpenGLTakesThePlayersPictureOnWindowsOfOtherShapes) { TakeEveryPictureOnEveryShape(true); }

}  // namespace
