// Canvases, recorded drawings and kept stretched copies on the software
// renderer: a canvas shows what was drawn into it, a recording draws nothing
// and tells when it missed a drawing, and a picture drawn stretched frame
// after frame from a kept copy looks as it did stretched each time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/event_inject.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/sdl_internal.h"
#include "support/pixel_lanes.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

// The whole screen, unscaled, unturned, opaque white alpha blending.
void PlainDrawState() {
    SetViewport(0, 0, 800, 600);
    SetScale(1, 1);
    SetRotation(0);
    SetAlpha(1);
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
}

// A cleared screen with coloured stripes for the drawings to blend over.
void ClsToStripes() {
    Cls();
    for (int i = 0; i < 8; ++i) {
        SetColor(40 * i, 255 - 30 * i, 90);
        DrawRect(0, 75.0f * i, 800, 40);
    }
}

// A filtered picture with a soft round edge and colours that change across
// it, so stretching and blending show in every channel.
TImagePtr SoftPicture(int w, int h) {
    TImagePtr img = CreateImage(w, h, 1, FILTEREDIMAGE);
    TPixmapPtr px = LockImage(img, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // (A side of one pixel is the middle of the round.)
            const float dx = w > 1 ? (x - w * 0.5f) / (w * 0.5f) : 0, dy = h > 1 ? (y - h * 0.5f) / (h * 0.5f) : 0;
            const float d = std::min(1.0f, dx * dx + dy * dy);
            const uint32_t a = static_cast<uint32_t>(255 * (1 - d));
            px->WritePixel(x, y, a << 24 | (x * 255 / w) << 16 | (y * 255 / h) << 8 | 0x60);
        }
    UnlockImage(img, 0);
    return img;
}

// A picture of the screen and how many drawings the drawing layer turned
// itself to make it.
struct TTurnedShot {
    TPixmapPtr shot;
    int turned = 0;
};

// What `draw` shows with the renderer's own turning, then with the drawing
// layer's in each processor lane: ours turns `turns` drawings itself and
// gives exactly the renderer's pixels in every lane. Gives our picture.
TPixmapPtr ExpectOurTurningInEachLane(int turns, const std::function<TTurnedShot()>& draw) {
    SetTurnedCopies(false);
    const TTurnedShot theirs = draw();
    SetTurnedCopies(true);
    EXPECT_EQ(theirs.turned, 0);
    TPixmapPtr ours;
    for (TPixelLane lane : PixelLanesHere()) {
        SCOPED_TRACE(PixelLaneName(lane));
        const TPixelLane before = UsePixelLane(lane);
        const TTurnedShot shot = draw();
        UsePixelLane(before);
        EXPECT_EQ(shot.turned, turns) << "turned by the drawing layer";
        EXPECT_EQ(MaxChannelDiff(theirs.shot, shot.shot), 0);
        if (!ours) ours = shot.shot;
    }
    return ours;
}

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OpenTestScreen(30, 40, 50)) GTEST_SKIP() << "no display";
        if (!DrawsOnWholePixels()) GTEST_SKIP() << "not the software renderer";
        SetScaledCopies(true);
    }
    void TearDown() override {
        SetScaledCopies(true);
        OpenTestScreen();
    }
};

TEST_F(CanvasTest, CanvasShowsWhatWasDrawnIntoItAndStartsAgainWhenLost) {
    TImagePtr canvas = CreateCanvas(100, 50);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(CanvasGeneration(canvas), 0u);
    ASSERT_TRUE(BeginCanvas(canvas));
    const uint64_t made = CanvasGeneration(canvas);
    EXPECT_GT(made, 0u);
    SetColor(200, 10, 20);
    DrawRect(10, 10, 20, 20);
    SetColor(255, 255, 255);
    EndCanvas();
    Cls();
    DrawImage(canvas, 300, 200);
    TPixmapPtr shot = GrabScreen();
    EXPECT_EQ(Rgb(shot, 315, 215), 0xC80A14u);   // drawn into the canvas
    EXPECT_EQ(Rgb(shot, 305, 205), 0x1E2832u);   // the canvas is clear elsewhere
    EXPECT_EQ(Rgb(shot, 15, 15), 0x1E2832u);     // nothing went to the screen itself
    // Textures lost: the canvas is made anew, empty, with a new generation.
    PlatformTexturesLost();
    EXPECT_NE(CanvasGeneration(canvas), made);
    Cls();
    DrawImage(canvas, 300, 200);
    EXPECT_EQ(Rgb(GrabScreen(), 315, 215), 0x1E2832u);
    EXPECT_EQ(CreateCanvas(0, 10), nullptr);
}

