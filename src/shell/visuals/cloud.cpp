/*
 * Makes clouds with random looks, drifts them to the right and draws them one layer at a time.
 * Create hands each cloud to the shared visuals list, Update moves it and marks it dead past
 * gCloudEndX, and DrawClouds picks the clouds of one layer out of that list. The band globals are
 * read anew on each use, so a change to the end or the shadow limits also reaches clouds already
 * in flight, while the start matters only in Init.
 */
#include "shell/shell_hooks.h"
#include "shell/village_type.h"
#include "shell/visuals/cloud.h"

#include <string>

#include "framework/core/graphics_state.h"
#include "framework/resources/res_manager.h"
#include "platform/random.h"
#include "shell/visuals/zoom.h"

namespace {

// Where clouds come from and go to and where their shadows may fall: the
// start values the definitions below and ResetCloudGlobals share.
constexpr float kStartX = -200.0f, kEndX = 1200.0f;
constexpr float kShadowMinX = 20.0f, kShadowMaxX = 790.0f;

}  // namespace

float gCloudStartX = kStartX;
float gCloudEndX = kEndX;
float gCloudShadowMinX = kShadowMinX;
float gCloudShadowMaxX = kShadowMaxX;

int TCloud::Init(float x_, float y_, int layer, int shadow_) {
    Color = gColorWhite;
    Drawable = 0;
    Over = layer;
    shadow = shadow_;
    float s = gCloudStartX;
    // With the default start an x_ of 0 gives -225 to -175, left of the screen, and an x_ of 400
    // gives 175 to 225, so a sky can also be filled from the outset.
    x = x_ + static_cast<float>(Rand(static_cast<int>(s - 25), static_cast<int>(s + 25)));
    int picture;
    if (layer == 1) {
        y = y_ + static_cast<float>(Rand(-20, 20));
        scale = RandomReal(0.7, 0.9);
        // The near layer drifts faster than the far one. At a delta of 1 the 1400 px from -200 to
        // 1200 take at least about 3500 updates here and 9300 in the far layer.
        dx = RandomReal(0.2, 0.4);
        dy = RandomReal(-0.03, 0);
        angle_speed = RandomReal(-0.1, 0.1);
        shadow_y = static_cast<float>(Rand(120, 170));
        picture = Rand(1, 3);
    } else {
        y = y_ + static_cast<float>(Rand(-20, 140));
        scale = RandomReal(0.9, 1.5);
        dx = RandomReal(0.05, 0.15);
        dy = RandomReal(-0.01, 0.01);
        angle_speed = 0;
        shadow_y = 0;
        picture = Rand(1, 5);
    }
    angle = 0;
    if (gResManager) image = gResManager->GetImage("IMAGE_CLOUD_0" + std::to_string(picture));
    return 0;
}

int TCloud::Update(float delta) {
    if (Over == 1 && x > gCloudShadowMinX && x < gCloudShadowMaxX) {
        // The shadow fades in over about 40 updates at a delta of 1, but vanishes at once when the
        // cloud leaves the band.
        if (shadow_alpha <= 0.2f) shadow_alpha += 0.005f * delta;
        if (shadow_alpha > 0.2f) shadow_alpha = 0.2f;
    } else {
        shadow_alpha = 0;
    }
    x += dx * delta;
    y += dy * delta;
    angle += angle_speed * delta;
    // Clouds turning backwards thus stay unrotated.
    if (angle < 0) angle = 0;
    if (angle > 360) angle = 0;
    if (x > gCloudEndX) Death = 1;
    return 0;
}

int TCloud::Draw() {
    // Positions and sizes are both multiplied by the zoom, so the sky scales about the screen's
    // origin: x 300 at zoom 0.5 is drawn at 150.
    float z = VillageZoom();
    SetBlend(ALPHABLEND);
    SetRotation(angle);
    if (shadow && shadow_alpha > 0) {  // a shadow at alpha 0 leaves the screen as it is
        SetAlpha(shadow_alpha);
        // The shadow is flatter than its cloud: a scale of 0.8 gives 0.7 across and 0.6 down. It
        // lies at its own height shadow_y, which does not follow the cloud's y.
        SetScale((scale - 0.1f) * z, (scale - 0.2f) * z);
        switch (gShellHooks.VillageType()) {
        case VILLAGE_DESERT: SetColor(gColorNight->r, gColorNight->g, gColorNight->b); break;
        case VILLAGE_SNOW: SetColor(100, 100, 140); break;
        // Before a village is loaded there is no ground tint: the plain colour.
        default: SetColor(255, 255, 255); break;
        }
        DrawImage(image, x * z, shadow_y * z);
    }
    SetAlpha(1);
    SetScale(scale * z, scale * z);
    // The shadow may have left its tint in the drawing state, so the cloud sets its own colour
    // again.
    if (Color) SetColor(Color->r, Color->g, Color->b);
    DrawImage(image, x * z, y * z);
    return 0;
}

TCloudPtr TCloud::Create(float x, float y, int layer, int shadow) {
    auto cloud = std::make_shared<TCloud>();
    cloud->Init(x, y, layer, shadow);
    return AddVisual(cloud);
}

// Reaches only the clouds now in the list; one created later starts with gColorWhite from Init.
int TCloud::SetCloudsColor(const TColorPtr& color) {
    for (const TVisualsPtr& v : gVisualsList)
        if (auto cloud = std::dynamic_pointer_cast<TCloud>(v)) cloud->Color = color;
    return 0;
}

int TCloud::DrawClouds(int layer) {
    // Draw changes blend, rotation, scale, colour and alpha without restoring them, so the whole
    // layer is bracketed here.
    PushGraphicsState();
    for (const TVisualsPtr& v : gVisualsList) {
        auto cloud = std::dynamic_pointer_cast<TCloud>(v);
        if (cloud && cloud->Over == layer) cloud->Draw();
    }
    PopGraphicsState();
    return 0;
}

void ResetCloudGlobals() {
    gCloudStartX = kStartX;
    gCloudEndX = kEndX;
    gCloudShadowMinX = kShadowMinX;
    gCloudShadowMaxX = kShadowMaxX;
}
