// The drawing layer's own mixing of tinted and faded pictures into the
// screen, in each processor lane: the pixels the renderer's blending code
// gives, onto the window and onto a canvas that keeps alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/pixmap.h"
#include "platform/sdl_internal.h"
#include "support/pixel_lanes.h"
#include "support/test_screen.h"

namespace {

// Tiles of 37 x 29 pixels (runs that end between steps of every lane) over
// a busy, partly clear field: the drawing layer's own mix, or the
// renderer's copies of the same tiles.
void DrawTiles(const TImagePtr& field, const TImagePtr& tile, int blend, int r, int g, int b, float alpha,
               bool ours) {
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetBlend(ALPHABLEND);
    DrawImage(field, 0, 0);
    SetColor(r, g, b);
    SetAlpha(alpha);
    SetBlend(blend);
    if (ours) {
        TileImage(tile, 3.4f, -5.7f);
        return;
    }
    SDL_Texture* tex = PrepareFrameTexture(tile, 0);
    ASSERT_NE(tex, nullptr);
    // The grid through (3.4, -5.7) from the last tile at or before the
    // screen's corner, as the drawing layer lays it.
    for (float y = -5.7f; y < 600; y += 29)
        for (float x = 3.4f - 37; x < 800; x += 37) {
            const SDL_FRect dst{x, y, 37, 29};
            SDL_RenderCopyF(PlatformRenderer(), tex, nullptr, &dst);
        }
}

// The screen after drawing, onto the window itself or into a canvas (which
// keeps alpha) then shown over the cleared window.
TPixmapPtr Shot(const TImagePtr& field, const TImagePtr& tile, int blend, int r, int g, int b, float alpha, bool ours,
                bool canvas, int& mixes) {
    Cls();
    TImagePtr into = canvas ? CreateCanvas(800, 600) : nullptr;
    if (canvas && !BeginCanvas(into)) return nullptr;
    TakeDrawCounters();
    DrawTiles(field, tile, blend, r, g, b, alpha, ours);
    mixes = TakeDrawCounters().screenMixes;
    if (canvas) {
        EndCanvas();
        SetColor(255, 255, 255);
        SetAlpha(1);
        SetBlend(ALPHABLEND);
        DrawImage(into, 0, 0);
    }
    return GrabScreen();
}

TEST(PixelMixTest, EachLaneMixesAsTheRenderersBlending) {
    if (!OpenTestScreen(20, 30, 70)) GTEST_SKIP() << "no display";
    if (!DrawsOnWholePixels()) GTEST_SKIP() << "not the software renderer";
    const TImagePtr field = NoiseImage(800, 600, 3), tile = NoiseImage(37, 29, 17);
    const struct {
        int blend, r, g, b;
        float alpha;
    } cases[] = {
        {ALPHABLEND, 200, 150, 100, 1.0f},
        {ALPHABLEND, 255, 255, 255, 0.45f},
        {LIGHTBLEND, 120, 255, 60, 0.8f},
    };
    for (bool canvas : {false, true})
        for (const auto& c : cases) {
            int rendererMixes = 0;
            const TPixmapPtr theirs = Shot(field, tile, c.blend, c.r, c.g, c.b, c.alpha, false, canvas, rendererMixes);
            ASSERT_TRUE(theirs);
            for (TPixelLane lane : PixelLanesHere()) {
                SCOPED_TRACE(testing::Message() << PixelLaneName(lane) << (canvas ? " into a canvas" : " onto the window")
                                                << " blend " << c.blend << " alpha " << c.alpha);
                const TPixelLane before = UsePixelLane(lane);
                int mixes = 0;
                const TPixmapPtr ours = Shot(field, tile, c.blend, c.r, c.g, c.b, c.alpha, true, canvas, mixes);
                UsePixelLane(before);
                ASSERT_TRUE(ours);
                EXPECT_GT(mixes, 0) << "the drawing layer mixed the tiles itself";
                int differing = 0;
                for (int y = 0; y < 600; ++y)
                    for (int x = 0; x < 800; ++x) differing += ours->ReadPixel(x, y) != theirs->ReadPixel(x, y);
                EXPECT_EQ(differing, 0);
            }
        }
}

}  // namespace