TEST_F(CanvasTest, RecordingDrawsNothingAndNamesWhatItMissed) {
    TImagePtr pic = SoftPicture(40, 20);
    Cls();
    BeginDrawRecording();
    SetScale(2, 1.5f);
    SetAlpha(0.5f);
    DrawImage(pic, 100.25f, 50.5f);
    SetScale(1, 1);
    SetAlpha(1);
    bool complete = false;
    std::vector<TDrawnImage> rec = EndDrawRecording(&complete);
    EXPECT_TRUE(complete);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].image, pic.get());
    EXPECT_FLOAT_EQ(rec[0].x, 100.25f);
    EXPECT_FLOAT_EQ(rec[0].w, 80.0f);
    EXPECT_FLOAT_EQ(rec[0].h, 30.0f);
    EXPECT_EQ(rec[0].a, 128);
    EXPECT_EQ(Rgb(GrabScreen(), 120, 60), 0x1E2832u);
    // A drawing the record cannot hold leaves it incomplete.
    BeginDrawRecording();
    DrawRect(0, 0, 10, 10);
    EndDrawRecording(&complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(Rgb(GrabScreen(), 5, 5), 0x1E2832u);
}

TEST_F(CanvasTest, RecordingKeepsTexturedPolygonsWithTheirScreenBox) {
    TImagePtr pic = SoftPicture(40, 20);
    Cls();
    BeginDrawRecording();
    SetOrigin(10, 5);
    const std::vector<float> quad = {0, 0, 0, 0, 40.5f, 2, 1, 0, 38, 22, 1, 1, -3, 20, 0, 1};
    DrawImagePoly(pic, quad);
    DrawImageQuad(pic, quad);
    SetOrigin(0, 0);
    bool complete = false;
    std::vector<TDrawnImage> rec = EndDrawRecording(&complete);
    EXPECT_TRUE(complete);
    ASSERT_EQ(rec.size(), 2u);
    for (const TDrawnImage& d : rec) {
        EXPECT_EQ(d.image, pic.get());
        ASSERT_EQ(d.poly.size(), 16u);
        EXPECT_FLOAT_EQ(d.poly[4], 50.5f);  // on the screen: the origin added
        EXPECT_FLOAT_EQ(d.x, 7);
        EXPECT_FLOAT_EQ(d.y, 5);
        EXPECT_FLOAT_EQ(d.w, 43.5f);
        EXPECT_FLOAT_EQ(d.h, 22);
    }
    EXPECT_EQ(Rgb(GrabScreen(), 20, 12), 0x1E2832u);  // nothing drawn
}

// The same stretched drawing three frames running, once stretched every
// time and once from the kept copy: the pixels agree within two steps per
// channel (the kept copy bakes the alpha in before blending, where SDL's
// blitter fades it while blending; each rounds, and a turned copy blends the
// baked alpha between neighbouring pixels).
TEST_F(CanvasTest, KeptStretchedCopiesLookLikeStretchingEachTime) {
    const struct {
        float scale, angle, alpha;
    } cases[] = {{1.37f, 0, 1}, {1.6f, 0, 0.8f}, {0.63f, 0, 0.5f}, {1.6f, 33, 0.8f}, {1.25f, 350, 1}};
    TImagePtr pic = SoftPicture(64, 40);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " angle " << c.angle << " alpha " << c.alpha);
        TPixmapPtr shots[2];
        for (int kept = 0; kept < 2; ++kept) {
            SetScaledCopies(kept == 1);
            for (int frame = 0; frame < 3; ++frame) {
                Cls();
                SetScale(c.scale, c.scale);
                SetRotation(c.angle);
                SetAlpha(c.alpha);
                DrawImage(pic, 211.7f, 143.2f);
                DrawImage(pic, 411.3f, 343.9f);
                SetScale(1, 1);
                SetRotation(0);
                SetAlpha(1);
                if (frame == 2) shots[kept] = GrabScreen();
                Flip();
            }
        }
        EXPECT_LE(MaxChannelDiff(shots[0], shots[1]), 2);
        // Something was drawn at all.
        Cls();
        EXPECT_GT(MaxChannelDiff(shots[1], GrabScreen()), 40);
    }
}

