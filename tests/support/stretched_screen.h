// The 800x600 display shown on windows of other shapes, as a full screen on
// a 5:4 or 16:9 desktop shows it, on the software renderer or on OpenGL
// without an X server; and a pattern of coloured blocks to find in the
// pictures read back from it.
#pragma once

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "platform/sdl_internal.h"
#include "support/test_screen.h"

// The displays opened from now on draw through SDL's OpenGL renderer on the
// offscreen video driver (Mesa's rasteriser through EGL, no X server). The
// harness puts the drivers back after the test.
inline void UseOffscreenOpenGL() {
    CloseGraphics();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("SDL_RENDER_DRIVER");
    SetGraphicsDriver("ogl");
}

// Every library loaded by now stays loaded until the process ends. Mesa's
// driver keeps some of what it allocates for good, and SDL lets the driver go
// as each OpenGL display closes: kept loaded, it is still known by name when
// the leak check reads the allocations at the end, which passes over those
// of the driver's libraries (tests/lsan_suppressions.txt), and only those.
inline void KeepLoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// Whether the open display draws through OpenGL; when it does, its driver's
// libraries stay loaded (above).
inline bool DrawsThroughOpenGL() {
    SDL_RendererInfo info;
    SDL_Renderer* r = PlatformRenderer();
    const bool opengl = r && SDL_GetRendererInfo(r, &info) == 0 && std::string(info.name) == "opengl";
    if (opengl) KeepLoadedLibraries();
    return opengl;
}

// The 800x600 display in a window of w x h: stretched to the largest size
// of its shape that fits, with bars beside it where the shapes differ, as a
// full screen of that size shows it. The window is made at that size (the
// offscreen driver's OpenGL surface keeps the size its window was made
// with), the display opened on it, and the window given the size again as
// the desktop gives it to a full-screen window. Cleared to (r, g, b), the
// drawing state at rest. False when no display opens.
inline bool OpenStretchedTestScreen(int w, int h, int r = 0, int g = 0, int b = 0) {
    CloseGraphics();
    if (!Graphics(w, h, 0, 60) || !OpenTestScreen(r, g, b)) return false;
    SDL_SetWindowSize(PlatformWindow(), w, h);
    Cls();
    return true;
}

// Blocks of known colours at the display's four corners and in its middle.
struct TGrabBlock {
    int x, y, w, h;
    uint32_t rgb;
};
inline constexpr TGrabBlock kGrabBlocks[] = {
    {0, 0, 40, 30, 0xE03020},     {760, 0, 40, 30, 0x20C040},  {0, 570, 40, 30, 0x3050E0},
    {760, 570, 40, 30, 0xE0C020}, {380, 280, 40, 40, 0xC020C0},
};

// Draws the blocks, each colour's channels scaled by `shade` (0..1].
inline void DrawGrabPattern(float shade = 1.0f) {
    SetAlpha(1);
    for (const TGrabBlock& b : kGrabBlocks) {
        SetColor(static_cast<int>(((b.rgb >> 16) & 255) * shade), static_cast<int>(((b.rgb >> 8) & 255) * shade),
                 static_cast<int>((b.rgb & 255) * shade));
        DrawRect(static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.w), static_cast<float>(b.h));
    }
    SetColor(255, 255, 255);
}

// Where a picture of the whole display differs from the pattern drawn with
// `shade` over `background` (0xRRGGBB): each block's colour a little inside
// each of its corners and the background a little outside its sides, each
// channel within `tolerance`. Empty when the picture is right. ("A little":
// a renderer drawing at a scale may end a block a real pixel short, which
// can move its edge in the picture by a display pixel or two.)
inline std::string GrabPatternMismatches(const TPixmapPtr& pic, uint32_t background, float shade = 1.0f,
                                         int tolerance = 0) {
    constexpr int kEdge = 2;
    std::string out;
    if (!pic || pic->Width() != 800 || pic->Height() != 600) return "not a picture of the 800x600 display";
    auto near = [tolerance](uint32_t a, uint32_t b) {
        for (int s = 0; s < 24; s += 8) {
            const int d = static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255);
            if (d > tolerance || d < -tolerance) return false;
        }
        return true;
    };
    auto expect = [&](int x, int y, uint32_t want) {
        if (x < 0 || y < 0 || x >= 800 || y >= 600) return;
        const uint32_t got = Rgb(pic, x, y);
        char line[48];
        std::snprintf(line, sizeof line, " (%d,%d) %06x not %06x", x, y, got, want);
        if (!near(got, want)) out += line;
    };
    for (const TGrabBlock& b : kGrabBlocks) {
        const uint32_t colour = static_cast<uint32_t>(((b.rgb >> 16) & 255) * shade) << 16 |
                                static_cast<uint32_t>(((b.rgb >> 8) & 255) * shade) << 8 |
                                static_cast<uint32_t>((b.rgb & 255) * shade);
        const int x0 = b.x + kEdge, y0 = b.y + kEdge, x1 = b.x + b.w - 1 - kEdge, y1 = b.y + b.h - 1 - kEdge;
        for (int x : {x0, x1})
            for (int y : {y0, y1}) expect(x, y, colour);
        expect(b.x - 1 - kEdge, y0, background);
        expect(x1 + 1 + 2 * kEdge, y1, background);
        expect(x0, b.y - 1 - kEdge, background);
        expect(x1, y1 + 1 + 2 * kEdge, background);
    }
    return out;
}
