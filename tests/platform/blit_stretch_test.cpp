// A picture stretched upright on the software renderer, far past the
// screen's edges or within them: the drawing layer stretches only the part
// that shows, and the screen gets exactly the pixels the renderer's own copy
// (through its temporary pictures of the whole box) gives it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/pixmap.h"
#include "platform/sdl_internal.h"
#include "support/test_screen.h"

namespace {

// Noise in all four channels, so every weight, tint and alpha shows.
TImagePtr NoiseImage(int w, int h, uint32_t seed) {
    TImagePtr img = CreateImage(w, h, 1, FILTEREDIMAGE);
    TPixmapPtr px = LockImage(img, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            px->WritePixel(x, y, seed ^ (seed >> 13));
        }
    UnlockImage(img, 0);
    return img;
}

// A busy screen under the picture, so every blend shows.
void Backdrop() {
    SetViewport(0, 0, 800, 600);
    SetScale(1, 1);
    SetAlpha(1);
    SetBlend(ALPHABLEND);
    Cls();
    SetColor(90, 160, 40);
    DrawRect(0, 0, 400, 600);
    SetColor(255, 255, 255);
}

struct TCase {
    float scale, x, y;
    int r, g, b;
    float alpha;
    int blend;
    int vx, vy, vw, vh;  // the clip rectangle
};

TEST(BlitStretchTest, ThePartShownMatchesTheRenderersWholeStretch) {
    if (!OpenTestScreen(20, 30, 70)) GTEST_SKIP() << "no display";
    if (!DrawsOnWholePixels()) GTEST_SKIP() << "not the software renderer";
    const TImagePtr img = NoiseImage(300, 200, 7);
    const TCase cases[] = {
        {4.0f, -137.6f, -95.3f, 255, 255, 255, 1.0f, ALPHABLEND, 0, 0, 800, 600},
        {3.37f, -401.2f, -12.9f, 200, 150, 100, 1.0f, ALPHABLEND, 0, 0, 800, 600},
        {5.11f, -900.0f, -300.5f, 255, 255, 255, 0.4f, ALPHABLEND, 0, 0, 800, 600},
        {2.9f, 10.3f, 5.7f, 120, 255, 60, 1.0f, LIGHTBLEND, 0, 0, 800, 600},
        {3.0f, -50.0f, -60.0f, 255, 255, 255, 1.0f, ALPHABLEND, 0, 180, 800, 240},  // a band of the screen
        {6.0f, -1200.0f, -700.0f, 255, 255, 255, 1.0f, SOLIDBLEND, 0, 0, 800, 600},
        // Boxes smaller than the screen, past an edge or wholly on it.
        {1.37f, 640.3f, -80.6f, 255, 255, 255, 1.0f, ALPHABLEND, 0, 0, 800, 600},
        {0.71f, 210.8f, 130.2f, 180, 220, 140, 0.6f, ALPHABLEND, 0, 0, 800, 600},
        {1.9f, 100.5f, 120.5f, 255, 255, 255, 1.0f, LIGHTBLEND, 150, 200, 500, 120},
        {0.5f, 300.0f, 300.0f, 200, 100, 50, 0.5f, SOLIDBLEND, 0, 0, 800, 600},
        {0.3f, 20.0f, 20.0f, 255, 255, 255, 1.0f, ALPHABLEND, 0, 0, 800, 600},  // too small: the renderer's
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " at " << c.x << ", " << c.y << " blend " << c.blend);
        auto prepare = [&] {
            Backdrop();
            SetViewport(c.vx, c.vy, c.vw, c.vh);
            SetScale(c.scale, c.scale);
            SetColor(c.r, c.g, c.b);
            SetAlpha(c.alpha);
            SetBlend(c.blend);
        };
        prepare();
        DrawImage(img, c.x, c.y);
        const TPixmapPtr ours = GrabScreen();
        // The renderer's own copy of the same box, as the drawing layer asks
        // for it.
        prepare();
        ASSERT_TRUE(DrawingPossible());
        SDL_Texture* tex = PrepareFrameTexture(img, 0);
        ASSERT_NE(tex, nullptr);
        const SDL_Rect src{0, 0, 300, 200};
        const SDL_FRect dst{c.x, c.y, 300 * c.scale, 200 * c.scale};
        SDL_RenderCopyExF(PlatformRenderer(), tex, &src, &dst, 0, nullptr, SDL_FLIP_NONE);
        const TPixmapPtr theirs = GrabScreen();
        ASSERT_TRUE(ours && theirs);
        int differing = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) differing += ours->ReadPixel(x, y) != theirs->ReadPixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
