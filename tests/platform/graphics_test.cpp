// The drawing layer on the headless software renderer, checked by pixels.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/sdl_internal.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Left half red, right half blue.
TImagePtr HalvesImage(int w, int h) {
    TPixmapPtr pix = CreatePixmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pix->WritePixel(x, y, x < w / 2 ? 0xFFFF0000u : 0xFF0000FFu);
    return LoadImage(pix, 0);
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Graphics(800, 600, 0, 60));
        SetColor(255, 255, 255);
        SetAlpha(1);
        SetBlend(ALPHABLEND);
        SetScale(1, 1);
        SetRotation(0);
        SetOrigin(0, 0);
        SetHandle(0, 0);
        SetViewport(0, 0, 800, 600);
        SetLineWidth(1);
        SetImageFont(nullptr);
        SetClsColor(0, 0, 0);
        Cls();
    }

    // The screen's colour at (x, y), as 0xRRGGBB.
    uint32_t At(int x, int y) {
        if (!screen_) screen_ = GrabScreen();
        return screen_->ReadPixel(x, y) & 0xFFFFFF;
    }
    void Regrab() { screen_.reset(); }

    TPixmapPtr screen_;
};

// Where a local point of an image lands for the given anchor, handle, scale and rotation.
void Project(float lx, float ly, float hx, float hy, float s, float deg, float ax, float ay, int& x, int& y) {
    const float r = deg * 3.14159265f / 180.0f;
    const float dx = (lx - hx) * s, dy = (ly - hy) * s;
    x = static_cast<int>(std::floor(ax + dx * std::cos(r) - dy * std::sin(r)));
    y = static_cast<int>(std::floor(ay + dx * std::sin(r) + dy * std::cos(r)));
}

TEST_F(Drawing, ScaledRotatedImageLandsWithItsHandleOnThePoint) {
    TImagePtr img = HalvesImage(20, 10);
    SetImageHandle(img, 5, 5);
    SetOrigin(100, 50);
    SetScale(2, 2);
    SetRotation(30);
    DrawImage(img, 300, 250);
    struct {
        float lx, ly;
        uint32_t want;
    } cases[] = {
        {5, 5, kRed},     // the handle itself, at (400, 300)
        {2, 8, kRed},     // inside the red half
        {15, 5, kBlue},   // inside the blue half
        {18, 2, kBlue},   // near the far corner
        {25, 5, 0},       // beyond the right edge
        {15, -3, 0},      // above the top edge
        {-4, 5, 0},       // left of the left edge
    };
    for (const auto& c : cases) {
        int x, y;
        Project(c.lx, c.ly, 5, 5, 2, 30, 400, 300, x, y);
        EXPECT_EQ(At(x, y), c.want) << "local " << c.lx << "," << c.ly << " at " << x << "," << y;
    }
}

TEST_F(Drawing, NegativeScaleMirrorsAboutTheHandle) {
    TImagePtr img = HalvesImage(20, 10);
    SetImageHandle(img, 0, 0);
    SetScale(-1, 1);
    DrawImage(img, 100, 100);
    EXPECT_EQ(At(95, 105), kRed);   // red half now left of the point... mirrored to its left
    EXPECT_EQ(At(85, 105), kBlue);
    EXPECT_EQ(At(105, 105), 0u);
}

TEST_F(Drawing, RectDrawingsStretchFramesAndSourceRectangles) {
    TImagePtr img = HalvesImage(10, 10);
    SetImageHandle(img, 5, 5);  // scaled with the stretch: lands on the point
    DrawImageRect(img, 100, 100, 40, 20);
    // The blue half into a 20x20 box whose handle (source units) is its centre.
    DrawSubImageRect(img, 300, 100, 20, 20, 5, 0, 5, 10, 2.5f, 5);
    EXPECT_EQ(At(81, 91), kRed);
    EXPECT_EQ(At(99, 109), kRed);
    EXPECT_EQ(At(101, 91), kBlue);
    EXPECT_EQ(At(118, 109), kBlue);
    EXPECT_EQ(At(121, 100), 0u);
    EXPECT_EQ(At(79, 100), 0u);
    EXPECT_EQ(At(291, 91), kBlue);
    EXPECT_EQ(At(309, 109), kBlue);
    EXPECT_EQ(At(311, 100), 0u);
    EXPECT_EQ(At(289, 100), 0u);
}