// A kept copy drawn turned is turned by the drawing layer itself, in each
// processor lane; the screen gets exactly the pixels the renderer's own
// turning gives, over a busy background, for odd sizes, mirrors, fades,
// tints, additive blending, boxes partly off the screen or clipped, and a
// box drawn as a quad.
TEST_F(CanvasTest, KeptCopiesTurnedByUsMatchTheRenderersTurning) {
    const struct {
        int w, h;
        float sx, sy, angle, alpha;
        int blend, r, g, b;
        float x, y;
        bool clip, quad;
    } cases[] = {
        {64, 40, 1.6f, 1.6f, 33, 1, ALPHABLEND, 255, 255, 255, 211.7f, 143.2f, false, false},
        {64, 40, 1.37f, 1.37f, -17.3f, 0.8f, ALPHABLEND, 200, 150, 255, 5.4f, -7.9f, false, false},
        {37, 23, -1.5f, 1.5f, 123.4f, 1, ALPHABLEND, 255, 255, 255, 300.5f, 200.25f, false, false},
        {37, 23, 1.5f, -1.25f, 271.5f, 0.6f, LIGHTBLEND, 255, 255, 255, 780.9f, 590.1f, false, false},
        {64, 64, 1.5f, 1.5f, 0.3f, 1, ALPHABLEND, 255, 255, 255, 100, 100, false, false},
        {64, 64, 1.5f, 1.5f, 89.99f, 0.8f, ALPHABLEND, 255, 255, 255, 230.6f, 130.3f, true, false},
        {64, 64, 1.53f, 1.53f, 21.7f, 1, ALPHABLEND, 255, 255, 255, 400.3f, 300.8f, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " scale " << c.sx << "," << c.sy << " angle " << c.angle
                                        << (c.quad ? " quad" : ""));
        TImagePtr pic = SoftPicture(c.w, c.h);
        ExpectOurTurningInEachLane(1, [&] {
            TTurnedShot out;
            for (int frame = 0; frame < 3; ++frame) {
                ClsToStripes();
                SetColor(c.r, c.g, c.b);
                SetBlend(c.blend);
                SetAlpha(c.alpha);
                if (c.clip) SetViewport(200, 100, 60, 60);
                TakeDrawCounters();
                if (c.quad) {
                    const float a = c.angle * 3.14159265f / 180, hw = c.w * c.sx / 2, hh = c.h * c.sy / 2;
                    const float ux = std::cos(a), uy = std::sin(a);
                    std::vector<float> q;
                    const float corner[4][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}, {-1, 1, 0, 1}};
                    for (const auto& k : corner) {
                        const float lx = k[0] * hw, ly = k[1] * hh;
                        q.insert(q.end(), {c.x + lx * ux - ly * uy, c.y + lx * uy + ly * ux, k[2], k[3]});
                    }
                    DrawImageQuad(pic, q);
                } else {
                    SetScale(c.sx, c.sy);
                    SetRotation(c.angle);
                    DrawImage(pic, c.x, c.y);
                }
                out.turned = TakeDrawCounters().turnedCopies;
                PlainDrawState();
                if (frame == 2) out.shot = GrabScreen();
                Flip();
            }
            return out;
        });
    }
}

