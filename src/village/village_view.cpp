/*
 * Decides whether something to be drawn can touch the viewport, so that drawing outside it can be
 * skipped. With shortCuts_ off every box counts as visible, but a null image never does.
 */
#include "village/village_view.h"

#include <algorithm>
#include <cmath>

bool TVillageDrawView::BoxOnView(float x, float y, float w, float h, float hx, float hy, float sx, float sy,
                             float margin) const {
    if (!shortCuts_) return true;
    float ox, oy;
    GetOrigin(ox, oy);
    int vx, vy, vw, vh;
    GetViewport(vx, vy, vw, vh);
    const float ax = x + ox, ay = y + oy;
    // A negative scale swaps the edges: ax 200, w 100, hx 30 and sx -1 give x0 230 and x1 130,
    // hence the min and max below.
    const float x0 = ax - sx * hx, x1 = ax + sx * (w - hx);
    const float y0 = ay - sy * hy, y1 = ay + sy * (h - hy);
    const float left = std::min(x0, x1) - margin, right = std::max(x0, x1) + margin;
    const float top = std::min(y0, y1) - margin, bottom = std::max(y0, y1) + margin;
    // A pixel is drawn where its box is entered; a pixel of slack each side.
    return right >= vx - 1 && left <= vx + vw + 1 && bottom >= vy - 1 && top <= vy + vh + 1;
}

bool TVillageDrawView::ImageOnView(const TImagePtr& img, float x, float y) const {
    if (!img) return false;
    float sx, sy;
    GetScale(sx, sy);
    return BoxOnView(x, y, static_cast<float>(img->width), static_cast<float>(img->height), img->handleX,
                     img->handleY, sx, sy);
}
