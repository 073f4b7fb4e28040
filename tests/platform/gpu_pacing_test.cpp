// Frames shown on OpenGL: each Flip waits for the frame before it, through
// a fence of the renderer's own context. A display closed and opened again
// has a new context, and the fence of the old one must not be waited on.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/graphics.h"
#include "support/test_screen.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Mesa's drivers keep what they allocate for the life of the process: not
// leaks of ours, so the leak checker looks away while OpenGL runs.
struct TDriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    TDriverAllocations() { __lsan_disable(); }
    ~TDriverAllocations() { __lsan_enable(); }
#endif
};

TEST(GpuPacing, FramesOnOpenGLShowRightAcrossADisplayOpenedAgain) {
    [[maybe_unused]] const TDriverAllocations driver;
    // Mesa's rasteriser through EGL needs no X server.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("SDL_RENDER_DRIVER");
    SetGraphicsDriver("ogl");
    for (int round = 0; round < 2; ++round) {
        if (!OpenTestScreen()) GTEST_SKIP() << "no OpenGL display";
        SDL_RendererInfo info;
        SDL_Renderer* renderer = SDL_GetRenderer(SDL_GL_GetCurrentWindow());
        if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != "opengl")
            GTEST_SKIP() << "the offscreen display has no OpenGL renderer";
        TImagePtr img = SolidImage(20, 10, round == 0 ? 0xFF2040C0u : 0xFFC04020u);
        for (int frame = 0; frame < 20; ++frame) {
            Cls();
            DrawImage(img, 5.0f * frame, 100);
            if (frame < 19) Flip(0);
        }
        TPixmapPtr shot = GrabScreen();
        ASSERT_TRUE(shot);
        EXPECT_EQ(Rgb(shot, 96, 105), round == 0 ? 0x2040C0u : 0xC04020u) << round;
        EXPECT_EQ(Rgb(shot, 94, 105), 0u) << round;
        Flip(0);
        CloseGraphics();
    }
}

}  // namespace