// A picture drawn turned at a size it has no kept copy for (a particle that
// grows as it fades) is stretched and turned by the drawing layer, in each
// processor lane; the screen gets exactly the renderer's own pixels: shrunk
// and grown, unscaled, a source rectangle, a frame that is a window into a
// wider sheet, mirrors, tints, fades, additive blending, boxes off the
// screen's edge or clipped, and boxes larger than the screen.
TEST_F(CanvasTest, PicturesTurnedAtNewSizesMatchTheRenderersTurning) {
    const struct {
        int w, h;
        float sx, sy, angle, alpha;
        int blend, r, g, b;
        float x, y;
        bool clip, part, window;
    } cases[] = {
        {64, 64, 0.853f, 0.853f, 21.5f, 0.45f, ALPHABLEND, 190, 180, 170, 300.4f, 200.7f, false, false, false},
        {64, 64, 0.41f, 0.41f, -6.1f, 0.6f, ALPHABLEND, 255, 255, 255, 120.6f, 80.2f, false, false, false},
        {37, 23, 1.73f, 1.21f, 123.4f, 1, ALPHABLEND, 255, 255, 255, 500.5f, 300.25f, false, false, false},
        {32, 32, 1, 1, 259, 0.8f, ALPHABLEND, 255, 255, 255, 400, 400, false, false, false},
        {32, 32, 0.62f, 0.62f, -66.6f, 0.7f, LIGHTBLEND, 255, 200, 100, 250.3f, 330.9f, false, false, false},
        {48, 40, -0.9f, 0.8f, 37, 1, ALPHABLEND, 255, 255, 255, 3.2f, 597.1f, false, false, false},
        {64, 40, 0.75f, -0.75f, 301.2f, 0.5f, ALPHABLEND, 100, 255, 200, 230.6f, 130.3f, true, false, false},
        {64, 64, 0.8f, 0.7f, 14.2f, 1, ALPHABLEND, 255, 255, 255, 610.2f, 150.8f, false, true, false},
        {40, 30, 1.3f, 1.3f, 48.9f, 0.9f, ALPHABLEND, 255, 255, 255, 700.7f, 450.1f, false, false, true},
        // Larger than the screen or the turned box the smaller paths take:
        // only what shows is stretched and turned.
        {320, 90, 2.6f, 2.6f, 30, 1, ALPHABLEND, 255, 255, 255, 400.3f, 150.6f, false, false, false},
        {600, 450, 1, 1, -21.3f, 0.7f, ALPHABLEND, 200, 180, 255, 390.2f, 240.7f, false, false, false},
        {320, 90, -6.25f, 6.25f, 30, 0.8f, LIGHTBLEND, 255, 255, 255, 350.5f, 120.4f, false, false, false},
        {64, 40, 9.5f, -9.5f, 200.5f, 1, ALPHABLEND, 255, 255, 255, 230.6f, 130.3f, true, false, false},
        {64, 64, 15, 14, 14.2f, 1, ALPHABLEND, 255, 255, 255, 210.2f, 50.8f, false, true, false},
        {64, 40, 11, 11, 61.7f, 1, ALPHABLEND, 255, 255, 255, 200.7f, 100.1f, false, false, true},
        // Zoomed far past the screen's edges: only the part that shows is
        // stretched and turned, plain, tinted and faded, mirrored, clipped.
        {64, 48, 14.3f, 14.3f, 7.7f, 1, ALPHABLEND, 255, 255, 255, -130.4f, -220.6f, false, false, false},
        {64, 48, 11.9f, 9.1f, 3.1f, 0.2f, ALPHABLEND, 100, 100, 140, 610.2f, 380.5f, false, false, false},
        {64, 64, -12.2f, 12.2f, 351.3f, 1, ALPHABLEND, 255, 255, 255, 420.8f, -40.3f, false, false, false},
        {64, 40, 10.5f, -10.5f, 5.9f, 0.5f, LIGHTBLEND, 200, 255, 200, -90.6f, 300.3f, true, false, false},
        {64, 64, 9.7f, 9.7f, 27.2f, 1, ALPHABLEND, 255, 255, 255, -700.1f, 10.9f, false, true, false},
        // A side of one pixel: a dot or a thread scaled up, or a thread at
        // its own size, turned the same ways.
        {1, 1, 700, 700, 30, 1, ALPHABLEND, 255, 255, 255, 400.3f, 200.6f, false, false, false},
        {1, 1, 90.5f, 60.2f, 21.5f, 0.7f, ALPHABLEND, 200, 180, 255, 300.4f, 250.7f, false, false, false},
        {1, 300, 1, 1, 45, 1, ALPHABLEND, 255, 255, 255, 400.5f, 150.2f, false, false, false},
        {1, 600, 1.5f, 1.5f, -45, 0.8f, LIGHTBLEND, 255, 255, 255, 380.2f, 100.7f, false, false, false},
        {300, 1, 2.2f, 3.1f, -37.3f, 1, ALPHABLEND, 255, 255, 255, 420.6f, 240.3f, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " scale " << c.sx << "," << c.sy << " angle " << c.angle
                                        << (c.part ? " part" : "") << (c.window ? " window" : ""));
        const TPixmapPtr shot = ExpectOurTurningInEachLane(3, [&] {
            // A picture of its own each time: one whose sizes were asked for
            // before would get kept copies.
            TImagePtr pic = SoftPicture(c.w, c.h);
            if (c.window) {  // the frame's rows sit inside a wider sheet
                TPixmapPtr sheet = std::make_shared<TPixmap>(c.w + 23, c.h + 5);
                TPixmapPtr cell = sheet->Window(11, 3, c.w, c.h);
                TPixmapPtr own = LockImage(pic, 0);
                for (int y = 0; y < c.h; ++y)
                    for (int x = 0; x < c.w; ++x) cell->WritePixel(x, y, own->ReadPixel(x, y));
                UnlockImage(pic, 0);
                pic->frames[0] = cell;
            }
            ClsToStripes();
            SetColor(c.r, c.g, c.b);
            SetBlend(c.blend);
            SetAlpha(c.alpha);
            if (c.clip) SetViewport(200, 100, 60, 60);
            SetScale(c.sx, c.sy);
            SetRotation(c.angle);
            TakeDrawCounters();
            // Sizes that never come back: no kept copy is ever made (a
            // zoomed picture grows as fast as the zoom).
            const float grow = std::fabs(c.sx) > 4 ? std::fabs(c.sx) : 1;
            for (int k = 0; k < 3; ++k) {
                SetScale(c.sx + 0.013f * grow * k, c.sy + 0.011f * grow * k);
                if (c.part) DrawSubImageRect(pic, c.x, c.y + 70 * k, 41, 29, 13, 17, 41, 29);
                else DrawImage(pic, c.x, c.y + 70 * k);
            }
            TTurnedShot out;
            out.turned = TakeDrawCounters().turnedCopies;
            PlainDrawState();
            out.shot = GrabScreen();
            Flip();
            return out;
        });
        if (&c == &cases[0]) SavePixmapPNG(shot, ArtefactPath("platform_turned_at_new_sizes.png"));
        if (&c == &cases[11]) SavePixmapPNG(shot, ArtefactPath("platform_turned_larger_than_the_screen.png"));
    }
}

