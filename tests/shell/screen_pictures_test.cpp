// The game's own pictures of the screen on a window of another shape than
// the display's (a full screen on a 5:4 or 16:9 desktop), on the software
// renderer and on OpenGL: F12's screenshot, the focus pause's picture and
// the exit's picture are the 800x600 picture the player sees, without the
// bars, and no grab writes past its buffer (the address checks watch).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

// A screen that covers the whole display with one colour, drawn as every
// screen is, through its widget's clip; its fill runs past the display's
// edges, which must not reach the bars.
constexpr uint32_t kFill = 0xE03020;
class TFilledScreen : public TWidget {
public:
    int Draw() override {
        SetColor(0xE0, 0x30, 0x20);
        DrawRect(-20, -20, kScreenW + 40, kScreenH + 40);
        SetColor(255, 255, 255);
        return 0;
    }
};

// The display pixels of the picture's four edges that are not the fill.
std::string EdgeMismatches(const TPixmapPtr& pic) {
    if (!pic || pic->Width() != kScreenW || pic->Height() != kScreenH) return "no 800x600 picture";
    std::string out;
    auto check = [&](int x, int y) {
        if (Rgb(pic, x, y) == kFill || out.size() > 200) return;
        char line[40];
        std::snprintf(line, sizeof line, " (%d,%d) %06x", x, y, Rgb(pic, x, y));
        out += line;
    };
    for (int x = 0; x < kScreenW; ++x) check(x, 0), check(x, kScreenH - 1);
    for (int y = 0; y < kScreenH; ++y) check(0, y), check(kScreenW - 1, y);
    return out;
}

// The window's own pixels, bars and all, as they are shown: on OpenGL read
// before the flip (the window's buffer is undefined after it), on software
// from the window's surface the stretch has just filled.
TPixmapPtr ShownWindowPixels() {
    SDL_Renderer* r = PlatformRenderer();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    auto pic = std::make_shared<TPixmap>(w, h);
    if (!DrawsThroughOpenGL()) {
        MainLoopPass();
        SDL_Surface* surface = SDL_GetWindowSurface(PlatformWindow());
        if (!surface || surface->w != w || surface->h != h) return nullptr;
        if (SDL_ConvertPixels(w, h, surface->format->format, surface->pixels, surface->pitch,
                              SDL_PIXELFORMAT_ARGB8888, pic->Row(0), pic->Pitch() * 4) != 0)
            return nullptr;
        return pic;
    }
    const uint32_t start = BeginFrame();
    SDL_RenderSetLogicalSize(r, 0, 0);
    const bool read = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pic->Row(0), pic->Pitch() * 4) == 0;
    SDL_RenderSetLogicalSize(r, kScreenW, kScreenH);
    FinishFrame(start);
    return read ? pic : nullptr;
}

// Where the window's middle row and column are lit, against the box the
// display's shape fits in the window (the largest of its shape, its sides
// rounded down to whole pixels, centred).
std::string ShownBoxMismatches(const TPixmapPtr& window) {
    if (!window) return "no window pixels";
    const int w = window->Width(), h = window->Height();
    const float scale = std::min(static_cast<float>(w) / kScreenW, static_cast<float>(h) / kScreenH);
    const int bw = std::min(w, static_cast<int>(kScreenW * scale)), bh = std::min(h, static_cast<int>(kScreenH * scale));
    const int bx = (w - bw) / 2, by = (h - bh) / 2;
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int x = 0; x < w; ++x)
        if (Rgb(window, x, by + bh / 2) == kFill) x0 = std::min(x0, x), x1 = x;
    for (int y = 0; y < h; ++y)
        if (Rgb(window, bx + bw / 2, y) == kFill) y0 = std::min(y0, y), y1 = y;
    char line[120];
    std::snprintf(line, sizeof line, "lit %d..%d x %d..%d, box %d..%d x %d..%d", x0, x1, y0, y1, bx, bx + bw - 1, by,
                  by + bh - 1);
    return x0 == bx && x1 == bx + bw - 1 && y0 == by && y1 == by + bh - 1 ? "" : line;
}

// The picture reaches the last pixel row and column of its box, on the
// screen, in F12's picture and in the pause's, at full-screen sizes whose
// scale is no whole number and on windows of other shapes.
void FillTheBoxOnEveryShape(bool opengl) {
    constexpr TShape kSizes[] = {{1920, 1080}, {1366, 768}, {333, 1001}, {1919, 1079}};
    for (const TShape& s : kSizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        TFakeClockScope clock;
        ASSERT_TRUE(ResetFramework());
        if (opengl) UseOffscreenOpenGL();
        if (!OpenStretchedTestScreen(s.w, s.h) || DrawsThroughOpenGL() != opengl)
            GTEST_SKIP() << (opengl ? "no OpenGL display here" : "no display");
        InstallLoopHooks();
        auto screen = std::make_shared<TFilledScreen>();
        screen->Resize(0, 0, kScreenW, kScreenH);
        gWidgetManager->AddWidget(screen);
        MainLoopPass();
        EXPECT_EQ(ShownBoxMismatches(ShownWindowPixels()), "") << "on the screen";

        TTempDir folder;
        ChangeDir(folder.Path());
        InjectKeyPress(KEY_F12);
        MainLoopPass();
        EXPECT_EQ(EdgeMismatches(LoadPixmap(folder.File("Screenshots/0.bmp"))), "") << "F12";
        InjectFocus(false);
        MainLoopPass();
        ASSERT_EQ(gAltScreen, 1);
        const TPixmapPtr paused = gPauseScreenCopy ? LockImage(gPauseScreenCopy, 0) : nullptr;
        EXPECT_EQ(EdgeMismatches(paused), "") << "the pause's picture";
        if (paused) UnlockImage(gPauseScreenCopy, 0);
        InjectFocus(true);
        MainLoopPass();
    }
}

TEST(ScreenPictures, SoftwareRendererFillsTheBoxToItsLastPixel) { FillTheBoxOnEveryShape(false); }

TEST(ScreenPictures, OpenGLFillsTheBoxToItsLastPixel) { FillTheBoxOnEveryShape(true); }

TEST(ScreenPictures, SoftwareRendererTakesThePlayersPictureOnWindowsOfOtherShapes) {
    TakeEveryPictureOnEveryShape(false);
}

TEST(ScreenPictures, OpenGLTakesThePlayersPictureOnWindowsOfOtherShapes) { TakeEveryPictureOnEveryShape(true); }

}  // namespace
