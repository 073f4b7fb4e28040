// Narrowing the clip to part of a widget while it draws.
#pragma once

#include "platform/graphics.h"

// Sets the viewport to the rectangle (x, y, w, h) given in drawing
// coordinates (relative to the origin), cut to the viewport in force, so a
// widget can hide part of a picture without drawing outside its own clip.
inline void ClipToLocalRect(float x, float y, float w, float h) {
    int vx, vy, vw, vh;
    GetViewport(vx, vy, vw, vh);
    float ox, oy;
    GetOrigin(ox, oy);
    int l = static_cast<int>(ox + x), t = static_cast<int>(oy + y);
    int r = static_cast<int>(ox + x + w), b = static_cast<int>(oy + y + h);
    if (l < vx) l = vx;
    if (t < vy) t = vy;
    if (r > vx + vw) r = vx + vw;
    if (b > vy + vh) b = vy + vh;
    SetViewport(l, t, r - l, b - t);
}
