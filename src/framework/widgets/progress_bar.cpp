/*
 * Turns a percentage into a filled width or height and draws the bar images clipped to it.
 * SetState stores the fill in pixels, Draw only reads it, and Update runs the light's pulse
 * separately.
 */
#include "framework/widgets/progress_bar.h"

#include "framework/core/graphics_state.h"
#include "framework/widgets/local_clip.h"
#include "platform/clock.h"
#include "platform/random.h"

int TProgressBar::SetState(float p) {
    if (p > 100) p = 100;
    Progress = p;
    State = p / 100;
    // The fill is worked out from the width at this moment, so SetState must be called again after
    // a resize.
    CurWidth = _width * State;
    return 0;
}

int TProgressBar::Update(float dt) {
    switch (AlphaState) {
    case 0:
        // At the default Speed of 0.005 the light takes 80 units of dt to climb from 0 to 0.4.
        Alpha += Speed * dt;
        if (Alpha >= 0.4f) AlphaState = 1;
        break;
    case 1:
        Alpha -= Speed * dt;
        if (Alpha <= 0) {
            Alpha = 0;
            AlphaUpd = CurrentMillis();
            AlphaState = 2;
        }
        break;
    default:
        // The rest lasts 3 to 5 seconds; the length is drawn anew each frame.
        if (CurrentMillis() > AlphaUpd + static_cast<uint32_t>(Rand(3, 5) * 1000)) AlphaState = 0;
        break;
    }
    return 0;
}

int TProgressBar::Draw() {
    const float h = static_cast<float>(_height);
    PushGraphicsState();
    ClipToLocalRect(0, 0, CurWidth - 2, h);
    DrawImage(Image, 0, 0);
    SetBlend(LIGHTBLEND);
    SetAlpha(Alpha);
    DrawImage(ImageLight, 0, 0);
    PopGraphicsState();
    // The clip can only be narrowed, so the fill's clip has to be popped before the border, which
    // reaches past the fill's end, is drawn.
    PushGraphicsState();
    ClipToLocalRect(0, 0, CurWidth + 30, h);
    DrawImage(ImageBorder, CurWidth - 14, 0);
    PopGraphicsState();
    return 0;
}

int TSimpleProgressBar::SetState(float p) {
    if (p > 100) p = 100;
    Progress = p;
    State = p / 100;
    if (VerticalMode) CurHeight = _height * State;
    else CurWidth = _width * State;
    return 0;
}

int TSimpleProgressBar::Draw() {
    const float w = static_cast<float>(_width), h = static_cast<float>(_height);
    DrawImage(ImageBack, 0, 0);
    PushGraphicsState();
    // At 30 percent of a height of 100 the clip covers 70 to 100, revealing the bottom of the
    // front image.
    if (VerticalMode) ClipToLocalRect(0, h - CurHeight, w, CurHeight);
    else ClipToLocalRect(0, 0, CurWidth, h);
    DrawImage(ImageFront, 0, 0);
    PopGraphicsState();
    DrawImage(ImageBorder, 42, h - CurHeight - 5);
    return 0;
}
