// The camp fire of the village: a fireplace picture, six flame, smoke and
// spark emitters and two lights. It burns from evening to morning while the
// village centre is not built; the village owns, updates and draws it.
#pragma once

#include <memory>

#include "platform/graphics.h"
#include "shell/visuals/light.h"
#include "shell/visuals/visuals.h"

class TEmitter;

class TCampFire : public TVisuals {
public:
    float x = 0, y = 0;
    int state = 0;  // 0 out, 1 burning, 2 smouldering
    TImagePtr Image, Image2, Image3;
    float alpha = 0;          // glow of Image3
    uint8_t alpha_state = 0;  // 0 brightening, 1 dimming
    std::shared_ptr<TEmitter> Body, Body2, Smoke, Smoke2, Sparks, Sparks2;
    TLightPtr Light, Ambient;

    int Update(float dt) override;
    int Draw() override;
    int DrawLight();
    // The fire of the current village type, out, its emitters paused.
    static std::shared_ptr<TCampFire> Create();
    // Puts it out for good: dead, updated once so that its emitters die.
    int Kill();
};
using TCampFirePtr = std::shared_ptr<TCampFire>;
