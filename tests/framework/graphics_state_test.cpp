/*
 * Checks that drawing state survives pushes, pops and text measuring, and that clipped drawing
 * lights only the right pixels. The state tests read everything through the getters, change it,
 * and compare two snapshots field by field. The clipping tests open a display, draw once and read
 * pixels on both sides of each expected edge. Drawing state is global, so the state tests first
 * set values of their own and the display tests close the display at the end.
 */
#include "framework/core/graphics_state.h"

#include <gtest/gtest.h>

#include "framework/core/helpers.h"
#include "framework/core/screen_size.h"
#include "support/test_screen.h"

namespace {

// A copy of the drawing state at one moment. A new piece of state needs a field here, a getter
// call in Take, a line in ExpectSame and a setter in SetEverything.
struct TStateSnapshot {
    int blend;
    float rotation, sx, sy, alpha;
    int r, g, b, vx, vy, vw, vh;
    float ox, oy;
    TImageFontPtr font;

    static TStateSnapshot Take() {
        TStateSnapshot s;
        s.blend = GetBlend();
        s.rotation = GetRotation();
        GetScale(s.sx, s.sy);
        s.alpha = GetAlpha();
        GetColor(s.r, s.g, s.b);
        GetViewport(s.vx, s.vy, s.vw, s.vh);
        GetOrigin(s.ox, s.oy);
        s.font = GetImageFont();
        return s;
    }
};

void ExpectSame(const TStateSnapshot& a, const TStateSnapshot& b) {
    EXPECT_EQ(a.blend, b.blend);
    EXPECT_FLOAT_EQ(a.rotation, b.rotation);
    EXPECT_FLOAT_EQ(a.sx, b.sx);
    EXPECT_FLOAT_EQ(a.sy, b.sy);
    EXPECT_FLOAT_EQ(a.alpha, b.alpha);
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.g, b.g);
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.vx, b.vx);
    EXPECT_EQ(a.vy, b.vy);
    EXPECT_EQ(a.vw, b.vw);
    EXPECT_EQ(a.vh, b.vh);
    EXPECT_FLOAT_EQ(a.ox, b.ox);
    EXPECT_FLOAT_EQ(a.oy, b.oy);
    EXPECT_EQ(a.font, b.font);
}

// Neighbouring values of k differ in every field set here, so a field that is not restored shows
// up. For k = 1 the rotation is 10, the scale 2.5 by 1.5 and the alpha 0.25. The font is left
// alone.
void SetEverything(int k) {
    SetBlend(k % 2 ? ALPHABLEND : LIGHTBLEND);
    SetRotation(10.0f * k);
    SetScale(1.5f + k, 0.5f + k);
    SetAlpha(0.25f * (k % 4));
    SetColor(10 * k, 20 * k, 30 * k);
    SetViewport(k, 2 * k, 100 + k, 200 + k);
    SetOrigin(3.5f * k, -2.0f * k);
}

TEST(GraphicsState, PushAndPopRestoreEveryField) {
    SetEverything(1);
    const auto outer = TStateSnapshot::Take();
    PushGraphicsState();
    SetEverything(2);
    const auto inner = TStateSnapshot::Take();
    PushGraphicsState();
    // Changes the state after the second push, so that the first pop has something to undo.
    SetEverything(3);
    PopGraphicsState();
    ExpectSame(TStateSnapshot::Take(), inner);
    PopGraphicsState();
    ExpectSame(TStateSnapshot::Take(), outer);
    EXPECT_EQ(gGraphicsStateStack.IsEmpty(), 1);

    PopGraphicsState();  // nothing saved: nothing changes
    ExpectSame(TStateSnapshot::Take(), outer);
}

// Measuring with a null font must still give a size, and the empty stack shows that no saved state
// is left behind.
TEST(GraphicsState, TextMeasuresLeaveTheStateAlone) {
    SetEverything(1);
    const auto before = TStateSnapshot::Take();
    EXPECT_GT(TextWidthInFont("Hello", nullptr), 0);
    EXPECT_GT(FontHeight(nullptr), 0);
    ExpectSame(TStateSnapshot::Take(), before);
    EXPECT_EQ(gGraphicsStateStack.IsEmpty(), 1);
}

