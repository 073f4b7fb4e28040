// Passive widgets that show a picture or a frame animation at their corner.
// Neither takes the mouse.
#pragma once

#include <memory>

#include "framework/effects/anim_image.h"
#include "framework/widgets/widget.h"
#include "platform/graphics.h"

class TImageWidget : public TWidget {
public:
    TImageWidget() { MouseSensetive = 0; }
    TImagePtr Image;
    int Blend = ALPHABLEND;

    int Draw() override;
};
using TImageWidgetPtr = std::shared_ptr<TImageWidget>;

class TAnimImageWidget : public TWidget {
public:
    TAnimImageWidget() { MouseSensetive = 0; }
    TAnimImagePtr Anim;

    int Update(float dt) override;
    int Draw() override;
};
using TAnimImageWidgetPtr = std::shared_ptr<TAnimImageWidget>;

// A widget at (x, y) with the image's size; added to the widget manager only
// when `add` is exactly 1.
TImageWidgetPtr CreateImageWidget(const TImagePtr& image, int x, int y, int add);
// The same for an animation, sized to one of its frames.
TAnimImageWidgetPtr CreateAnimImageWidget(const TAnimImagePtr& anim, int x, int y, int add);