TEST_F(Drawing, RedGreenAndBlueLightAddUpToWhite) {
    TImagePtr img = SolidImage(10, 10, 0xFFFFFFFFu);
    SetBlend(LIGHTBLEND);
    const int colours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (const auto& c : colours) {
        SetColor(c[0], c[1], c[2]);
        DrawImage(img, 50, 50);
    }
    // Primitives add too.
    for (const auto& c : colours) {
        SetColor(c[0], c[1], c[2]);
        DrawRect(100, 50, 10, 10);
    }
    EXPECT_EQ(At(55, 55), kWhite);
    EXPECT_EQ(At(105, 55), kWhite);
    EXPECT_EQ(At(65, 55), 0u);
}

TEST_F(Drawing, ColourTintsAndAlphaBlends) {
    TImagePtr img = SolidImage(10, 10, 0xFFFFFFFFu);
    SetColor(255, 128, 0);
    DrawImage(img, 10, 10);
    SetColor(255, 255, 255);
    SetAlpha(0.5f);
    DrawImage(img, 30, 10);
    SetAlpha(1);
    SetBlend(SHADEBLEND);  // white times (255, 128, 0)
    DrawImage(img, 50, 10);
    SetColor(0, 0, 255);
    SetBlend(ALPHABLEND);
    DrawImage(img, 50, 10);
    SetBlend(SHADEBLEND);
    SetColor(255, 128, 0);
    DrawImage(img, 50, 10);  // blue times (255, 128, 0): black
    EXPECT_EQ(At(15, 15), 0xFF8000u);
    const uint32_t half = At(35, 15);
    for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((half >> shift) & 255), 128, 2);
    EXPECT_EQ(At(55, 15), 0u);
}

TEST_F(Drawing, StateSettersClampAndReadBack) {
    int r, g, b;
    SetColor(300, -5, 128);
    GetColor(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 128);
    SetAlpha(1.5f);
    EXPECT_EQ(GetAlpha(), 1.0f);
    SetAlpha(-1);
    EXPECT_EQ(GetAlpha(), 0.0f);
    SetBlend(LIGHTBLEND);
    EXPECT_EQ(GetBlend(), LIGHTBLEND);
    SetRotation(33);
    EXPECT_EQ(GetRotation(), 33.0f);
    float sx, sy;
    SetScale(2, 3);
    GetScale(sx, sy);
    EXPECT_EQ(sx, 2.0f);
    EXPECT_EQ(sy, 3.0f);
    int vx, vy, vw, vh;
    SetViewport(1, 2, 3, 4);
    GetViewport(vx, vy, vw, vh);
    EXPECT_EQ(vx + vy + vw + vh, 10);
    SetLineWidth(2.5f);
    EXPECT_EQ(GetLineWidth(), 2.5f);
    GetMaskColor(r, g, b);
    EXPECT_EQ(r * 65536 + g * 256 + b, 0xFF00FF);
}

TEST_F(Drawing, ViewportClipsInScreenSpaceWhateverTheOrigin) {
    SetOrigin(100, 100);
    SetViewport(50, 60, 20, 10);
    SetColor(0, 255, 0);
    DrawRect(-100, -100, 800, 600);
    TImagePtr img = SolidImage(400, 400, 0xFFFF0000u);
    SetColor(255, 255, 255);
    SetViewport(300, 300, 10, 10);
    DrawImage(img, 0, 0);
    EXPECT_EQ(At(50, 60), kGreen);
    EXPECT_EQ(At(69, 69), kGreen);
    EXPECT_EQ(At(49, 65), 0u);
    EXPECT_EQ(At(70, 65), 0u);
    EXPECT_EQ(At(60, 70), 0u);
    EXPECT_EQ(At(305, 305), kRed);
    EXPECT_EQ(At(311, 305), 0u);
    EXPECT_EQ(At(150, 150), 0u);
}

