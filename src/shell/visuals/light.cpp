/*
 * Keeps a glow's place, colour and pulsing size and draws it additively. A light takes its place
 * from its anchor at each draw, or keeps a fixed one after Init2.
 */
#include "shell/visuals/light.h"

#include "framework/core/graphics_state.h"
#include "platform/graphics.h"
#include "shell/app/resource_binding.h"
#include "shell/visuals/zoom.h"

int TLight::Remove() {
    Block.reset();
    Color = nullptr;
    return 0;
}

int TLight::Init(const std::shared_ptr<TLightAnchor>& block, const TColorPtr& color, float, int) {
    Block = block;
    Color = color;
    return 0;
}

int TLight::Init2(float x_, float y_, const TColorPtr& color, float scale, int pulse) {
    Stationary = 1;
    x = x_;
    y = y_;
    Color = color;
    Scale = scale;
    Pulse = pulse;
    CurrentScale = scale;
    return 0;
}

int TLight::Update(float delta) {
    if (!Pulse) return 0;
    if (PulseState == 1) CurrentScale += Speed * delta;
    else CurrentScale -= Speed * delta;
    // With Scale 8 the glow turns at about 5.33 and again at 8, some 267 frames each way at dt 1.
    if (CurrentScale <= Scale / 1.5f) PulseState = 1;
    if (CurrentScale >= Scale) PulseState = 0;
    return 0;
}

int TLight::Draw(float alpha) {
    PushGraphicsState();
    if (!Stationary) {
        // When the box no longer exists the lock fails and the last place read is used again.
        if (auto block = Block.lock()) {
            x = block->RenderX;
            y = block->RenderY;
        }
    }
    float z = VillageZoom();
    SetBlend(LIGHTBLEND);
    SetAlpha(alpha);
    SetScale(CurrentScale * z, CurrentScale * z);
    if (Color) SetColor(Color->r, Color->g, Color->b);
    DrawImage(gImageLight, x * z, y * z);
    PopGraphicsState();
    return 0;
}
