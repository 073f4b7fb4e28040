/*
 * Swings the caret's alpha between about 0.1 and 1.0, one step per Update, and draws it at the
 * position given to each Draw.
 */
#include "frontend/players/blink_line.h"

#include "framework/core/graphics_state.h"
#include "platform/graphics.h"

std::shared_ptr<TBlinkLine> TBlinkLine::Create(float height) {
    auto line = std::make_shared<TBlinkLine>();
    line->height = static_cast<int>(height);
    return line;
}

int TBlinkLine::Update(float dt) {
    // The direction turns after the step that crosses a limit: at the default speed and a dt of 1,
    // fading out takes 23 steps.
    if (state == 0) {
        alpha -= speed * dt;
        if (alpha <= 0.1f) state = 1;
    } else {
        alpha += speed * dt;
        if (alpha >= 1.0f) state = 0;
    }
    return 0;
}

int TBlinkLine::Draw(int x, int y) {
    PushGraphicsState();
    SetColor(240, 220, 220);
    SetAlpha(alpha);
    DrawLine(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x), static_cast<float>(y + height));
    SetColor(50, 50, 50);
    SetAlpha(0.4f);
    DrawLine(static_cast<float>(x + 1), static_cast<float>(y + 1), static_cast<float>(x + 1),
             static_cast<float>(y + height + 1));
    PopGraphicsState();
    return 0;
}