// A picture faded out to nothing leaves the screen as it was under alpha
// and additive blending, upright or turned, as the renderer leaves it; a
// shade still darkens whatever its alpha.
TEST_F(CanvasTest, PicturesFadedToNothingLeaveTheScreenAsItWas) {
    const struct {
        int blend;
        float angle;
        bool changes;
    } cases[] = {{ALPHABLEND, 0, false}, {ALPHABLEND, 33.3f, false}, {MASKBLEND, 0, false},
                 {LIGHTBLEND, 0, false}, {LIGHTBLEND, 71.5f, false}, {SHADEBLEND, 0, true}};
    TImagePtr pic = SoftPicture(64, 40);
    auto stripes = [] {
        Cls();
        for (int i = 0; i < 8; ++i) {
            SetColor(40 * i, 255 - 30 * i, 90);
            DrawRect(0, 75.0f * i, 800, 40);
        }
        SetColor(255, 255, 255);
    };
    stripes();
    const TPixmapPtr bare = GrabScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "blend " << c.blend << " angle " << c.angle);
        stripes();
        SetBlend(c.blend);
        SetAlpha(0);
        SetRotation(c.angle);
        SetScale(1.37f, 1.37f);
        DrawImage(pic, 300.5f, 70.2f);
        SetScale(1, 1);
        SetRotation(0);
        SetAlpha(1);
        SetBlend(ALPHABLEND);
        EXPECT_EQ(MaxChannelDiff(bare, GrabScreen()) != 0, c.changes);
        Flip();
    }
}

