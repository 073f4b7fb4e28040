// A picture stretched upright on the software renderer, far past the
// screen's edges or within them: the drawing layer stretches only the part
// that shows, and the screen gets exactly the pixels the renderer's own copy
// (through its temporary pictures of the whole box) gives it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/pixmap.h"
#include "platform/sdl_internal.h"
#include "support/test_screen.h"

namespace {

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

// The pixels that differ between the screen our drawing gives and the one
// the renderer's own calls give, each drawn over the same prepared screen.
int Differing(const std::function<void()>& prepare, const std::function<void()>& ours,
              const std::function<void()>& theirs) {
    prepare();
    ours();
    const TPixmapPtr a = GrabScreen();
    prepare();
    if (!DrawingPossible()) return -1;
    theirs();
    const TPixmapPtr b = GrabScreen();
    if (!a || !b) return -1;
    int differing = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) differing += a->ReadPixel(x, y) != b->ReadPixel(x, y);
    return differing;
}

struct TCase {
    float scale, x, y;
    int r, g, b;
    float alpha;
    int blend;
    int vx, vy, vw, vh;  // the clip rectangle
};

// The backdrop, then the case's clip, scale, colour, alpha and blend.
void Prepare(const TCase& c) {
    Backdrop();
    SetViewport(c.vx, c.vy, c.vw, c.vh);
    SetScale(c.scale, c.scale);
    SetColor(c.r, c.g, c.b);
    SetAlpha(c.alpha);
    SetBlend(c.blend);
}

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
        EXPECT_EQ(Differing([&] { Prepare(c); }, [&] { DrawImage(img, c.x, c.y); },
                            [&] {
                                // The renderer's own copy of the same box, as
                                // the drawing layer asks for it.
                                SDL_Texture* tex = PrepareFrameTexture(img, 0);
                                ASSERT_NE(tex, nullptr);
                                const SDL_Rect src{0, 0, 300, 200};
                                const SDL_FRect dst{c.x, c.y, 300 * c.scale, 200 * c.scale};
                                SDL_RenderCopyExF(PlatformRenderer(), tex, &src, &dst, 0, nullptr, SDL_FLIP_NONE);
                            }),
                  0);
    }
}

// Tiles at their own size, tinted or faded, mixed in by the drawing layer:
// the screen the renderer's own copies of the same tiles give.
TEST(BlitStretchTest, TintedTilesMatchTheRenderersCopies) {
    if (!OpenTestScreen(20, 30, 70)) GTEST_SKIP() << "no display";
    if (!DrawsOnWholePixels()) GTEST_SKIP() << "not the software renderer";
    const TImagePtr img = NoiseImage(170, 130, 11);
    const TCase cases[] = {
        {1, -37.6f, -95.3f, 200, 150, 100, 1.0f, ALPHABLEND, 0, 0, 800, 600},
        {1, 12.2f, 7.9f, 255, 255, 255, 0.45f, ALPHABLEND, 0, 0, 800, 600},
        {1, 3.0f, -20.5f, 120, 255, 60, 0.8f, LIGHTBLEND, 0, 0, 800, 600},
        {1, -5.5f, 0.0f, 90, 90, 250, 1.0f, ALPHABLEND, 130, 170, 410, 230},  // a part of the screen
        {1, 0.0f, 0.0f, 255, 255, 255, 1.0f, ALPHABLEND, 0, 0, 800, 600},     // untinted: the renderer's
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "tiles at " << c.x << ", " << c.y << " blend " << c.blend);
        EXPECT_EQ(Differing([&] { Prepare(c); }, [&] { TileImage(img, c.x, c.y); },
                            [&] {
                                SDL_Texture* tex = PrepareFrameTexture(img, 0);
                                ASSERT_NE(tex, nullptr);
                                // The tile grid through (x, y), from the last tile
                                // at or before the viewport's corner, as the
                                // drawing layer lays it.
                                const float startX = c.x - std::ceil((c.x - c.vx) / 170.0f) * 170.0f;
                                const float startY = c.y - std::ceil((c.y - c.vy) / 130.0f) * 130.0f;
                                for (float ty = startY; ty < c.vy + c.vh; ty += 130)
                                    for (float tx = startX; tx < c.vx + c.vw; tx += 170) {
                                        const SDL_FRect dst{tx, ty, 170, 130};
                                        SDL_RenderCopyF(PlatformRenderer(), tex, nullptr, &dst);
                                    }
                            }),
                  0);
    }
}

// A veil over the screen, mixed in by the drawing layer: the screen the
// renderer's own fill gives.
TEST(BlitStretchTest, AVeilMatchesTheRenderersFill) {
    if (!OpenTestScreen(20, 30, 70)) GTEST_SKIP() << "no display";
    if (!DrawsOnWholePixels()) GTEST_SKIP() << "not the software renderer";
    const TImagePtr img = NoiseImage(300, 200, 5);
    const struct {
        SDL_FRect rect;
        int r, g, b;
        float alpha;
        int vx, vy, vw, vh;
    } cases[] = {
        {{0, 0, 800, 600}, 0, 0, 0, 0.5f, 0, 0, 800, 600},
        {{-40.7f, 33.2f, 900.9f, 420.6f}, 200, 30, 90, 0.21f, 0, 0, 800, 600},
        {{100.5f, 100.5f, 500.2f, 300.9f}, 255, 255, 255, 0.93f, 150, 80, 400, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "veil at " << c.rect.x << ", " << c.rect.y);
        auto prepare = [&] {
            Backdrop();
            SetBlend(ALPHABLEND);
            DrawImage(img, 60, 50);  // clear, faint and solid pixels under the veil
            SetViewport(c.vx, c.vy, c.vw, c.vh);
            SetColor(c.r, c.g, c.b);
            SetAlpha(c.alpha);
        };
        EXPECT_EQ(Differing(prepare, [&] { DrawRect(c.rect.x, c.rect.y, c.rect.w, c.rect.h); },
                            [&] {
                                const SDL_Color colour = DrawColor();
                                SDL_SetRenderDrawColor(PlatformRenderer(), colour.r, colour.g, colour.b, colour.a);
                                SDL_SetRenderDrawBlendMode(PlatformRenderer(), SDL_BLENDMODE_BLEND);
                                SDL_RenderFillRectF(PlatformRenderer(), &c.rect);
                            }),
                  0);
    }
}

}  // namespace