// Opens the display cleared to black, drawing solid white at rest.
bool OpenSolidScreen() {
    if (!OpenTestScreen()) return false;
    SetBlend(SOLIDBLEND);
    return true;
}

// A 16 x 16 image of opaque white.
TImagePtr WhiteImage16() {
    TImagePtr img = CreateImage(16, 16);
    // A failed creation is handed back as null, before locking, for the caller's ASSERT to report.
    if (!img) return img;
    auto pix = LockImage(img);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pix->WritePixel(x, y, 0xFFFFFFFF);
    UnlockImage(img);
    return img;
}

TEST(GraphicsState, ClippedDrawShowsOnlyItsWindow) {
    ASSERT_TRUE(OpenSolidScreen());
    TImagePtr img = WhiteImage16();
    ASSERT_TRUE(img);
    // An 8 x 8 window at (100, 100) onto the image scrolled 4 pixels left.
    DrawImageClipped(img, 100, 100, 4, 0, 8, 8, 0);
    int vx, vy, vw, vh;
    GetViewport(vx, vy, vw, vh);
    EXPECT_EQ(vw, kScreenW);  // the viewport is restored
    auto screen = GrabScreen();
    ASSERT_TRUE(screen);
    // The mask drops the alpha byte, so an opaque black pixel counts as unlit.
    auto lit = [&](int x, int y) { return (screen->ReadPixel(x, y) & 0xFFFFFF) != 0; };
    // Scrolled by 4, the image would reach from 96 to 111 without clipping, so both 99 and 108
    // would be lit. Only 100..107 may be.
    EXPECT_FALSE(lit(99, 104));
    EXPECT_TRUE(lit(100, 104));
    EXPECT_TRUE(lit(107, 107));
    EXPECT_FALSE(lit(108, 104));
    EXPECT_FALSE(lit(104, 108));
    CloseGraphics();
}

TEST(GraphicsState, ClippedDrawWindowFollowsTheImageHandle) {
    ASSERT_TRUE(OpenSolidScreen());
    TImagePtr img = WhiteImage16();
    ASSERT_TRUE(img);
    MidHandleImage(img);
    // The handle (8, 8) is half the image, so the 8 x 8 window moves back by
    // half its own size: it covers 96..103, inside the image drawn at 92..107.
    DrawImageClipped(img, 100, 100, 0, 0, 8, 8, 0);
    auto screen = GrabScreen();
    ASSERT_TRUE(screen);
    auto lit = [&](int x, int y) { return (screen->ReadPixel(x, y) & 0xFFFFFF) != 0; };
    EXPECT_FALSE(lit(95, 100));
    EXPECT_TRUE(lit(96, 96));
    EXPECT_TRUE(lit(103, 103));
    EXPECT_FALSE(lit(104, 100));
    EXPECT_FALSE(lit(100, 104));
    CloseGraphics();
}

TEST(GraphicsState, OffScreenMeansWhollyPastAnEdgeOfTheDisplay) {
    // A circle is off screen only when its near side is past the edge: 810 - 10 = 800 still
    // touches, 811 - 10 = 801 does not. On the left, -10 + 10 = 0 touches and -11 + 10 = -1 does
    // not.
    ASSERT_TRUE(Graphics(kScreenW, kScreenH));
    struct {
        int x, y, r, off;
    } cases[] = {{400, 300, 10, 0}, {810, 300, 10, 0}, {811, 300, 10, 1}, {-10, 300, 10, 0},
                 {-11, 300, 10, 1}, {400, 610, 10, 0}, {400, 611, 10, 1}, {400, -11, 10, 1}};
    for (const auto& c : cases) EXPECT_EQ(IsOffScreen(c.x, c.y, c.r), c.off) << c.x << "," << c.y;
    CloseGraphics();
}

}  // namespace
