// Frames shown on OpenGL: each Flip waits for the frame before it, through
// a fence of the renderer's own context. A display closed and opened again
// has a new context, and the fence of the old one must not be waited on.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "support/stretched_screen.h"

namespace {

TEST(GpuPacing, FramesOnOpenGLShowRightAcrossADisplayOpenedAgain) {
    UseOffscreenOpenGL();
    for (int round = 0; round < 2; ++round) {
        if (!OpenTestScreen()) GTEST_SKIP() << "no OpenGL display";
        if (!DrawsThroughOpenGL()) GTEST_SKIP() << "the offscreen display has no OpenGL renderer";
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
