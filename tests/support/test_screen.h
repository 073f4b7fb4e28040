// The headless display for tests that draw and read the screen back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/pixmap.h"

// Opens the 800x600 display cleared to (r, g, b), with the drawing state at
// rest: no scale, turn or origin; white, opaque, alpha blending. False when
// there is no display to draw on.
inline bool OpenTestScreen(int r = 0, int g = 0, int b = 0) {
    if (!Graphics(800, 600, 0, 60)) return false;
    SetClsColor(r, g, b);
    Cls();
    SetScale(1, 1);
    SetRotation(0);
    SetOrigin(0, 0);
    SetViewport(0, 0, 800, 600);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetBlend(ALPHABLEND);
    return true;
}

// A w x h image with one frame per colour (ARGB), each frame filled with it.
inline TImagePtr SolidImage(int w, int h, const std::vector<uint32_t>& colours, int flags = 0) {
    TImagePtr img = CreateImage(w, h, static_cast<int>(colours.size()), flags);
    for (size_t f = 0; f < colours.size(); ++f) {
        TPixmapPtr px = LockImage(img, static_cast<int>(f));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px->WritePixel(x, y, colours[f]);
        UnlockImage(img, static_cast<int>(f));
    }
    return img;
}
inline TImagePtr SolidImage(int w, int h, uint32_t colour, int flags = 0) {
    return SolidImage(w, h, std::vector<uint32_t>{colour}, flags);
}

// A filtered w x h picture of noise in all four channels, so every weight,
// tint, fade and alpha shows.
inline TImagePtr NoiseImage(int w, int h, uint32_t seed) {
    TImagePtr img = CreateImage(w, h, 1, FILTEREDIMAGE);
    TPixmapPtr px = LockImage(img, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            px->WritePixel(x, y, seed ^ (seed >> 13));
        }
    UnlockImage(img, 0);
    return img;
}

// A colour without its alpha, as 0xRRGGBB.
inline uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFF; }
inline uint32_t Rgb(const TPixmapPtr& p, int x, int y) { return Rgb(p->ReadPixel(x, y)); }

// The largest difference of one colour channel between two pictures of one
// size (alpha left out).
inline int MaxChannelDiff(const TPixmapPtr& a, const TPixmapPtr& b) {
    int worst = 0;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x) {
            const uint32_t p = a->ReadPixel(x, y), q = b->ReadPixel(x, y);
            for (int s = 0; s < 24; s += 8) {
                const int d = static_cast<int>((p >> s) & 0xFF) - static_cast<int>((q >> s) & 0xFF);
                worst = std::max(worst, d < 0 ? -d : d);
            }
        }
    return worst;
}
