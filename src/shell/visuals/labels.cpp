/*
 * Animates and draws floating labels, star glints, pop-in images and a help-text widget. The
 * Create functions append their object to the shared visuals list, whose walk then updates it
 * until its Death is set. Glints and pop-in images clear Drawable, so the list moves them but
 * their owner must call Draw. The help text is outside that list: its owner feeds it through
 * SetText, and a small state number decides what its alpha does next.
 */
#include "shell/visuals/labels.h"

#include "framework/core/graphics_state.h"
#include "framework/core/helpers.h"
#include "framework/resources/res_manager.h"
#include "framework/text/text_box.h"
#include "platform/random.h"
#include "shell/app/resource_binding.h"
#include "shell/visuals/zoom.h"

namespace {

// With no colour given, the text keeps whatever drawing colour was set before.
void UseColor(const TColorPtr& c) {
    if (c) SetColor(c->r, c->g, c->b);
}

// A label at (x, y) as its caller puts it; its kind gives it its drift.
TAdvancedMessageLabelPtr MakeLabel(const std::string& text, float x, float y, const TBMFontPtr& font,
                                   const TColorPtr& color, float scale, float targetScale, float scaleSpeed) {
    auto label = std::make_shared<TAdvancedMessageLabel>();
    label->text = text;
    label->alpha = 1;
    label->Scale = scale;
    label->TargetScale = targetScale;
    label->ScaleSpeed = scaleSpeed;
    label->x = x;
    label->y = y;
    label->Font = font;
    label->Color = color;
    return label;
}

// Moves value by speed * dt and turns speed back once value reaches or
// passes an end of [lo, hi].
void Bounce(float& value, float& speed, float lo, float hi, float dt) {
    value += speed * dt;
    // The sign of speed is tested too, so a value still outside the range after turning is not
    // turned back again. The value is not clamped: 0.998 moving by 0.004 reaches 1.002, then
    // returns to 0.998.
    if ((value >= hi && speed > 0) || (value <= lo && speed < 0)) speed = -speed;
}

}  // namespace

// ---- Floating labels ----

int TAdvancedMessageLabel::Update(float delta) {
    // The velocity changes before the position, so the first update already moves the label. With
    // _dy at -0.1 and dt 1, ten updates bring dy to -1 and y to 5.5 above its start.
    dy += _dy;
    x += dx * delta;
    y += dy * delta;
    // Tested before this update's fade, so a label that has just faded out is dropped on its next
    // update.
    if (alpha <= 0) Death = 1;
    Scale += ScaleSpeed;
    // From alpha 1 the fade takes about 25 frames at dt 1. A label whose Scale can't reach
    // TargetScale never fades and stays listed.
    if (Scale >= TargetScale) alpha -= 0.04f * delta;
    return 0;
}

int TAdvancedMessageLabel::Draw() {
    // Position and size share the zoom factor, so the label stays over the same spot of the
    // village while it zooms.
    float z = VillageZoom();
    SetBlend(ALPHABLEND);
    UseColor(Color);
    SetBMFont(Font);
    SetAlpha(alpha);
    SetScale(Scale * z, Scale * z);
    BMDrawText(text, x * z, y * z);
    SetColor(255, 255, 255);
    return 0;
}

TAdvancedMessageLabelPtr TAdvancedMessageLabel::CreateLabel(const std::string& text, float x, float y,
                                                            const TBMFontPtr& font, const TColorPtr& color,
                                                            float scale, float targetScale, float scaleSpeed) {
    auto label = MakeLabel(text, x, y, font, color, scale, targetScale, scaleSpeed);
    // The pull lies between -0.12 and -0.08 and the sideways speed within 0.2 either way, so
    // labels made at one spot spread apart.
    label->_dy = -0.1f + RandomReal(-0.02, 0.02);
    label->dx = RandomReal(-0.2, 0.2);
    label->dy = 0;
    return AddVisual(label);
}

TAdvancedMessageLabelPtr TAdvancedMessageLabel::CreateLabel2(const std::string& text, float x, float y,
                                                             const TBMFontPtr& font, const TColorPtr& color,
                                                             float scale, float targetScale, float scaleSpeed) {
    auto label = MakeLabel(text, x, y, font, color, scale, targetScale, scaleSpeed);
    label->_dy = RandomReal(-0.02, -0.015);
    label->dx = 0;
    label->dy = 0;
    return AddVisual(label);
}

// ---- Glints ----

int TBlink::Init(float x_, float y_) {
    Drawable = 0;
    x = x_;
    y = y_;
    angle = static_cast<float>(Rand(0, 360));
    clockwise = 1;
    anglespeed = 0.2f;
    alphaspeed = 0.004f;
    scalespeed = 0.0002f;
    // Everything starts at 0 in the going-out state, so the glint stays invisible until its owner
    // sets state to 2.
    alpha = Scale = alpha_light = 0;
    state = 1;
    if (gResManager) Image = gResManager->GetImage("IMAGE_TROPHY_LIGHT");
    Light = std::make_shared<TLight>();
    // The light stands on whole pixels while the star keeps its fraction: an x of 10.7 puts the
    // light at 10.
    Light->Init2(static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)), gColorCream, 8.0f,
                 1);
    return 0;
}