TEST_F(Drawing, EmptyViewportDrawsNothing) {
    SetViewport(10, 10, 0, 50);
    DrawRect(0, 0, 800, 600);
    SetViewport(900, 900, 10, 10);  // entirely off the screen
    DrawRect(0, 0, 800, 600);
    EXPECT_EQ(At(10, 10), 0u);
    EXPECT_EQ(At(400, 300), 0u);
}

TEST_F(Drawing, TexturedPolygonUsesItsOwnTextureCoordinates) {
    TImagePtr img = HalvesImage(8, 8);
    SetImageHandle(img, 4, 4);  // the image's handle is not applied
    SetOrigin(100, 100);
    // The blue half stretched over a 40x40 square, the red half over the next.
    DrawImagePoly(img, {0, 0, 0.5f, 0, 40, 0, 1, 0, 40, 40, 1, 1, 0, 40, 0.5f, 1});
    DrawImagePoly(img, {40, 0, 0, 0, 80, 0, 0.5f, 0, 80, 40, 0.5f, 1, 40, 40, 0, 1});
    EXPECT_EQ(At(102, 102), kBlue);
    EXPECT_EQ(At(137, 137), kBlue);
    EXPECT_EQ(At(142, 102), kRed);
    EXPECT_EQ(At(177, 137), kRed);
    EXPECT_EQ(At(98, 120), 0u);
    EXPECT_EQ(At(120, 142), 0u);
}

TEST_F(Drawing, TexturedPolygonTakesHandleScaleRotationAndTint) {
    TImagePtr img = SolidImage(4, 4, 0xFFFFFFFFu);
    SetOrigin(200, 200);
    SetHandle(10, 0);  // the point (10, 0) of the polygon lands on the origin
    SetScale(2, 2);
    SetRotation(90);
    SetColor(0, 255, 0);
    // A 20x10 rectangle: after the handle it spans x -10..10, y 0..10;
    // scaled and turned a quarter clockwise it covers x 180..200, y 180..220.
    DrawImagePoly(img, {0, 0, 0, 0, 20, 0, 1, 0, 20, 10, 1, 1, 0, 10, 0, 1});
    EXPECT_EQ(At(190, 200), kGreen);
    EXPECT_EQ(At(182, 184), kGreen);
    EXPECT_EQ(At(197, 217), kGreen);
    EXPECT_EQ(At(203, 200), 0u);
    EXPECT_EQ(At(190, 224), 0u);
}

// A polygon with a corner far off the screen or not a number at all (a
// rope whose particle a damaged level put there) draws nothing, and the
// drawing layer's integers never overflow on the way; one in reach draws.
TEST_F(Drawing, TexturedPolygonsWithCornersOutOfReachDrawNothing) {
    TImagePtr img = SolidImage(8, 8, 0xFFFFFFFFu);
    const float nan = std::nanf(""), inf = INFINITY;
    for (const float far : {1.5e9f, -1.5e9f, 3e7f, nan, inf, -inf}) {
        DrawImagePoly(img, {100, 100, 0, 0, far, 110, 1, 0, 300, 300, 1, 1, 100, 300, 0, 1});
        DrawImagePoly(img, {100, 100, 0, 0, 300, 100, 1, 0, 300, far, 1, 1, 100, 300, 0, 1});
    }
    EXPECT_EQ(At(150, 200), 0u);
    DrawImagePoly(img, {100, 100, 0, 0, 300, 110, 1, 0, 300, 300, 1, 1, 100, 300, 0, 1});
    Regrab();
    EXPECT_EQ(At(150, 200), kWhite);
}

