// The additive flash: one frame of the flash picture that fades and shrinks.
#pragma once

#include <memory>

#include "framework/core/color.h"
#include "platform/graphics.h"
#include "shell/visuals/visuals.h"

// Lives min(alpha / (0.009 speed), scale / (0.004 speed)) updates. Drawn with
// twice its colour's channels; the drawing layer holds them at 255.
class TFlash : public TVisuals {
public:
    int frame = 0;  // 5 from the first update on
    TImagePtr Image;
    int x = 0, y = 0;
    float scale = 0;
    float alpha = 0;
    float speed = 0;
    TColorPtr color;

    virtual int Init(int x, int y, float scale, float alpha, const TColorPtr& color, float speed, int under);
    // Per update, no frame factor.
    int Update(float delta) override;
    int Draw() override;
    static std::shared_ptr<TFlash> CreateFlash(int x, int y, float scale, float alpha, const TColorPtr& color,
                                               float speed, int under);
};
using TFlashPtr = std::shared_ptr<TFlash>;
