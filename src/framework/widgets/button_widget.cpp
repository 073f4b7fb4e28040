/*
 * Runs a push button from hover to click. Update moves OverAlpha up or down, and Draw uses it as
 * the alpha of the highlight laid over the normal face. The mouse handlers keep IsDown and pass
 * events to the listener, which is held weakly, so one that has gone is skipped. IsDown and IsOver
 * must both be 1 for the pressed look and its offset. The two Create functions build a button, and
 * the second also registers it.
 */
#include "framework/widgets/button_widget.h"

#include "framework/core/main_loop.h"
#include "framework/text/png_font.h"
#include "framework/widgets/widget_manager.h"

namespace {

// Draws nothing for a null image or a frame the image lacks, so Draw can ask for each face without
// checking which were supplied.
void DrawFace(const TImagePtr& img, int frame, float w, float h) {
    if (img && frame < img->Frames()) DrawImageRect(img, 0, 0, w, h, frame);
}

TImagePtr AnimStrip(const TAnimImagePtr& anim) { return anim ? anim->Image : nullptr; }

}  // namespace

int TButtonWidget::Update(float dt) {
    // Hovering takes priority over blinking: the early return leaves the blink state untouched
    // until the mouse has gone.
    if (IsOver == 1) {
        if (auto l = Listener.lock()) l->EventMouseOver(ID);
        OverAlpha += OverAlphaSpeed * dt;
        if (OverAlpha > 1) OverAlpha = 1;
        return 0;
    }
    switch (blink) {
    case 0:
        OverAlpha -= OverAlphaSpeed * dt;
        if (OverAlpha < 0) OverAlpha = 0;
        break;
    case 1:
        // The clamp to exactly 1 makes the equality test below work, and blink_time marks when the
        // rest began. With blink_pause 200 the fall starts once more than 200 ms have passed.
        if (OverAlpha < 1) {
            OverAlpha += OverAlphaSpeed * dt;
            if (OverAlpha > 1) {
                OverAlpha = 1;
                blink_time = gTime;
            }
        }
        if (OverAlpha == 1 && gTime > blink_time + blink_pause) blink = 2;
        break;
    case 2:
        if (OverAlpha > 0) {
            OverAlpha -= OverAlphaSpeed * dt;
            if (OverAlpha < 0) {
                OverAlpha = 0;
                blink_time = gTime;
            }
        }
        if (OverAlpha == 0 && gTime > blink_time + blink_pause) blink = 1;
        break;
    default:
        break;
    }
    return 0;
}