TEST_F(Drawing, MaskColourBecomesTransparent) {
    TPixmapPtr pix = CreatePixmap(12, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x) pix->WritePixel(x, y, x >= 4 && x < 8 ? 0xFFFF00FFu : 0xFF0000FFu);
    TImagePtr masked = LoadImage(pix, MASKEDIMAGE);
    TImagePtr plain = LoadImage(pix, 0);
    EXPECT_EQ(LockImage(masked, 0)->ReadPixel(5, 1) >> 24, 0u);
    EXPECT_EQ(LockImage(plain, 0)->ReadPixel(5, 1), 0xFFFF00FFu);
    SetClsColor(40, 40, 40);
    Cls();
    DrawImage(masked, 10, 10);
    DrawImage(plain, 10, 20);
    EXPECT_EQ(At(11, 11), kBlue);
    EXPECT_EQ(At(15, 11), 0x282828u);
    EXPECT_EQ(At(15, 21), 0xFF00FFu);
    // The default flags mask too.
    EXPECT_EQ(LockImage(LoadImage(pix), 0)->ReadPixel(5, 1) >> 24, 0u);
}

TEST_F(Drawing, AnimImageCutsCellsRowByRow) {
    // Three cells across, two down (the sheet's extra columns are ignored).
    TPixmapPtr sheet = CreatePixmap(14, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) sheet->WritePixel(x, y, 0xFF000000u | ((y / 4) * 3 + x / 4));
    TImagePtr anim = LoadAnimImage(sheet, 4, 4, 1, 5, 0);
    ASSERT_TRUE(anim);
    ASSERT_EQ(anim->Frames(), 5);
    EXPECT_EQ(ImageWidth(anim), 4);
    EXPECT_EQ(ImageHeight(anim), 4);
    for (int f = 0; f < 5; ++f) EXPECT_EQ(LockImage(anim, f)->ReadPixel(2, 2) & 0xFF, uint32_t(f + 1));
    EXPECT_FALSE(LoadAnimImage(sheet, 4, 4, 2, 5, 0));   // needs 7 cells of 6
    EXPECT_FALSE(LoadAnimImage(sheet, 5, 5, 0, 3, 0));   // 2 cells fit
    EXPECT_FALSE(LoadAnimImage(sheet, 0, 4, 0, 1, 0));
}

TEST_F(Drawing, LockedPixelsAndGrabsReachTheScreen) {
    TImagePtr img = CreateImage(6, 6, 2, DYNAMICIMAGE);
    MidHandleImage(img);
    EXPECT_EQ(img->handleX, 3.0f);
    DrawImage(img, 100, 100);  // transparent: nothing, but the texture exists now
    TPixmapPtr pix = LockImage(img, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) pix->WritePixel(x, y, 0xFF00FF00u);
    UnlockImage(img, 0);
    DrawImage(img, 100, 100);
    EXPECT_EQ(At(98, 98), kGreen);
    EXPECT_EQ(At(103, 103), 0u);
    // The back buffer around it into frame 1, then drawn elsewhere.
    GrabImage(img, 94, 94, 1);
    EXPECT_EQ(LockImage(img, 1)->ReadPixel(5, 5) & 0xFFFFFF, kGreen);
    EXPECT_EQ(LockImage(img, 1)->ReadPixel(0, 0) & 0xFFFFFF, 0u);
    SetImageHandle(img, 0, 0);
    DrawImage(img, 300, 300, 1);
    Regrab();
    EXPECT_EQ(At(305, 305), kGreen);
}

