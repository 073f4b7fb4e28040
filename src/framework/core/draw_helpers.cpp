// The helpers that read or change the drawing state.
#include "framework/core/graphics_state.h"
#include "framework/core/helpers.h"

int IsOffScreen(int x, int y, int r) {
    // The circle is tested by its bounding square, and touching an edge still counts as on screen:
    // with r 10, x = -10 gives 0 and x = -11 gives 1.
    return x - r > GraphicsWidth() || x + r < 0 || y - r > GraphicsHeight() || y + r < 0 ? 1 : 0;
}

int TextWidthInFont(const std::string& text, const TImageFontPtr& font) {
    PushGraphicsState();
    // Changes the current font, so the push and pop around it keep the caller's.
    if (font) SetImageFont(font);
    int w = TextWidth(text);
    PopGraphicsState();
    return w;
}

int FontHeight(const TImageFontPtr& font) {
    PushGraphicsState();
    if (font) SetImageFont(font);
    int h = TextHeight("X");
    PopGraphicsState();
    return h;
}

void DrawImageClipped(const TImagePtr& image, float x, float y, float ox, float oy, float w, float h,
                      int frame) {
    if (!image) return;
    int vx, vy, vw, vh;
    GetViewport(vx, vy, vw, vh);
    int cx = static_cast<int>(x), cy = static_cast<int>(y);
    if (image->handleX != 0 && image->width > 0)
        cx = static_cast<int>(x - image->handleX / image->width * w);
    if (image->handleY != 0 && image->height > 0)
        cy = static_cast<int>(y - image->handleY / image->height * h);
    // Placed relative to the current viewport's corner; w and h are passed on as given, not cut to
    // that viewport's size.
    SetViewport(vx + cx, vy + cy, static_cast<int>(w), static_cast<int>(h));
    DrawImage(image, x - ox, y - oy, frame);
    SetViewport(vx, vy, vw, vh);
}
