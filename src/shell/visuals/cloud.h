// Drifting clouds of the skies of the map, the menus, the village and the
// puzzle screen, in two layers, the near ones with a ground shadow.
#pragma once

#include <memory>

#include "framework/core/color.h"
#include "platform/graphics.h"
#include "shell/visuals/visuals.h"

// The band clouds live in; the village loaders and the zeppelin set them.
extern float gCloudStartX;       // clouds start within 25 px of x plus this
extern float gCloudEndX;         // and die past this
extern float gCloudShadowMinX;   // near clouds show their shadow strictly
extern float gCloudShadowMaxX;   // between these two

// A cloud keeps its layer in Over (0 far, 1 near) and is drawn only by
// DrawClouds.
class TCloud : public TVisuals {
public:
    float x = 0, y = 0;
    float shadow_y = 0;
    float scale = 0;
    float angle = 0;  // degrees
    float angle_speed = 0;
    float dx = 0, dy = 0;
    TImagePtr image;
    TColorPtr Color;
    float shadow_alpha = 0;
    int shadow = 0;

    virtual int Init(float x, float y, int layer, int shadow);
    int Update(float delta) override;
    int Draw() override;
    static std::shared_ptr<TCloud> Create(float x, float y, int layer, int shadow);
    static int SetCloudsColor(const TColorPtr& color);
    static int DrawClouds(int layer);
};
using TCloudPtr = std::shared_ptr<TCloud>;

void ResetCloudGlobals();