TEST_F(Drawing, TexturesSurviveReopeningAndLosingTheDisplay) {
    TImagePtr img = SolidImage(8, 8, 0xFFFF0000u);
    DrawImage(img, 10, 10);
    ASSERT_TRUE(Graphics(800, 600, 0, 60));
    Cls();
    DrawImage(img, 20, 20);
    EXPECT_EQ(At(22, 22), kRed);
    PlatformTexturesLost();
    DrawImage(img, 40, 20);
    Regrab();
    EXPECT_EQ(At(42, 22), kRed);
    // A new renderer: the old textures went with the old one.
    SetGraphicsDriver("dx7");
    ASSERT_TRUE(Graphics(800, 600, 0, 60));
    SetGraphicsDriver("");
    Cls();
    DrawImage(img, 60, 20);
    Regrab();
    EXPECT_EQ(At(62, 22), kRed);
    EXPECT_EQ(GraphicsWidth(), 800);
    EXPECT_EQ(GraphicsHeight(), 600);
}

TEST_F(Drawing, SwappedFramePixelsAreDrawnNotTheOldTexture) {
    TImagePtr img = SolidImage(8, 8, 0xFFFF0000u);
    TImagePtr blue = SolidImage(8, 8, 0xFF0000FFu);
    TImagePtr wide = SolidImage(16, 8, 0xFF00FF00u);
    DrawImage(img, 10, 10);
    ASSERT_EQ(img->frames[0]->Version(), blue->frames[0]->Version());
    img->frames[0] = blue->frames[0];
    DrawImage(img, 30, 10);
    img->frames[0] = wide->frames[0];
    img->width = 16;
    DrawImage(img, 50, 10);
    EXPECT_EQ(At(12, 12), kRed);
    EXPECT_EQ(At(32, 12), kBlue);
    EXPECT_EQ(At(64, 12), kGreen);
}

TEST_F(Drawing, PrimitivesCoverTheirShapes) {
    SetColor(255, 0, 0);
    DrawOval(100, 100, 40, 20);
    SetColor(0, 255, 0);
    SetLineWidth(5);
    DrawLine(200, 100, 300, 100);
    SetLineWidth(1);
    SetColor(0, 0, 255);
    DrawPoly({400, 100, 440, 100, 400, 140});
    SetColor(255, 255, 255);
    SetRotation(45);
    DrawRect(600, 100, 20, 20);  // a diamond below its top corner
    EXPECT_EQ(At(120, 110), kRed);
    EXPECT_EQ(At(101, 101), 0u);  // outside the ellipse's corner
    EXPECT_EQ(At(250, 101), kGreen);
    EXPECT_EQ(At(250, 98), kGreen);
    EXPECT_EQ(At(250, 104), 0u);
    EXPECT_EQ(At(405, 105), kBlue);
    EXPECT_EQ(At(435, 135), 0u);
    EXPECT_EQ(At(600, 110), kWhite);
    EXPECT_EQ(At(612, 103), 0u);
}

// A fan that repeats a point has a flat triangle; the others still draw.
TEST_F(Drawing, FansWithARepeatedPointStillDraw) {
    SetColor(255, 0, 0);
    DrawPoly({100, 300, 160, 300, 160, 300, 100, 360});
    SetColor(0, 0, 255);
    TImagePtr img = SolidImage(4, 4, 0xFFFFFFFFu);
    DrawImagePoly(img, {300, 300, 0, 0, 360, 300, 1, 0, 360, 300, 1, 0, 360, 360, 1, 1, 300, 300, 0, 0});
    EXPECT_EQ(At(110, 310), kRed);
    EXPECT_EQ(At(150, 350), 0u);
    EXPECT_EQ(At(350, 340), kBlue);
    EXPECT_EQ(At(310, 350), 0u);
}

// A line is placed like an image at its first point: scale and rotation turn
// it about that point, the origin moves it.
TEST_F(Drawing, LineTurnsAndScalesAboutItsFirstPoint) {
    SetColor(0, 255, 0);
    SetLineWidth(3);
    SetOrigin(10, 0);
    SetScale(2, 2);
    SetRotation(90);
    DrawLine(100, 100, 120, 100);  // 40 pixels straight down from (110, 100)
    EXPECT_EQ(At(110, 105), kGreen);
    EXPECT_EQ(At(110, 135), kGreen);
    EXPECT_EQ(At(110, 145), 0u);
    EXPECT_EQ(At(125, 100), 0u);
    EXPECT_EQ(At(220, 200), 0u);
}

