/*
 * Shows a brief glow that loses alpha and size on each update and dies when either runs out.
 * CreateFlash fills one in and hands it to the visuals list, which it leaves through Death.
 */
#include "shell/visuals/flash.h"

#include "framework/core/graphics_state.h"
#include "shell/app/resource_binding.h"

int TFlash::Init(int x_, int y_, float scale_, float alpha_, const TColorPtr& color_, float speed_, int under) {
    x = x_;
    y = y_;
    scale = scale_;
    alpha = alpha_;
    color = color_;
    speed = speed_;
    Under = under;
    // The picture may be null: Draw then does nothing, while Update still runs the flash to its
    // end.
    Image = gImageFlash;
    frame = 0;
    return 0;
}

int TFlash::Update(float) {
    // With alpha 0.2 and speed 3 each update takes 0.027, so the eighth one ends the flash.
    alpha -= 0.009f * speed;
    frame = 5;
    scale -= 0.004f * speed;
    if (alpha <= 0) {
        alpha = 0;
        Death = 1;
    }
    if (scale <= 0) {
        scale = 0;
        Death = 1;
    }
    return 0;
}

int TFlash::Draw() {
    if (!Image) return 0;
    PushGraphicsState();
    SetBlend(LIGHTBLEND);
    if (color) SetColor(color->r * 2, color->g * 2, color->b * 2);
    SetAlpha(alpha);
    SetScale(scale, scale);
    // A flash picture with fewer frames shows its last one.
    int f = frame < Image->Frames() ? frame : Image->Frames() - 1;
    DrawImage(Image, static_cast<float>(x), static_cast<float>(y), f);
    PopGraphicsState();
    return 0;
}

TFlashPtr TFlash::CreateFlash(int x, int y, float scale, float alpha, const TColorPtr& color, float speed, int under) {
    auto flash = std::make_shared<TFlash>();
    flash->Init(x, y, scale, alpha, color, speed, under);
    return AddVisual(flash);
}