// A box a little out of square: the corners of a w x h rectangle turned by
// `angle` degrees about (cx, cy), each moved by up to `skew` pixels, with
// the texture corners (u0, v0)..(u1, v1); `mirror` lists them the other way round.
std::vector<float> SkewedBox(float cx, float cy, float w, float h, float angle, float skew, bool mirror = false,
                             float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    const float a = angle * 3.14159265f / 180, ux = std::cos(a), uy = std::sin(a);
    const float corner[4][4] = {{-1, -1, u0, v0}, {1, -1, u1, v0}, {1, 1, u1, v1}, {-1, 1, u0, v1}};
    const float nudge[4][2] = {{0.3f, -0.8f}, {-1, 0.45f}, {0.7f, 1}, {-0.55f, -0.2f}};
    std::vector<float> q;
    for (int i = 0; i < 4; ++i) {
        const int k = mirror ? 3 - i : i;
        const float lx = corner[k][0] * w / 2 + nudge[k][0] * skew, ly = corner[k][1] * h / 2 + nudge[k][1] * skew;
        q.insert(q.end(), {cx + lx * ux - ly * uy, cy + lx * uy + ly * ux, corner[k][2], corner[k][3]});
    }
    return q;
}

// Textured polygons are drawn by the drawing layer's own triangle walk;
// the screen gets exactly the renderer's own pixels: boxes a little out of
// square at many angles and sizes, either way round, faded, tinted, every
// blend, part of the texture, a fan of several triangles, boxes off the
// screen's edge or clipped, and a polygon drawn into a canvas (whose alpha
// then shows where the canvas is drawn). An upright rectangle the renderer
// copies instead keeps the renderer's path.
TEST_F(CanvasTest, TexturedPolygonsWalkedByUsMatchTheRenderersTriangles) {
    const std::vector<float> fan = {400, 300, 0.5f, 0.5f, 460, 280, 1, 0.3f, 470, 330, 1, 0.8f, 420, 371, 0.6f, 1,
                                    350, 352, 0, 0.9f, 341.5f, 290.2f, 0, 0.2f, 380.7f, 240.3f, 0.4f, 0};
    const struct {
        const char* what;
        std::vector<float> xyuv;
        int w, h, flags, blend;
        float alpha;
        int r, g, b;
        bool clip, canvas, walked;
    } cases[] = {
        {"box", SkewedBox(300.3f, 200.6f, 55, 55, 7.5f, 1.5f), 64, 64, FILTEREDIMAGE, ALPHABLEND, 1, 255, 255, 255,
         false, false, true},
        {"shadow", SkewedBox(310.8f, 215.1f, 54, 56, -23, 2), 64, 64, FILTEREDIMAGE, ALPHABLEND, 0.8f, 20, 30, 60,
         false, false, true},
        {"mirrored", SkewedBox(500.5f, 120.2f, 80, 40, 123, 1, true), 64, 64, FILTEREDIMAGE, ALPHABLEND, 1, 255, 255,
         255, false, false, true},
        {"nearly upright", SkewedBox(150, 450, 64, 64, 0, 0.6f), 64, 64, 0, ALPHABLEND, 0.55f, 255, 255, 255, false,
         false, true},
        {"light", SkewedBox(600.2f, 400.7f, 30, 90, 61, 1), 64, 64, FILTEREDIMAGE, LIGHTBLEND, 0.6f, 255, 200, 100,
         false, false, true},
        {"shade", SkewedBox(250, 350, 70, 70, 45, 0.5f), 64, 64, FILTEREDIMAGE, SHADEBLEND, 1, 200, 220, 255, false,
         false, true},
        {"solid", SkewedBox(650, 200, 50, 60, -80, 1), 64, 64, FILTEREDIMAGE, SOLIDBLEND, 1, 255, 255, 255, false,
         false, true},
        {"part of the texture", SkewedBox(400, 500, 90, 50, 12, 1, false, 0.25f, 0.125f, 0.75f, 0.875f), 37, 23,
         FILTEREDIMAGE, ALPHABLEND, 1, 255, 255, 255, false, false, true},
        {"fan", fan, 64, 64, FILTEREDIMAGE, ALPHABLEND, 0.9f, 255, 255, 255, false, false, true},
        {"off the edge", SkewedBox(795.5f, 3.5f, 60, 60, 33, 2), 64, 64, FILTEREDIMAGE, ALPHABLEND, 1, 255, 255, 255,
         false, false, true},
        {"off the left", SkewedBox(-10.4f, 580.3f, 60, 60, -33, 2), 64, 64, FILTEREDIMAGE, ALPHABLEND, 1, 255, 255,
         255, false, false, true},
        {"clipped", SkewedBox(230.6f, 130.3f, 64, 64, 17, 1), 64, 64, FILTEREDIMAGE, ALPHABLEND, 0.7f, 255, 255, 255,
         true, false, true},
        {"into a canvas", SkewedBox(120.2f, 90.9f, 60, 50, 27, 1.5f), 64, 64, FILTEREDIMAGE, ALPHABLEND, 0.75f, 255,
         255, 255, false, true, true},
        {"upright rectangle", {100, 100, 0, 0, 164, 100, 1, 0, 164, 150, 1, 1, 100, 150, 0, 1}, 64, 64,
         FILTEREDIMAGE, ALPHABLEND, 0.7f, 255, 255, 255, false, false, false},
    };
    TImagePtr canvas = CreateCanvas(240, 180);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TImagePtr pic = SoftPicture(c.w, c.h);
        pic->flags = c.flags;
        TPixmapPtr shots[2];
        int walked[2] = {0, 0};
        for (int ours = 0; ours < 2; ++ours) {
            SetOwnTriangles(ours == 1);
            ClsToStripes();
            if (c.canvas) {
                ASSERT_TRUE(BeginCanvas(canvas));
                SetBlend(SOLIDBLEND);
                SetColor(0, 0, 0);
                SetAlpha(0);
                DrawRect(0, 0, 240, 180);  // clear, then half a veil to draw over
                SetBlend(ALPHABLEND);
                SetColor(200, 40, 40);
                SetAlpha(0.5f);
                DrawRect(0, 0, 120, 180);
            }
            SetColor(c.r, c.g, c.b);
            SetBlend(c.blend);
            SetAlpha(c.alpha);
            if (c.clip) SetViewport(200, 100, 60, 60);
            TakeDrawCounters();
            DrawImagePoly(pic, c.xyuv);
            walked[ours] = TakeDrawCounters().ownTriangleDrawings;
            SetViewport(0, 0, 800, 600);
            SetAlpha(1);
            SetBlend(ALPHABLEND);
            SetColor(255, 255, 255);
            if (c.canvas) {
                EndCanvas();
                DrawImage(canvas, 300, 200);
            }
            shots[ours] = GrabScreen();
            Flip();
        }
        SetOwnTriangles(true);
        if (std::string(c.what) == "shadow") SavePixmapPNG(shots[1], ArtefactPath("platform_walked_shadow.png"));
        EXPECT_EQ(walked[0], 0);
        EXPECT_EQ(walked[1], c.walked ? 1 : 0);
        EXPECT_EQ(MaxChannelDiff(shots[0], shots[1]), 0);
        if (c.walked && !c.canvas) {  // something was drawn at all
            Cls();
            EXPECT_GT(MaxChannelDiff(shots[1], GrabScreen()), 20);
        }
    }
}

