// Pixel collision layers. A shape is the screen box a drawing covers, with
// the alpha of the image behind it (or solid for rectangles). Shapes are
// placed with the origin, handle and scale of the drawing state; rotation is
// not applied (a rotated image collides as its unrotated box).
#include <algorithm>
#include <array>
#include <cmath>

#include "graphics.h"
#include "graphics_internal.h"

namespace {

struct TShape {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<uint8_t> solid;  // w * h flags; empty: every pixel solid
    TCollisionId id;

    bool Solid(int px, int py) const {
        return solid.empty() || solid[static_cast<size_t>(py - y) * w + (px - x)] != 0;
    }
};

std::array<std::vector<TShape>, 32> gLayers;

// The screen pixels [left, right) covered by a box of `size` local units whose
// point `handle` sits on `anchor`, at scale `scale`.
void Span(float anchor, float size, float handle, float scale, int& from, int& to) {
    const float a = anchor - scale * handle, b = anchor + scale * (size - handle);
    from = static_cast<int>(std::floor(std::min(a, b) + 0.5f));
    to = static_cast<int>(std::floor(std::max(a, b) + 0.5f));
}

std::vector<TCollisionId> Collide(TShape&& shape, uint32_t collideMask, uint32_t writeMask) {
    std::vector<TCollisionId> hits;
    if (shape.w > 0 && shape.h > 0) {
        for (int layer = 0; layer < 32; ++layer) {
            if (!(collideMask & (1u << layer))) continue;
            for (const TShape& other : gLayers[layer]) {
                const int x0 = std::max(shape.x, other.x), x1 = std::min(shape.x + shape.w, other.x + other.w);
                const int y0 = std::max(shape.y, other.y), y1 = std::min(shape.y + shape.h, other.y + other.h);
                bool touching = false;
                for (int py = y0; py < y1 && !touching; ++py)
                    for (int px = x0; px < x1 && !touching; ++px)
                        touching = shape.Solid(px, py) && other.Solid(px, py);
                if (touching && std::find(hits.begin(), hits.end(), other.id) == hits.end()) hits.push_back(other.id);
            }
        }
    }
    for (int layer = 0; layer < 32; ++layer)
        if (writeMask & (1u << layer)) gLayers[layer].push_back(shape);
    return hits;
}

}  // namespace

void ResetCollisions(uint32_t mask) {
    for (int layer = 0; layer < 32; ++layer)
        if (mask == 0 || (mask & (1u << layer))) gLayers[layer].clear();
}

std::vector<TCollisionId> CollideImage(const TImagePtr& img, float x, float y, int frame, uint32_t collideMask,
                                       uint32_t writeMask, TCollisionId id) {
    if (!img || frame < 0 || frame >= img->Frames() || !img->frames[frame]) return {};
    const TDrawState& st = DrawState();
    const TPixmap& pix = *img->frames[frame];
    TShape shape;
    shape.id = std::move(id);
    const float ax = x + st.originX, ay = y + st.originY;
    int x0, x1, y0, y1;
    Span(ax, static_cast<float>(img->width), img->handleX, st.scaleX, x0, x1);
    Span(ay, static_cast<float>(img->height), img->handleY, st.scaleY, y0, y1);
    shape.x = x0;
    shape.y = y0;
    shape.w = x1 - x0;
    shape.h = y1 - y0;
    if (shape.w > 0 && shape.h > 0 && st.scaleX != 0 && st.scaleY != 0) {
        shape.solid.resize(static_cast<size_t>(shape.w) * shape.h);
        // Each screen pixel takes the image pixel under its centre.
        for (int py = 0; py < shape.h; ++py) {
            const float ly = (y0 + py + 0.5f - ay) / st.scaleY + img->handleY;
            const int sy = static_cast<int>(std::floor(ly));
            for (int px = 0; px < shape.w; ++px) {
                const float lx = (x0 + px + 0.5f - ax) / st.scaleX + img->handleX;
                const int sx = static_cast<int>(std::floor(lx));
                shape.solid[static_cast<size_t>(py) * shape.w + px] = (pix.ReadPixel(sx, sy) >> 24) != 0;
            }
        }
    } else {
        shape.w = shape.h = 0;
    }
    return Collide(std::move(shape), collideMask, writeMask);
}

std::vector<TCollisionId> CollideRect(float x, float y, float w, float h, uint32_t collideMask, uint32_t writeMask,
                                      TCollisionId id) {
    const TDrawState& st = DrawState();
    TShape shape;
    shape.id = std::move(id);
    int x0, x1, y0, y1;
    Span(x + st.originX, w, st.handleX, st.scaleX, x0, x1);
    Span(y + st.originY, h, st.handleY, st.scaleY, y0, y1);
    shape.x = x0;
    shape.y = y0;
    shape.w = x1 - x0;
    shape.h = y1 - y0;
    return Collide(std::move(shape), collideMask, writeMask);
}
