// Shared between the drawing layer's own files: the drawing state, the
// texture cache and the primitive that every image drawing goes through.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics.h"

struct TDrawState {
    int r = 255, g = 255, b = 255;
    float alpha = 1;
    int blend = ALPHABLEND;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    float originX = 0, originY = 0;
    float handleX = 0, handleY = 0;
    int vpX = 0, vpY = 0, vpW = 0, vpH = 0;
    float lineWidth = 1;
    TImageFontPtr font;
    int maskR = 255, maskG = 0, maskB = 255;
    int clsR = 0, clsG = 0, clsB = 0;
    // The 2x2 transform: rotation times scale.
    float ix = 1, iy = 0, jx = 0, jy = 1;

    // Screen position of a local point (relative to the shape's anchor at
    // screen point ax, ay).
    void Transform(float lx, float ly, float ax, float ay, float& outX, float& outY) const {
        outX = lx * ix + ly * iy + ax;
        outY = lx * jx + ly * jy + ay;
    }
};

TDrawState& DrawState();

// One texture per image frame, made from the frame's pixels when first
// drawn and again when the pixels change or the renderer loses them.
struct TFrameTexture {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<TPixmap> source;  // the pixmap last uploaded (frames may be swapped)
    int width = 0, height = 0;
    uint32_t version = 0;
    uint64_t serial = 0;  // the renderer it belongs to
    uint64_t epoch = 0;   // the texture generation it was made in
    bool filtered = false;
    bool opaque = false;  // every pixel of the upload has full alpha
    uint64_t failedSerial = 0, failedEpoch = 0;  // the renderer refused it: not asked again
};
struct TImageTextures {
    std::vector<TFrameTexture> frames;
    ~TImageTextures();
};

// Serial number of the current renderer (0: none), bumped for each new one.
uint64_t RendererSerial();

// The frame's texture with the current colour, alpha and blend applied; null
// when nothing can be drawn (no display, no frame, empty viewport).
SDL_Texture* PrepareFrameTexture(const TImagePtr& img, int frame);
// False when drawing would put nothing on the screen (no renderer, or the
// viewport is empty). Also applies the viewport to the renderer.
bool DrawingPossible();
SDL_BlendMode SDLBlend(int mode);
SDL_Color DrawColor();

// Draws the source rectangle of a frame as a box of dw x dh local units
// whose point (hx, hy) lands on the screen point (ax, ay), through the
// current scale and rotation.
void DrawFrameBox(const TImagePtr& img, int frame, float ax, float ay, float dw, float dh, float hx,
                  float hy, const SDL_Rect& src);

// The mask colour made fully transparent in the pixmap.
void ApplyMaskColor(TPixmap& pix);
// Gives a newly made window the title and icon set so far.
void ApplyWindowSettings();