// A frame full of pictures stretched to new sizes makes only a few kept
// copies; the rest are made in the frames after, and the picture is the same
// either way. A picture pulsing through a dozen sizes keeps them all.
TEST_F(CanvasTest, NewStretchedCopiesAreSpreadOverFramesAndPulsingSizesStayKept) {
    TImagePtr pic = SoftPicture(32, 32);
    TakeDrawCounters();
    auto drawSizes = [&](int first, int count) {
        Cls();
        for (int i = 0; i < count; ++i) DrawImageRect(pic, 40.0f + 60 * i, 100, 20.0f + first + i, 20.0f + first + i);
        TPixmapPtr shot = GrabScreen();
        Flip();
        return shot;
    };
    drawSizes(0, 10);  // asked for once: nothing kept yet
    EXPECT_EQ(TakeDrawCounters().scaledCopies, 0);
    int made[4];
    for (int& m : made) {
        drawSizes(0, 10);
        m = TakeDrawCounters().scaledCopies;
    }
    EXPECT_EQ(made[0], 4);
    EXPECT_EQ(made[1], 4);
    EXPECT_EQ(made[2], 2);
    EXPECT_EQ(made[3], 0);
    SetScaledCopies(false);
    TPixmapPtr stretched = drawSizes(0, 10);
    SetScaledCopies(true);
    EXPECT_LE(MaxChannelDiff(stretched, drawSizes(0, 10)), 2);
    // Twelve sizes in turn, each for two frames: after the first round no
    // new copy is made.
    auto pulse = [&] {
        for (int size = 0; size < 12; ++size) {
            drawSizes(size, 1);
            drawSizes(size, 1);
        }
    };
    pulse();
    EXPECT_GT(TakeDrawCounters().scaledCopies, 0);
    pulse();
    pulse();
    EXPECT_EQ(TakeDrawCounters().scaledCopies, 0);
}

