/*
 * Swims fish along a bobbing path. Update turns a phase angle into vertical speed, moves the fish
 * and takes its heading from the step just made, which Draw then uses as the rotation. Create
 * initialises a fish before handing it to the visuals, where DrawFishes later finds it by its
 * type.
 */
#include "puzzle/world/fish.h"

#include <cmath>

#include "platform/graphics.h"
#include "platform/random.h"

namespace {
constexpr float kDegrees = 180.0f / 3.14159265358979f;
}

int TFish::Init(int px, int py, int dir) {
    Drawable = 0;
    const int g = Rand(200, 255);
    const int r = Rand(200, 255);
    Color = MakeColor(r, g, 255);
    x = static_cast<float>(px);
    y = static_cast<float>(py);
    scale = static_cast<float>(Rnd(0.5, 0.6));
    dx = static_cast<float>(Rnd(2.0 * dir, 3.0 * dir));
    radius = static_cast<float>(Rnd(0.4, 0.7));
    _angle_speed = static_cast<float>(Rnd(2, 4));
    _angle = static_cast<float>(Rand(0, 30));
    image = TAnimImage::Load2("IMAGE_FISH_MOVE", -1);
    // A fish swimming left faces left.
    if (dx < 0 && image) ToggleAnimMirror(image);
    return 0;
}

int TFish::Update(float dt) {
    _angle += _angle_speed * dt;
    if (_angle > 360) _angle -= 360;
    if (_angle < 0) _angle += 360;
    // The phase gives the speed, not the height: with radius 0.5 the fish moves down 0.5 a frame
    // at phase 90 and up 0.5 at 270, at dt 1.
    dy = radius * std::sin(_angle / kDegrees);
    // Per frame on purpose: the speed-up does not follow the frame rate.
    if (dx > 0) dx += 0.01f;
    else dx -= 0.01f;
    const float oldX = x, oldY = y;
    x += dx * dt;
    y += dy * dt;
    // A level step of -2 gives 180 here and 360 after the correction below, so the mirrored
    // picture stays upright.
    fall_angle = std::atan2(y - oldY, x - oldX) * kDegrees;
    // The mirrored picture tilts along its path instead of upside down.
    if (x < oldX) fall_angle += 180;
    if (y > 650 || x > 850 || x < -50) Death = 1;
    return 0;
}

int TFish::Draw() {
    SetBlend(ALPHABLEND);
    SetRotation(fall_angle);
    SetAlpha(1.0f);
    SetScale(scale, scale);
    ApplyColor(Color);
    if (image) image->Draw(x, y);
    SetColor(255, 255, 255);
    SetScale(1, 1);
    SetRotation(0);
    return 0;
}

std::shared_ptr<TFish> TFish::Create(int px, int py, int dir) {
    auto fish = std::make_shared<TFish>();
    fish->Init(px, py, dir);
    return AddVisual(fish);
}

int TFish::DrawFishes() {
    for (const auto& v : gVisualsList)
        if (auto fish = std::dynamic_pointer_cast<TFish>(v)) fish->Draw();
    return 0;
}
