// The expanding ring of the story scenes and the snow village's geysers.
#pragma once

#include <memory>

#include "platform/graphics.h"
#include "shell/visuals/visuals.h"

class TEmitter;

// Grows, turns and fades where it was put; dies once faded out.
class TStaticRing : public TVisuals {
public:
    float x = 0, y = 0;
    TImagePtr img;
    float speed = 0, alpha_speed = 0;
    float scale = 0.5f, alpha = 0.8f;
    float angle = 0, angle_speed = 0;

    int Update(float dt) override;
    int Draw() override;
    static std::shared_ptr<TStaticRing> Create(float x, float y, float speed, float alphaSpeed);
};
using TStaticRingPtr = std::shared_ptr<TStaticRing>;

// Rests 10-20 s or 30-60 s (even chance), then erupts for 1.5-2 s with one
// burst at the start of each eruption.
class TGeysir : public TVisuals {
public:
    float x = 0, y = 0;
    std::shared_ptr<TEmitter> Effect;  // the column of steam; paused while resting
    int UpdTime = 0;                   // start of the current phase
    int GenTime = 0;                   // length of the rest
    int LifeTime = 0;                  // length of the eruption

    int Update(float dt) override;
    int Draw() override { return 0; }
    static std::shared_ptr<TGeysir> Create(float x, float y);
    int Remove();
};
using TGeysirPtr = std::shared_ptr<TGeysir>;
