// A kept stretched copy of a soft shape, drawn upright, is copied band by
// band across only the columns it draws; the screen gets exactly the pixels
// a copy of the whole kept picture gives, tinted, faded and added alike.
// Tinted or faded, the drawing layer mixes the bands in itself, a copy
// wider than 256 by 256 too (a wide flash, hundreds at once when a pile of
// boxes is cleared).
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/pixmap.h"
#include "platform/sdl_internal.h"
#include "support/test_screen.h"

namespace {

// A soft round blot, clear at the corners and past its rim.
TImagePtr Blot(int w, int h) {
    TImagePtr img = CreateImage(w, h, 1, FILTEREDIMAGE);
    TPixmapPtr px = LockImage(img, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x - w * 0.5f) / (w * 0.4f), dy = (y - h * 0.5f) / (h * 0.4f);
            const float d = std::min(1.0f, dx * dx + dy * dy);
            const uint32_t a = static_cast<uint32_t>(255 * (1 - d));
            px->WritePixel(x, y, a << 24 | (x * 255 / w) << 16 | (y * 255 / h) << 8 | 0x60);
        }
    UnlockImage(img, 0);
    return img;
}

void Stripes() {
    SetViewport(0, 0, 800, 600);
    SetScale(1, 1);
    SetAlpha(1);
    SetBlend(ALPHABLEND);
    Cls();
    for (int i = 0; i < 8; ++i) {
        SetColor(40 * i, 255 - 30 * i, 90);
        DrawRect(0, 75.0f * i, 800, 40);
    }
}

TEST(BlitBandsTest, BandsGiveTheWholeCopysPixels) {
    if (!OpenTestScreen()) GTEST_SKIP() << "no display";
    if (!DrawsOnWholePixels()) GTEST_SKIP() << "not the software renderer";
    const struct {
        float scale, x, y, alpha;
        int blend, r, g, b;
        bool clip;
    } cases[] = {
        {1.37f, 211.7f, 143.2f, 1, ALPHABLEND, 255, 255, 255, false},
        {0.81f, -20.4f, 530.6f, 0.2f, ALPHABLEND, 100, 100, 140, false},
        {1.6f, 700.3f, 10.9f, 0.7f, LIGHTBLEND, 200, 150, 255, false},
        {1.25f, 230.6f, 130.3f, 1, ALPHABLEND, 255, 255, 255, true},
        {3.0f, 40.3f, 60.6f, 0.4f, LIGHTBLEND, 255, 240, 200, false},  // 360 x 240
    };
    const TImagePtr blot = Blot(120, 80);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " at " << c.x << ", " << c.y << " blend " << c.blend);
        auto state = [&] {
            SetViewport(c.clip ? 250 : 0, c.clip ? 150 : 0, c.clip ? 60 : 800, c.clip ? 40 : 600);
            SetScale(c.scale, c.scale);
            SetColor(c.r, c.g, c.b);
            SetAlpha(c.alpha);
            SetBlend(c.blend);
        };
        TPixmapPtr ours;
        int mixes = 0;
        for (int frame = 0; frame < 3; ++frame) {  // the copy is kept from the second
            Stripes();
            state();
            TakeDrawCounters();
            DrawImage(blot, c.x, c.y);
            mixes = TakeDrawCounters().screenMixes;
            if (frame == 2) ours = GrabScreen();
            Flip();
        }
        const bool tinted = c.alpha < 1 || c.r != 255 || c.g != 255 || c.b != 255;
        EXPECT_EQ(mixes > 0, tinted) << "mixed in by the drawing layer where tinted or faded";
        // The whole kept copy over the same box.
        Stripes();
        state();
        ASSERT_TRUE(DrawingPossible());
        ASSERT_NE(PrepareFrameTexture(blot, 0), nullptr);
        const int w = static_cast<int>(120 * c.scale), h = static_cast<int>(80 * c.scale);
        SDL_Texture* kept = ScaledFrameTexture(blot, 0, SDL_Rect{0, 0, 120, 80}, w, h);
        ASSERT_NE(kept, nullptr);
        const SDL_FRect dst{c.x, c.y, 120 * c.scale, 80 * c.scale};
        const SDL_Rect whole{0, 0, w, h};
        SDL_RenderCopyF(PlatformRenderer(), kept, &whole, &dst);
        const TPixmapPtr theirs = GrabScreen();
        ASSERT_TRUE(ours && theirs);
        int differing = 0, drawn = 0;
        Stripes();
        const TPixmapPtr bare = GrabScreen();
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                differing += ours->ReadPixel(x, y) != theirs->ReadPixel(x, y);
                drawn += ours->ReadPixel(x, y) != bare->ReadPixel(x, y);
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(drawn, 0);
    }
}

}  // namespace
