// Showing a frame in a window larger than the display on the software
// renderer: the drawing layer's own stretch gives the window exactly the
// pixels the renderer's stretch gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/sdl_internal.h"
#include "support/pixel_lanes.h"
#include "support/test_screen.h"

namespace {

// Noise in all four channels, so every weight and channel shows.
std::vector<uint32_t> Noise(int w, int h, uint32_t seed) {
    std::vector<uint32_t> v(static_cast<size_t>(w) * h);
    for (uint32_t& p : v) {
        seed = seed * 1664525u + 1013904223u;
        p = seed ^ (seed >> 13);
    }
    return v;
}

// The window's pixels as they were last shown.
std::vector<uint32_t> WindowPixels() {
    SDL_Surface* s = SDL_GetWindowSurface(PlatformWindow());
    std::vector<uint32_t> v(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&v[static_cast<size_t>(y) * s->w], static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    return v;
}

TEST(PresentStretchTest, StretchMatchesTheRenderersBilinearStretch) {
    const struct {
        int sw, sh, dw, dh;
    } cases[] = {
        {800, 600, 1024, 768}, {800, 600, 1280, 960}, {800, 600, 1919, 1440}, {800, 600, 801, 600},
        {800, 600, 640, 480},  {37, 23, 100, 61},     {5, 3, 7, 11},          {2, 2, 9, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh);
        std::vector<uint32_t> source = Noise(c.sw, c.sh, static_cast<uint32_t>(c.dw * 31 + c.dh));
        std::vector<uint32_t> theirs(static_cast<size_t>(c.dw) * c.dh), ours(theirs.size());
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(source.data(), c.sw, c.sh, 32, c.sw * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(theirs.data(), c.dw, c.dh, 32, c.dw * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(from && to);
        ASSERT_EQ(SDL_SoftStretchLinear(from, nullptr, to, nullptr), 0) << SDL_GetError();
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
        for (TPixelLane lane : PixelLanesHere()) {
            SCOPED_TRACE(PixelLaneName(lane));
            const TPixelLane before = UsePixelLane(lane);
            std::fill(ours.begin(), ours.end(), 0u);
            StretchFrame(source.data(), c.sw, c.sh, c.sw * 4, ours.data(), c.dw, c.dh, c.dw * 4);
            UsePixelLane(before);
            size_t differing = 0;
            for (size_t i = 0; i < ours.size(); ++i) differing += ours[i] != theirs[i];
            EXPECT_EQ(differing, 0u);
        }
    }
}

// A full-screen display on a larger desktop (the dummy driver's is
// 1024x768): the frame shown by our stretch and by the renderer's leaves
// the same pixels in the window.
TEST(PresentStretchTest, FullScreenFrameShowsAsTheRendererShowsIt) {
    if (!Graphics(800, 600, 32, 60)) GTEST_SKIP() << "no full screen";
    int ww = 0, wh = 0;
    SDL_GetWindowSize(PlatformWindow(), &ww, &wh);
    if (ww == 800 && wh == 600) GTEST_SKIP() << "the desktop is the display's size";
    if (!DrawsOnWholePixels()) GTEST_SKIP() << "not the software renderer";
    TImagePtr noise = CreateImage(800, 600, 1, 0);
    {
        TPixmapPtr px = LockImage(noise, 0);
        const std::vector<uint32_t> v = Noise(800, 600, 7);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) px->WritePixel(x, y, v[static_cast<size_t>(y) * 800 + x] | 0xFF000000u);
        UnlockImage(noise, 0);
    }
    std::vector<uint32_t> shown[2];
    for (int ours = 0; ours < 2; ++ours) {
        SetOwnStretch(ours == 1);
        for (int frame = 0; frame < 2; ++frame) {  // the second over what the first left
            SetClsColor(0, 0, 0);
            Cls();
            DrawImage(noise, 0, 0);
            SetColor(250, 20, 90);
            DrawRect(0, 0, 800, 3);
            DrawRect(797, 0, 3, 600);
            SetColor(255, 255, 255);
            Flip();
        }
        shown[ours] = WindowPixels();
    }
    SetOwnStretch(true);
    size_t differing = 0;
    for (size_t i = 0; i < shown[0].size(); ++i) differing += shown[0][i] != shown[1][i];
    EXPECT_EQ(differing, 0u);
    OpenTestScreen();
}

}  // namespace
