// Fish that cross the water in small shoals, bobbing as they swim and
// speeding up as they go. A fish lives in gVisualsList but is never drawn by
// the effect layers: the water draws every fish itself, under its surface.
#pragma once

#include <memory>

#include "framework/core/color.h"
#include "framework/effects/anim_image.h"
#include "shell/visuals/visuals.h"

class TFish : public TVisuals {
public:
    float x = 0, y = 0;          // centre of the picture
    float scale = 0;
    float dx = 0, dy = 0;        // pixels per frame at dt 1
    float fall_angle = 0;        // heading in degrees, the drawing rotation
    float _angle = 0;            // bob phase, degrees 0..360
    float _angle_speed = 0;
    TAnimImagePtr image;
    float radius = 0;            // amplitude of the vertical speed
    TColorPtr Color;

    // dir 1 swims right, -1 left.
    virtual int Init(int x, int y, int dir);
    int Update(float dt) override;
    int Draw() override;
    static std::shared_ptr<TFish> Create(int x, int y, int dir);
    // Draws every fish of gVisualsList, in list order.
    static int DrawFishes();
};
using TFishPtr = std::shared_ptr<TFish>;