TEST_F(Drawing, TileImageFillsTheViewportAlignedToThePoint) {
    TImagePtr img = HalvesImage(10, 10);
    SetViewport(100, 100, 40, 20);
    TileImage(img, 3, 0);
    // Tiles start at x = 3 + 10k: red on [103, 108), blue on [108, 113) ...
    EXPECT_EQ(At(100, 105), kBlue);
    EXPECT_EQ(At(104, 105), kRed);
    EXPECT_EQ(At(109, 119), kBlue);
    EXPECT_EQ(At(134, 110), kRed);
    EXPECT_EQ(At(139, 110), kBlue);
    EXPECT_EQ(At(140, 110), 0u);
    EXPECT_EQ(At(110, 120), 0u);
}

TEST_F(Drawing, BuiltInFontMeasuresAndDraws) {
    EXPECT_EQ(TextWidth("abc"), 18);
    EXPECT_EQ(TextWidth(""), 0);
    EXPECT_EQ(TextHeight("x"), 11);
    SetColor(0, 255, 0);
    DrawText("H", 10, 10);
    int lit = 0;
    for (int y = 10; y < 21; ++y)
        for (int x = 10; x < 16; ++x) lit += At(x, y) == kGreen;
    EXPECT_GT(lit, 10);
    EXPECT_EQ(At(16, 15), 0u);
}

// A font of one glyph whose advance is fractional: widths truncate after each glyph.
class THalfFont : public TImageFont {
public:
    int Height() const override { return 7; }
    int CountGlyphs() const override { return 1; }
    int CharToGlyph(int cp) const override { return cp == 'a' ? 0 : -1; }
    TImageGlyphPtr LoadGlyph(int index) override {
        auto g = std::make_shared<TImageGlyph>();
        g->advance = 2.5f;
        return g;
    }
};

TEST_F(Drawing, ImageFontWidthsTruncateAfterEachGlyph) {
    SetImageFont(std::make_shared<THalfFont>());
    EXPECT_EQ(TextWidth("aaa"), 6);   // 2, 4, 6: not 7.5
    EXPECT_EQ(TextWidth("a?a"), 4);   // no glyph for '?'
    EXPECT_EQ(TextHeight("a"), 7);
    SetImageFont(nullptr);
    EXPECT_EQ(TextWidth("aaa"), 18);
}