// A kept copy drawn turned holds its pixels once: the drawing layer turns
// them where its texture keeps them.
TEST_F(CanvasTest, KeptCopyDrawnTurnedHoldsItsPixelsOnce) {
    TImagePtr pic = SoftPicture(64, 40);
    for (int frame = 0; frame < 3; ++frame) {
        Cls();
        SetScale(1.5f, 1.5f);
        SetRotation(30);
        TakeDrawCounters();
        DrawImage(pic, 200, 150);
        PlainDrawState();
        Flip();
    }
    EXPECT_EQ(TakeDrawCounters().turnedCopies, 1) << "the kept copy was turned by the drawing layer";
    EXPECT_EQ(KeptScaledCopyBytes(), int64_t{96} * 60 * 4);
}

// Stretched copies of many pictures stay within one budget together: the
// least recently used make room, the one just drawn is kept.
TEST_F(CanvasTest, KeptCopiesOfManyPicturesStayWithinTheirBudget) {
    std::vector<TImagePtr> pics;
    for (int i = 0; i < 12; ++i) pics.push_back(SoftPicture(40 + i, 40));
    auto draw = [&](const TImagePtr& pic) {
        Cls();
        DrawImageRect(pic, 0, 0, 1000, 1000);  // 4 MB a copy
        Flip();
    };
    TakeDrawCounters();
    for (const TImagePtr& pic : pics)
        for (int frame = 0; frame < 3; ++frame) draw(pic);
    EXPECT_EQ(TakeDrawCounters().scaledCopies, 12) << "each picture got its copy";
    EXPECT_LE(KeptScaledCopyBytes(), int64_t(20) * 1024 * 1024);
    EXPECT_GE(KeptScaledCopyBytes(), int64_t(16) * 1024 * 1024) << "room is made one copy at a time";
    draw(pics.back());
    EXPECT_EQ(TakeDrawCounters().scaledCopies, 0) << "the newest copy is still kept";
    pics.clear();
    EXPECT_EQ(KeptScaledCopyBytes(), 0) << "copies go with their pictures";
}

// Full screen on a desktop of another size: the frame is drawn at the
// display's own size into the back canvas (upright copies land on whole
// pixels again), stretched to the window as it is shown, and the mouse still
// counts in display pixels.
TEST_F(CanvasTest, ScaledFullScreenDrawsAtTheDisplaySizeAndMapsTheMouse) {
    if (!Graphics(800, 600, 32, 60)) GTEST_SKIP() << "no full screen";
    int ww = 0, wh = 0;
    SDL_GetWindowSize(PlatformWindow(), &ww, &wh);
    if (ww == 800 && wh == 600) GTEST_SKIP() << "the desktop is the display's size";
    EXPECT_TRUE(DrawsOnWholePixels());
    SetViewport(0, 0, 800, 600);
    Cls();
    SetColor(10, 200, 30);
    DrawRect(700, 500, 50, 40);
    SetColor(255, 255, 255);
    TPixmapPtr shot = GrabScreen();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 800);
    EXPECT_EQ(Rgb(shot, 720, 520), 0x0AC81Eu);
    EXPECT_EQ(Rgb(shot, 690, 520), 0x1E2832u);
    Flip();
    InjectMouseMove(640, 480);
    BeginInputFrame();
    EXPECT_NEAR(MouseX(), 640, 1);
    EXPECT_NEAR(MouseY(), 480, 1);
    EndInputFrame();
}

}  // namespace
