// Draws a test scene of the drawing layer: rotated and scaled images,
// additive light, tint and alpha, a clipped viewport, a textured polygon,
// primitives and text. `--png out.png` saves one frame headless; otherwise
// the scene shows in a window until it is closed. `--driver ogl` picks the
// OpenGL renderer.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/stop_signal.h"

namespace {

// A 64x64 picture: a shaded ball with a white highlight, transparent around.
TImagePtr MakeBall(uint32_t colour) {
    TPixmapPtr pix = CreatePixmap(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float dx = x - 31.5f, dy = y - 31.5f, d = std::sqrt(dx * dx + dy * dy);
            if (d > 30) continue;
            float light = 1.0f - 0.6f * d / 30.0f;
            uint32_t r = static_cast<uint32_t>(((colour >> 16) & 255) * light);
            uint32_t g = static_cast<uint32_t>(((colour >> 8) & 255) * light);
            uint32_t b = static_cast<uint32_t>((colour & 255) * light);
            pix->WritePixel(x, y, 0xFF000000u | (r << 16) | (g << 8) | b);
        }
    for (int y = 12; y < 22; ++y)
        for (int x = 16; x < 26; ++x) pix->WritePixel(x, y, 0xFFFFFFFFu);
    return LoadImage(pix, FILTEREDIMAGE);
}

// A 64x64 checkerboard with an arrow pointing right, so that rotation shows.
TImagePtr MakeArrowTile() {
    TPixmapPtr pix = CreatePixmap(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool dark = ((x / 8) + (y / 8)) % 2;
            pix->WritePixel(x, y, dark ? 0xFF2E5A88u : 0xFF7FB2E5u);
        }
    for (int y = 0; y < 64; ++y)
        for (int x = 8; x < 56; ++x) {
            bool shaft = x < 40 && y >= 28 && y < 36;
            bool head = x >= 40 && std::abs(y - 32) < (56 - x);
            if (shaft || head) pix->WritePixel(x, y, 0xFFF5C242u);
        }
    // A magenta border that the mask colour makes transparent.
    for (int i = 0; i < 64; ++i) {
        pix->WritePixel(i, 0, 0xFFFF00FFu);
        pix->WritePixel(i, 63, 0xFFFF00FFu);
    }
    return LoadImage(pix, MASKEDIMAGE);
}

void DrawScene(const TImagePtr& ball, const TImagePtr& arrow, const TImagePtr& glow) {
    SetClsColor(24, 28, 40);
    Cls();
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    SetAlpha(1);

    // Row 1: the arrow tile unrotated, at 2x, rotated 30 and 90 degrees.
    MidHandleImage(arrow);
    DrawImage(arrow, 70, 80);
    SetScale(2, 2);
    DrawImage(arrow, 220, 100);
    SetScale(1.5f, 1.5f);
    SetRotation(30);
    DrawImage(arrow, 380, 90);
    SetRotation(90);
    SetScale(1, 1);
    DrawImage(arrow, 500, 80);
    SetRotation(0);
    SetScale(-1, 1);
    DrawImage(arrow, 600, 80);  // mirrored
    SetScale(1, 1);

    // Row 2: red, green and blue light added into white where they meet.
    SetBlend(LIGHTBLEND);
    MidHandleImage(glow);
    SetColor(255, 0, 0);
    DrawImage(glow, 100, 260);
    SetColor(0, 255, 0);
    DrawImage(glow, 140, 260);
    SetColor(0, 0, 255);
    DrawImage(glow, 120, 295);
    SetColor(255, 255, 255);

    // Tint and alpha on the ball.
    SetBlend(ALPHABLEND);
    MidHandleImage(ball);
    DrawImage(ball, 260, 280);
    SetColor(120, 255, 120);
    DrawImage(ball, 340, 280);
    SetColor(255, 255, 255);
    SetAlpha(0.4f);
    DrawImage(ball, 420, 280);
    SetAlpha(1);

    // A viewport: the tiled arrow clipped to a screen rectangle, while the
    // origin moves the tiles.
    SetOrigin(13, 7);
    SetViewport(500, 220, 250, 120);
    TileImage(arrow, 0, 0);
    SetViewport(0, 0, GraphicsWidth(), GraphicsHeight());
    SetOrigin(0, 0);
    SetColor(255, 255, 255);
    SetAlpha(0.8f);
    DrawLine(500, 220, 750, 220);
    DrawLine(500, 340, 750, 340);
    SetAlpha(1);

    // Row 3: a textured quad with its own texture coordinates (the left half
    // of the arrow tile stretched over a kite), primitives and text.
    SetOrigin(120, 470);
    SetRotation(15);
    DrawImagePoly(arrow, {-80, 0, 0, 0, 0, -70, 0.5f, 0, 90, 0, 0.5f, 1, 0, 60, 0, 1});
    SetRotation(0);
    SetOrigin(0, 0);
    SetColor(230, 90, 60);
    DrawRect(270, 420, 90, 60);
    SetColor(90, 200, 120);
    DrawOval(380, 420, 100, 60);
    SetColor(240, 220, 90);
    SetLineWidth(4);
    DrawLine(500, 420, 600, 490);
    SetLineWidth(1);
    SetColor(120, 160, 250);
    DrawPoly({640, 480, 690, 410, 740, 480});
    SetRotation(45);
    SetColor(250, 250, 250);
    DrawRect(720, 380, 20, 20);
    SetRotation(0);

    SetColor(255, 255, 255);
    DrawText("Lumo drawing layer: images, light, tint, clipping, polygons", 20, 540);
    SetScale(2, 2);
    SetColor(250, 210, 120);
    DrawText("Hello, gfx! 0123456789", 20, 560);
    SetScale(1, 1);
    SetColor(255, 255, 255);
}

}  // namespace

int main(int argc, char** argv) {
    InstallStopSignals();
    std::string png, driver = "dx7";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0) png = argv[i + 1];
        if (std::strcmp(argv[i], "--driver") == 0) driver = argv[i + 1];  // "ogl", "dx7" or other
    }
    if (!png.empty() && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    SetGraphicsDriver(driver);
    if (!Graphics(800, 600, 0, 60)) {
        std::fprintf(stderr, "lumo-gfxdemo: no display\n");
        return 1;
    }
    TImagePtr ball = MakeBall(0xFF4FA3F0u);
    TImagePtr arrow = MakeArrowTile();
    TImagePtr glow = MakeBall(0xFFFFFFFFu);
    if (!png.empty()) {
        DrawScene(ball, arrow, glow);
        bool ok = SaveScreenPNG(png);
        Flip();
        std::printf("%s %s\n", ok ? "saved" : "failed to save", png.c_str());
        return ok ? 0 : 1;
    }
    while (!AppTerminate() && !KeyHit(KEY_ESCAPE)) {
        DrawScene(ball, arrow, glow);
        Flip();
        DelayMillis(16);
    }
    CloseGraphics();
    if (StopSignal()) EndByStopSignal();
    return 0;
}
