// The scenery kept in a canvas: frame after frame, with clouds drifting by
// fractions of a pixel, arriving and leaving behind a background with a
// window in it, the composed picture matches the scenery drawn directly
// (within two steps per channel: kept stretched clouds bake their alpha in,
// see tests/platform/graphics_canvas_test.cpp), and only what moved by a
// whole pixel is redrawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/graphics.h"
#include "platform/sdl_internal.h"
#include "puzzle/hud/backdrop.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

// w x h filtered picture whose pixel is colour(x, y).
template <class Colour>
TImagePtr Picture(int w, int h, Colour colour) {
    TImagePtr img = CreateImage(w, h, 1, FILTEREDIMAGE);
    TPixmapPtr px = LockImage(img, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px->WritePixel(x, y, colour(x, y));
    UnlockImage(img, 0);
    return img;
}


struct TCloudStub {
    TImagePtr image;
    float x, y, scale, speed;
    int from, to;  // the frames it is in the sky
};

class SceneryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OpenTestScreen(0, 0, 0)) GTEST_SKIP() << "no display";
        if (!DrawsOnWholePixels()) GTEST_SKIP() << "not the software renderer";
        sky_ = Picture(256, 600, [](int x, int y) { return 0xFF000000u | (y * 200 / 600) << 8 | (100 + x * 100 / 256); });
        // Opaque but for a clear window and a half-clear band across it.
        back_ = Picture(810, 610, [](int x, int y) {
            if (x > 150 && x < 600 && y > 60 && y < 420) return 0x00000000u;
            if (y >= 420 && y < 470) return 0x80503010u;
            return 0xFF000000u | (x & 0xFF) << 16 | 0x4020;
        });
        cloud_ = Picture(160, 80, [](int x, int y) {
            const float dx = (x - 80) / 80.0f, dy = (y - 40) / 40.0f;
            const float d = std::min(1.0f, dx * dx + dy * dy);
            return static_cast<uint32_t>(230 * (1 - d)) << 24 | 0xF0F0F8u;
        });
        clouds_ = {{cloud_, 120, 80, 1.2f, 0.13f, 0, 60},
                   {cloud_, 300, 200, 0.9f, 0.07f, 0, 25},
                   {cloud_, 380, 230, 1.45f, 0.11f, 10, 60},
                   {cloud_, 700, 380, 1.0f, 0.5f, 0, 60}};
        scenery_.Reset();
    }
    void TearDown() override {
        SetScaledCopies(true);
        scenery_.Reset();
        OpenTestScreen();
    }
    void DrawClouds(int frame) {
        for (const TCloudStub& c : clouds_) {
            if (frame < c.from || frame >= c.to) continue;
            SetScale(c.scale, c.scale);
            DrawImage(cloud_, c.x + c.speed * frame, c.y);
        }
        SetScale(1, 1);
    }
    void DrawAll(int frame) {
        TileImage(sky_, 0, 0);
        DrawClouds(frame);
        DrawImage(back_, -5, -5);
    }
    void Composed(int frame, uint64_t key = 1) {
        scenery_.Draw([&] { DrawAll(frame); }, [&] { DrawClouds(frame); }, key);
    }

    TImagePtr sky_, back_, cloud_;
    std::vector<TCloudStub> clouds_;
    TComposedScenery scenery_;
};

TEST_F(SceneryTest, ComposedFramesMatchDirectOnesAndRedrawOnlyWhatMoved) {
    int64_t redrawn = 0;
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE(frame);
        SetScaledCopies(false);  // the scenery as it was drawn before
        Cls();
        DrawAll(frame);
        TPixmapPtr direct = GrabScreen();
        SetScaledCopies(true);
        Cls();
        Composed(frame);
        TPixmapPtr composed = GrabScreen();
        Flip();
        ASSERT_TRUE(scenery_.LastComposed());
        ASSERT_LE(MaxChannelDiff(direct, composed), 2);
        if (frame == 0) continue;
        for (const TScreenBox& b : scenery_.LastRedrawn()) redrawn += static_cast<int64_t>(b.w) * b.h;
    }
    // Far less than a screen a frame: only clouds that crossed a pixel.
    EXPECT_LT(redrawn / 59, 800 * 600 / 10);
}

TEST_F(SceneryTest, StillSceneryIsNotRedrawnUntilItChangesOrIsLost) {
    clouds_ = {{cloud_, 120, 80, 1.2f, 0, 0, 60}};
    Composed(0);
    ASSERT_EQ(scenery_.LastRedrawn().size(), 1u);  // the first frame: everything
    Composed(1);
    EXPECT_TRUE(scenery_.LastRedrawn().empty());
    Composed(2, 2);  // another background or sky
    ASSERT_EQ(scenery_.LastRedrawn().size(), 1u);
    EXPECT_EQ(scenery_.LastRedrawn()[0].w, 800);
    PlatformTexturesLost();  // the renderer dropped the canvas
    Cls();
    Composed(3, 2);
    ASSERT_EQ(scenery_.LastRedrawn().size(), 1u);
    EXPECT_EQ(scenery_.LastRedrawn()[0].h, 600);
    SetScaledCopies(false);
    TPixmapPtr composed = GrabScreen();
    Cls();
    DrawAll(3);
    EXPECT_LE(MaxChannelDiff(GrabScreen(), composed), 2);
}

}  // namespace