int TBlink::Update(float delta) {
    switch (state) {
    case 0:
        alpha_light = 1;
        // At dt 1 alpha crosses its band in about 50 frames and Scale in about 500, so the flicker
        // is quick and the swelling slow.
        Bounce(alpha, alphaspeed, 0.8f, 1.0f, delta);
        Bounce(Scale, scalespeed, 1.3f, 1.4f, delta);
        break;
    case 1:
        // Scale shrinks from 1.4 to 0 in about 24 frames, well before alpha runs out. The state
        // then stays 1 without setting Death, so the same glint can be lit again.
        alpha -= 0.01f * delta;
        Scale -= 0.06f * delta;
        alpha_light -= 0.02f * delta;
        if (alpha < 0) alpha = 0;
        if (Scale < 0) Scale = 0;
        if (alpha_light < 0) alpha_light = 0;
        break;
    case 2:
        alpha += 0.01f * delta;
        Scale += 0.05f * delta;
        alpha_light += 0.01f * delta;
        if (alpha > 1) alpha = 1;
        if (Scale > 1.4f) Scale = 1.4f;
        if (alpha_light > 1) alpha_light = 1;
        // The exact comparisons work because the clamps above assign these very values. Alpha is
        // the slower one, about 100 frames from 0 at dt 1.
        if (alpha == 1 && Scale == 1.4f) state = 0;
        break;
    default: break;
    }
    angle += clockwise ? anglespeed * delta : -anglespeed * delta;
    if (angle > 360) angle -= 360;
    if (angle < 0) angle += 360;
    if (Light) Light->Update(delta);
    return 0;
}

int TBlink::Draw() {
    PushGraphicsState();
    SetBlend(LIGHTBLEND);
    SetAlpha(alpha);
    SetColor(255, 255, 255);
    SetScale(Scale, Scale);
    SetRotation(angle);
    DrawImage(Image, x, y);
    if (Light) Light->Draw(alpha_light);
    PopGraphicsState();
    return 0;
}

TBlinkPtr TBlink::Create(float x, float y) {
    auto blink = std::make_shared<TBlink>();
    blink->Init(x, y);
    return AddVisual(blink);
}

// ---- Pop-in images ----

int TShowImage::Update(float delta) {
    // A killed image can still get one update before the list drops it.
    if (Death) return 0;
    switch (state) {
    case 0:
        if (RiseTo(scale, scale_speed * delta, 1)) state = 1;
        break;
    case 1:
        // The impulse is a listed effect that the same walk updates; this object only reads it.
        // Having its own state makes sure it is created once. At speed 0.12 it passes pi after
        // about 27 frames at dt 1.
        Impulse = TImpulse::CreateImpulse(0.03f, 0.1f, 0.12f, 1);
        state = 2;
        break;
    case 2:
        if (Impulse) scale += Impulse->impulse_strength * delta;
        // The strengths add up in scale and need not cancel out, so scale is set to exactly 1 at
        // the end. Holding the pointer keeps Death readable after the list has dropped the
        // impulse.
        if (!Impulse || Impulse->Death) {
            scale = 1;
            state = 3;
        }
        break;
    default: break;
    }
    return 0;
}

int TShowImage::Draw() {
    if (!Image) return 0;
    SetScale(scale, scale);
    DrawImage(Image, static_cast<float>(x), static_cast<float>(y), 0);
    SetScale(1, 1);
    return 0;
}

TShowImagePtr TShowImage::Create(const TImagePtr& image, int x, int y, const TWidgetPtr& parent) {
    auto pop = std::make_shared<TShowImage>();
    pop->Image = image;
    pop->scale = 0;
    pop->Drawable = 0;
    pop->scale_speed = 0.1f;
    // An image 100 wide asked for at x 50 is therefore stored with x 100.
    pop->x = x + ImageWidth(image) / 2;
    pop->y = y;
    pop->Parent = parent;
    return AddVisual(pop);
}

int TShowImage::Kill() {
    Death = 1;
    Parent.reset();
    Image = nullptr;
    // The impulse is only let go, not ended: it remains a list entry until it runs out by itself.
    Impulse = nullptr;
    return 0;
}

// ---- Help texts ----

THelpText::THelpText() : font(gFontHelp), color(gColorWhite) {}

// Calls during either fade are ignored, which is why owners repeat them. With "A" shown, asking
// for "B" starts the fade-out while text still holds "A"; the first call after alpha reaches 0
// takes "B".
int THelpText::SetText(const std::string& wanted) {
    if (state == 0) {
        if (!wanted.empty()) {
            text = wanted;
            state = 1;
        }
    } else if (state == 2) {
        if (wanted != text) state = 3;
    }
    return 0;
}

int THelpText::Update(float delta) {
    if (state == 1) {
        alpha += delta / 10;
        // Lingers past full (the drawing layer holds alpha at 1) before it
        // counts as shown.
        if (alpha > 1.5f) {
            // Back to 1 so that a later fade-out shows at once and takes about ten frames at dt 1,
            // instead of first working off the excess.
            alpha = 1;
            state = 2;
        }
    } else if (state == 3) {
        alpha -= delta / 10;
        if (alpha <= 0) {
            alpha = 0;
            state = 0;
        }
    }
    return 0;
}

int THelpText::Draw() {
    DrawText(0, _width);
    return 0;
}

void THelpText::DrawText(int x, int width) {
    SetBMFont(font);
    if (shadow) {
        SetAlpha(0.4f);
        SetColor(gColorNight->r, gColorNight->g, gColorNight->b);
        DrawTextBox(x + 2, 2, text, width, align, 1);
    }
    SetAlpha(alpha);
    UseColor(color);
    DrawTextBox(x, 0, text, width, align, 1);
}

int THelpText::SetHided(int flag) {
    // Flushes on showing as well as on hiding, so a text from before never reappears and the next
    // one fades in from 0.
    TWidget::SetHided(flag);
    return Flush();
}

int THelpText::Flush() {
    state = 0;
    text.clear();
    alpha = 0;
    return 0;
}