TEST_F(Drawing, SavesTheScreenAsPng) {
    TTempDir dir;
    SetColor(10, 20, 30);
    DrawRect(0, 0, 800, 600);
    ASSERT_TRUE(SaveScreenPNG(dir.File("shot.png")));
    TPixmapPtr back = LoadPixmap(dir.File("shot.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 800);
    EXPECT_EQ(back->ReadPixel(400, 300), 0xFF0A141Eu);
}

// Four quadrants: red, green above; blue, white below.
TImagePtr QuadrantsImage(int n) {
    TPixmapPtr pix = CreatePixmap(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            pix->WritePixel(x, y, y < n / 2 ? (x < n / 2 ? 0xFFFF0000u : 0xFF00FF00u) : (x < n / 2 ? 0xFF0000FFu : 0xFFFFFFFFu));
    return LoadImage(pix, 0);
}

TEST_F(Drawing, TexturedQuadsOfEveryShapeShowTheirPictureTheRightWayRound) {
    TImagePtr img = QuadrantsImage(16);
    // Rectangles upright, nearly upright, turned and scaled are drawn as one
    // copy; a squashed quad and a mirrored one stay triangles. Each must show
    // the texture where its corners put it.
    struct Case {
        const char* what;
        float cx, cy, w, h, degrees, skew;  // skew: the top edge shifted right
        bool mirrored;
    } cases[] = {
        {"upright", 100, 100, 40, 40, 0, 0, false},    {"a hair turned", 200, 100, 40, 40, 0.4f, 0, false},
        {"turned", 300, 100, 40, 40, 30, 0, false},    {"stretched", 420, 100, 60, 30, -75, 0, false},
        {"squashed", 100, 250, 40, 40, 0, 12, false},  {"mirrored", 200, 250, 40, 40, 10, 0, true},
        {"upside down", 300, 250, 40, 40, 180, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Cls();
        Regrab();
        const float r = c.degrees * 3.14159265f / 180.0f, cs = std::cos(r), sn = std::sin(r);
        // Screen point of the texture point (u, v).
        auto at = [&](float u, float v, float& x, float& y) {
            float lx = (u - 0.5f) * c.w, ly = (v - 0.5f) * c.h;
            if (c.mirrored) lx = -lx;
            lx += c.skew * (0.5f - v);
            x = c.cx + lx * cs - ly * sn;
            y = c.cy + lx * sn + ly * cs;
        };
        std::vector<float> q;
        for (const auto& uv : {std::pair{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}) {
            float x = 0, y = 0;
            at(uv.first, uv.second, x, y);
            q.insert(q.end(), {x, y, uv.first, uv.second});
        }
        DrawImageQuad(img, q);
        const struct {
            float u, v;
            uint32_t colour;
        } probes[] = {{0.25f, 0.25f, kRed}, {0.75f, 0.25f, kGreen}, {0.25f, 0.75f, kBlue}, {0.75f, 0.75f, kWhite}};
        for (const auto& p : probes) {
            float x = 0, y = 0;
            at(p.u, p.v, x, y);
            EXPECT_EQ(At(static_cast<int>(x), static_cast<int>(y)), p.colour) << p.u << "," << p.v;
        }
        float x = 0, y = 0;
        at(1.3f, 0.5f, x, y);  // beside the quad
        EXPECT_EQ(At(static_cast<int>(x), static_cast<int>(y)), 0u);
    }
}

TEST_F(Drawing, OpaquePicturesCoverWhatIsUnderThemAndOthersStillBlend) {
    const struct {
        const char* what;
        uint32_t corner;  // the picture's top-left pixel; the rest is opaque green
        float alpha, degrees;
        uint32_t centre, topLeft;  // expected over a red ground
    } cases[] = {
        {"opaque", 0xFF00FF00u, 1, 0, 0x00FF00, 0x00FF00},
        {"opaque at half alpha", 0xFF00FF00u, 0.5f, 0, 0x7F7F00, 0x7F7F00},
        {"one clear pixel", 0x0000FF00u, 1, 0, 0x00FF00, 0xFF0000},
        {"opaque and turned", 0xFF00FF00u, 1, 45, 0x00FF00, 0xFF0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetColor(255, 0, 0);
        SetAlpha(1);
        SetRotation(0);
        DrawRect(0, 0, 800, 600);
        TPixmapPtr pix = CreatePixmap(20, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) pix->WritePixel(x, y, x == 0 && y == 0 ? c.corner : 0xFF00FF00u);
        TImagePtr img = LoadImage(pix, 0);
        SetColor(255, 255, 255);
        SetAlpha(c.alpha);
        SetRotation(c.degrees);
        MidHandleImage(img);
        DrawImage(img, 400, 300);
        SetRotation(0);
        SetAlpha(1);
        Regrab();
        const uint32_t centre = At(400, 300), corner = At(390, 290);
        for (int shift : {0, 8, 16}) {
            EXPECT_NEAR(static_cast<int>((centre >> shift) & 255), static_cast<int>((c.centre >> shift) & 255), 2);
            EXPECT_NEAR(static_cast<int>((corner >> shift) & 255), static_cast<int>((c.topLeft >> shift) & 255), 2);
        }
    }
}

}  // namespace
