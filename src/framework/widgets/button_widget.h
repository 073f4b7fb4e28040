// TButtonWidget: the push button of every screen and dialog. Its face is a
// set of images or a three-frame sprite (0 normal, 1 highlight, 2 pressed);
// the highlight fades in under the mouse and can blink on its own, the whole
// picture shifts while the button is held under the mouse, and a text label
// is drawn over it. A left press plays the click sound; a release over the
// button reports DePress(ID) to its listener.
#pragma once

#include <memory>
#include <string>

#include "framework/effects/anim_image.h"
#include "framework/widgets/widget.h"
#include "platform/graphics.h"

class TButtonWidget;
using TButtonWidgetPtr = std::shared_ptr<TButtonWidget>;

class TButtonWidget : public TWidget {
public:
    int ID = 0;
    TImagePtr ButtonImage;  // normal face, stretched over the button
    TImagePtr OverImage;    // highlight face, drawn with alpha OverAlpha
    TImagePtr DownImage;    // pressed face
    TImagePtr LockedImage;  // face shown while locked
    std::weak_ptr<TWidget> Listener;
    TImageFontPtr Font;  // label font; none keeps the current image font
    float OverAlpha = 0;
    float OverAlphaSpeed = 0.1f;
    int IsDown = 0;  // 1 from a left press on the button until the release
    int TranslateX = 0, TranslateY = 0;  // picture offset while held under the mouse
    // 1 shows the locked look and takes away the pressed look and the click
    // sound. It does not stop DePress: listeners that care test it.
    int locked = 0;
    TAnimImagePtr Anim;
    int Frame = 0;
    std::string Label;
    int LabelJustify = 2;  // 1 left, 2 centred, 3 right; other values left
    int LabelYDef = 0;
    int blink = 0;  // 0 none, 1 highlight rising, 2 highlight falling
    int blink_time = 0;
    int blink_pause = 200;  // ms the highlight rests at 1 or 0 before it turns
    unsigned char sound = 0;

    int Update(float dt) override;
    int Draw() override;
    int MouseLeave() override;
    // Sent every frame while hovered; forwarded as EventMouseEnter(ID).
    int MouseEnter() override;
    // Any button released over the button reports DePress(ID), locked or not.
    int MouseUp(int button) override;
    int LetGo() override {
        IsDown = 0;
        return 0;
    }
    // Left button only: the click sound once per press.
    int MouseDown(int button) override;
    int SetHided(int hidden) override;
    // Takes the sprite as the face and sizes the button to one of its frames.
    virtual int SetAnim(const TAnimImagePtr& anim);
};

// A button reporting to `listener` with `id`; placed at (x, y) with the
// image's size when an image is given. Not added to the widget manager.
TButtonWidgetPtr CreateButton(int x, int y, const TImagePtr& image, const std::string& label, int id,
                              const TWidgetPtr& listener, int translateX, int translateY);

// A button whose face is the sprite `anim` (three frames), reporting to
// `listener` with `id`, added to the widget manager.
TButtonWidgetPtr CreateFaceButton(const std::string& anim, int id, const TWidgetPtr& listener);
