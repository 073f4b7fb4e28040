// The additive glow that follows a box or stands still, owned, updated and
// drawn by its user.
#pragma once

#include <memory>

#include "framework/core/color.h"

// What a following light reads its place from each draw: the position a
// box was last drawn at. The puzzle's boxes derive from it.
class TLightAnchor {
public:
    virtual ~TLightAnchor() = default;
    float RenderX = 0, RenderY = 0;
};

class TLight {
public:
    virtual ~TLight() = default;

    float x = 0, y = 0;
    std::weak_ptr<TLightAnchor> Block;  // followed while set; the box owns its light
    TColorPtr Color;                    // none: the colour is left as it is
    int Stationary = 0;
    float Scale = 3.0f;
    int Pulse = 1;
    int PulseState = 0;  // 1 growing, 0 shrinking
    float CurrentScale = 3.0f;
    float Speed = 0.01f;  // scale change per frame at dt 1

    // Forgets the followed box and the colour; a light drawn afterwards
    // stays where the box was last drawn.
    virtual int Remove();
    // Follows block. Scale and pulse keep their constructed values.
    virtual int Init(const std::shared_ptr<TLightAnchor>& block, const TColorPtr& color, float scale, int pulse);
    virtual int Init2(float x, float y, const TColorPtr& color, float scale, int pulse);
    // Breathes between two thirds of Scale and Scale, starting by shrinking.
    virtual int Update(float delta);
    // The light picture, additive, at the given alpha, scaled and placed by
    // the village zoom.
    virtual int Draw(float alpha);
};
using TLightPtr = std::shared_ptr<TLight>;
