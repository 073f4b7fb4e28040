// Small display elements of the village and the front end: floating labels,
// star glints, pop-in images and fading help texts.
#pragma once

#include <memory>
#include <string>

#include "framework/core/color.h"
#include "framework/text/bmfont.h"
#include "framework/widgets/widget.h"
#include "platform/graphics.h"
#include "shell/visuals/impulse.h"
#include "shell/visuals/light.h"
#include "shell/visuals/visuals.h"

// A short text that drifts away while it grows, and fades once it has
// reached its target scale (it keeps growing while it fades). Drawn in the
// normal layer.
class TAdvancedMessageLabel : public TVisuals {
public:
    std::string text;
    float x = 0, y = 0;
    float dx = 0, dy = 0;  // per frame at dt 1
    float _dy = 0;         // added to dy every update
    float alpha = 0;
    float Scale = 0, TargetScale = 0, ScaleSpeed = 0;
    TBMFontPtr Font;
    TColorPtr Color;

    int Update(float delta) override;
    int Draw() override;
    // Drifts sideways at random and rises ever faster: points over a box.
    static std::shared_ptr<TAdvancedMessageLabel> CreateLabel(const std::string& text, float x, float y,
                                                              const TBMFontPtr& font, const TColorPtr& color,
                                                              float scale, float targetScale, float scaleSpeed);
    // Rises straight and slowly: messages over buildings and villagers.
    static std::shared_ptr<TAdvancedMessageLabel> CreateLabel2(const std::string& text, float x, float y,
                                                               const TBMFontPtr& font, const TColorPtr& color,
                                                               float scale, float targetScale, float scaleSpeed);
};
using TAdvancedMessageLabelPtr = std::shared_ptr<TAdvancedMessageLabel>;

// A turning, pulsing star glint with a soft cream light, drawn by its owner.
// The owner steers it through `state`: 0 shimmer, 1 go out (the start), 2
// come in (then shimmer).
class TBlink : public TVisuals {
public:
    float x = 0, y = 0;
    float Scale = 0;
    TImagePtr Image;
    float alpha = 0, angle = 0;
    int clockwise = 1;
    float anglespeed = 0.2f, alphaspeed = 0.004f, scalespeed = 0.0002f;
    int state = 1;
    TLightPtr Light;
    float alpha_light = 0;

    int Update(float delta) override;
    int Draw() override;
    virtual int Init(float x, float y);
    static std::shared_ptr<TBlink> Create(float x, float y);
};
using TBlinkPtr = std::shared_ptr<TBlink>;

// An image that pops in with an overshooting bounce, drawn by its parent.
// States: 0 growing, 1 about to bounce, 2 bouncing, 3 at rest at scale 1.
class TShowImage : public TVisuals {
public:
    std::weak_ptr<TWidget> Parent;
    TImagePtr Image;
    TImpulsePtr Impulse;
    float scale = 0;
    float scale_speed = 0.1f;
    int state = 0;
    int x = 0, y = 0;

    int Update(float delta) override;
    // Nothing once killed.
    int Draw() override;
    // x is moved right by half the image's width: the image is drawn about
    // its (centred) handle.
    static std::shared_ptr<TShowImage> Create(const TImagePtr& image, int x, int y, const TWidgetPtr& parent);
    virtual int Kill();
};
using TShowImagePtr = std::shared_ptr<TShowImage>;

// A widget that fades a wrapped help text in and out. Owners call SetText
// every frame with the text they want (or "" to let it fade): a new text
// waits until the shown one has faded out.
class THelpText : public TWidget {
public:
    THelpText();

    float alpha = 0;
    std::string text;
    int state = 0;  // 0 hidden, 1 fading in, 2 shown, 3 fading out
    int shadow = 0;
    TBMFontPtr font;
    TColorPtr color;
    int align = 1;  // 0 left, 1 centred, 2 right

    int Update(float delta) override;
    // Relative to the widget; the text wraps to its width.
    int Draw() override;
    int SetHided(int flag) override;
    virtual int SetText(const std::string& text);
    // Empties it at once.
    virtual int Flush();

protected:
    // The text (and its shadow) wrapped to `width` from x, relative to the
    // widget; Draw lays it over the whole width.
    void DrawText(int x, int width);
};
using THelpTextPtr = std::shared_ptr<THelpText>;