int TButtonWidget::Draw() {
    // Held under the mouse: the whole picture, clip included, moves by the
    // pressed offset (the origin goes to the clip's corner while it does).
    const bool shifted = IsDown == 1 && IsOver == 1;
    int vx = 0, vy = 0, vw = 0, vh = 0;
    // The viewport saved here is put back at the end of Draw, so a return added in between would
    // leave later drawing displaced.
    if (shifted) {
        GetViewport(vx, vy, vw, vh);
        SetViewport(vx + TranslateX, vy + TranslateY, vw, vh);
        SetOrigin(static_cast<float>(vx + TranslateX), static_cast<float>(vy + TranslateY));
    }
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    const float w = static_cast<float>(_width), h = static_cast<float>(_height);
    const TImagePtr strip = AnimStrip(Anim);
    if (locked) {
        if (LockedImage) {
            DrawFace(LockedImage, 0, w, h);
        } else {
            // Without a locked picture the ordinary faces are darkened to 100/255 of their colour,
            // about 39 percent.
            SetColor(100, 100, 100);
            DrawFace(ButtonImage, 0, w, h);
            DrawFace(strip, 0, w, h);
            SetColor(255, 255, 255);
        }
    } else {
        DrawFace(ButtonImage, 0, w, h);
        DrawFace(strip, 0, w, h);
        if (OverAlpha > 0) {
            SetAlpha(OverAlpha);
            DrawFace(OverImage, 0, w, h);
            DrawFace(strip, 1, w, h);
        }
        if (shifted) {
            // The highlight may have left a partial alpha, and the pressed face must be opaque.
            SetAlpha(1);
            DrawFace(DownImage, 0, w, h);
            DrawFace(strip, 2, w, h);  // a two-frame sprite has no pressed face
        }
    }
    if (Font) SetImageFont(Font);
    if (!Label.empty()) {
        SetAlpha(1);
        SetColor(255, 255, 255);
        auto png = std::dynamic_pointer_cast<TPNGFont>(Font);
        const int tw = png ? png->TextWidth(Label) : TextWidth(Label);
        // Centres the label by height, then LabelYDef nudges it: height 40 and text height 16 give
        // 20 - 8 = 12. Across, width 100 and text width 30 give left 35 when centred and 70 when
        // right-justified.
        const int top = _height / 2 - TextHeight(Label) / 2 + LabelYDef;
        int left = 0;
        if (LabelJustify == 2) left = _width / 2 - tw / 2;
        else if (LabelJustify == 3) left = _width - tw;
        DrawText(Label, static_cast<float>(left), static_cast<float>(top));
    }
    if (shifted) {
        SetViewport(vx, vy, vw, vh);
        SetOrigin(static_cast<float>(vx), static_cast<float>(vy));
    }
    return 0;
}

int TButtonWidget::MouseLeave() {
    if (auto l = Listener.lock()) l->EventMouseLeave(ID);
    return 0;
}

int TButtonWidget::MouseEnter() {
    if (auto l = Listener.lock()) l->EventMouseEnter(ID);
    return 0;
}

int TButtonWidget::MouseUp(int button) {
    if (IsOver == 1) {
        if (auto l = Listener.lock()) {
            OverAlpha = 0;
            // IsDown is cleared only after this call, so the listener still sees the press state,
            // and the button must stay alive until DePress returns.
            l->DePress(ID);
        }
    }
    IsDown = 0;
    return 0;
}

int TButtonWidget::MouseDown(int button) {
    // IsDown blocks a repeat of the sound until MouseUp or LetGo clears it.
    if (button == 1 && !locked && !IsDown) {
        if (gPlaySoundHook) gPlaySoundHook("SOUND_BT_CLICK", 0, 0);
        IsDown = 1;
    }
    return 0;
}

// Hiding and showing both drop the hover state, so the button does not come back with an old
// highlight.
int TButtonWidget::SetHided(int hidden) {
    OverAlpha = 0;
    IsOver = 0;
    return TWidget::SetHided(hidden);
}

int TButtonWidget::SetAnim(const TAnimImagePtr& anim) {
    Anim = anim;
    if (!anim) return 0;  // no sprite: the size stays as it was
    return Resize(static_cast<int>(_x), static_cast<int>(_y), anim->FrameWidth, anim->FrameHeight);
}

TButtonWidgetPtr CreateButton(int x, int y, const TImagePtr& image, const std::string& label, int id,
                              const TWidgetPtr& listener, int translateX, int translateY) {
    auto b = std::make_shared<TButtonWidget>();
    // Without an image x and y are not used; CreateFaceButton relies on SetAnim for the size
    // instead.
    if (image) b->Resize(x, y, image->width, image->height);
    b->ButtonImage = image;
    b->Listener = listener;
    b->ID = id;
    b->TranslateX = translateX;
    b->TranslateY = translateY;
    b->Label = label;
    return b;
}

TButtonWidgetPtr CreateFaceButton(const std::string& anim, int id, const TWidgetPtr& listener) {
    TButtonWidgetPtr b = CreateButton(0, 0, nullptr, "", id, listener, 0, 0);
    b->SetAnim(TAnimImage::Load2(anim, -1));
    if (gWidgetManager) gWidgetManager->AddWidget(b);
    return b;
}
