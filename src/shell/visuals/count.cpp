/*
 * Rolls a number from a start to a target and draws it as bitmap text. Update sizes the step from
 * the whole distance, not the distance left, so the pace is even, and snaps to the target once a
 * step would reach it. Draw only reads the state, shrinking figures that are too wide.
 */
#include "shell/visuals/count.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "framework/core/clamped_numbers.h"
#include "framework/core/color.h"
#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"

namespace {

// Bigger differences take relatively smaller steps, so every roll lasts
// about as long.
float StepDivisor(int d) {
    if (d > 1000000) return 300;
    if (d > 100000) return 280;
    if (d > 10000) return 240;
    if (d > 1000) return 200;
    if (d > 100) return 180;
    if (d > 10) return 150;
    if (d > 1) return 100;
    return 10;
}

}  // namespace

int TCount::Update(float) {
    if (!started) return 0;
    // Subtracting as doubles keeps two far-apart ints from overflowing.
    const int d = TruncToInt(std::abs(static_cast<double>(StartAmmount) - TargetAmmount));
    CurrentStep = static_cast<float>(d) / StepDivisor(d);
    // Truncation makes a remainder below 1 count as 0, so a roll with steps smaller than 1 still
    // lands.
    int r = TruncToInt(static_cast<double>(Ammount - static_cast<float>(TargetAmmount)));
    // Landing is tested before the timer, so the final snap does not wait for Speed.
    if (static_cast<float>(std::abs(r)) <= CurrentStep) {
        Ammount = static_cast<float>(TargetAmmount);
        return 0;
    }
    if (gTime > UpdTime + Speed) {
        // CurrentStep is recomputed on every update, so the 4% does not build up: from 0 to 5000
        // the step is 25, and each move is 26.
        CurrentStep *= 1.04f;
        if (r < 0) Ammount += CurrentStep;
        else Ammount -= CurrentStep;
        UpdTime = gTime;
    }
    return 0;
}

int TCount::Draw() {
    PushGraphicsState();
    SetBMFont(Font);
    SetAlpha(1);
    SetColor(255, 255, 255);
    // Landed, the figure is the target itself: a float holds large counts
    // only roughly.
    const int shown = Ammount == static_cast<float>(TargetAmmount) ? TargetAmmount : TruncToInt(Ammount);
    const std::string text = std::to_string(shown);
    const int width = BMTextWidth(text);
    const float scale = MaxWidth > 0 && width > MaxWidth ? static_cast<float>(MaxWidth) / width : 1.0f;
    SetScale(scale, scale);
    float left = static_cast<float>(x), top = static_cast<float>(y);
    if (Centered) left = x - width * scale / 2;
    // Keeps a shrunken figure on the middle of its line: a width of 160 with MaxWidth 120 scales
    // by 0.75, and a 40 px font then moves down 5 px.
    top += BMFontHeight() * (1 - scale) / 2;
    if (Shadow) {
        SetColor(gColorNight->r, gColorNight->g, gColorNight->b);
        SetAlpha(0.4f);
        BMDrawText(text, left + 1, top + 1);
        SetColor(255, 255, 255);
        SetAlpha(1);
    }
    BMDrawText(text, left, top);
    PopGraphicsState();
    return 0;
}

int TCount::SetPosition(int x_, int y_) {
    x = x_;
    y = y_;
    return 0;
}

// The count is made with started at 0, so it shows the start value until its owner sets started.
TCountPtr TCount::CreateCount(int x, int y, int start, int target, const TBMFontPtr& font, int speed, int centred,
                              int over, int drawable) {
    auto count = std::make_shared<TCount>();
    count->x = x;
    count->y = y;
    count->StartAmmount = start;
    count->TargetAmmount = target;
    count->Ammount = static_cast<float>(start);
    count->Font = font;
    count->Speed = speed;
    count->UpdTime = gTime;
    count->Over = over;
    count->Drawable = drawable;
    count->Centered = centred;
    return AddVisual(count);
}
