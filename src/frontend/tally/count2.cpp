/*
 * Runs a number from a start to a target and draws it as text. CreateCount builds a counter and
 * appends it to the visuals, where it stands still until Start. Update then moves the value by a
 * step sized from the whole distance, and sets it on the target once less than a step is left. The
 * owner watches done to see when to go on, and may call Init again to give the same counter
 * another range.
 */
#include "frontend/tally/count2.h"

#include <cmath>
#include <cstdlib>

#include "framework/core/clamped_numbers.h"
#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/text/text_box.h"
#include "frontend/tally/level_complete.h"
#include "platform/graphics.h"
#include "shell/app/resource_binding.h"
#include "shell/audio/sound_manager.h"

// A distance of 500 gives 500 / 180, about 2.8, and 5000 gives 5000 / 200 = 25, so ten times the
// distance takes 200 units instead of 180. The bounds are exclusive: exactly 1000 still divides by
// 180.
float CountStep(int distance) {
    const float d = static_cast<float>(distance);
    if (distance > 1000000) return d / 300;
    if (distance > 100000) return d / 280;
    if (distance > 10000) return d / 240;
    if (distance > 1000) return d / 200;
    if (distance > 100) return d / 180;
    if (distance > 10) return d / 150;
    if (distance > 1) return d / 100;
    return d / 10;
}

TCount2Ptr TCount2::CreateCount(const std::shared_ptr<TLevelComplete>& parent, int x, int y, int start, int target,
                                const TBMFontPtr& font, float speed, int align, int over, int drawable, int width) {
    auto c = std::make_shared<TCount2>();
    c->Parent = parent;
    c->Init(x, y, start, target, font, speed, align, over, drawable, width);
    return AddVisual(c);
}

int TCount2::Init(int nx, int ny, int start, int target, const TBMFontPtr& font, float speed, int align, int over,
                  int drawable, int boxWidth) {
    x = nx;
    y = ny;
    StartAmmount = start;
    TargetAmmount = target;
    Ammount = static_cast<float>(start);
    Font = font;
    Speed = speed;
    UpdTime = gTime;
    Over = over;
    Drawable = drawable;
    Align = align;
    width = boxWidth;
    // Both are cleared so that the owner does not take an earlier landing for this one, and the
    // new range gets its own star burst.
    flag = 0;
    done = 0;
    return 0;
}

int TCount2::Kill() {
    Death = 1;
    Parent.reset();
    return 0;
}

int TCount2::Start() {
    started = 1;
    return 0;
}

int TCount2::SetPosition(int nx, int ny) {
    x = nx;
    y = ny;
    return 0;
}

namespace {

int ShownWidth(const TBMFontPtr& font, int value) {
    if (!font) return 0;
    return font->StringWidth(std::to_string(value));
}

}  // namespace

int TCount2::Update(float dt) {
    const bool landed = Ammount == static_cast<float>(TargetAmmount);
    // A zero line is done at once, silently; so is a counter that has taken
    // its final step.
    if (StartAmmount == TargetAmmount || (landed && (flag || !started))) {
        done = 1;
        Progress = 1.0f;
        return 0;
    }
    // Stands after the test above, so a line of zero is done even if Start never runs.
    if (Death || !started) return 0;
    // Measured from the start, not from the current value, so the step stays the same throughout
    // the count.
    CurrentStep = CountStep(TruncToInt(std::abs(static_cast<double>(StartAmmount) - TargetAmmount))) * Speed;
    // Cut to a whole number, so a step below 1, such as 5 / 100 * 3 = 0.15, ends the count once
    // less than one unit is left.
    const int r = TruncToInt(static_cast<double>(Ammount - static_cast<float>(TargetAmmount)));
    // A count whose steps land exactly on the target takes its final step
    // there, star burst and all.
    if (static_cast<float>(std::abs(r)) < CurrentStep || landed) {
        if (!flag) {
            flag = 1;
            const int w = ShownWidth(Font, TruncToInt(Ammount));
            Ammount = static_cast<float>(TargetAmmount);
            if (auto parent = Parent.lock()) {
                // The middle of the digits, not of the box: right-aligned at x 40 in a width of
                // 250, a number 60 wide gives 40 + 250 - 30 = 260.
                const int cx = Align == 0 ? x + w / 2 : Align == 2 ? x + width - w / 2 : x + width / 2;
                if (parent->EffectsOver && gEffectStars04)
                    parent->EffectsOver->AddEmitter(TEmitter::Create(parent->_x + static_cast<float>(cx - 5),
                                                                     parent->_y + static_cast<float>(y + 15),
                                                                     gEffectStars04, 0));
            }
        } else {
            Ammount = static_cast<float>(TargetAmmount);
        }
        Progress = 1.0f;
        done = 1;
        return 0;
    }
    PlaySound(Sound, 0, 0);
    // The direction is chosen anew each frame, so a count can run down, and a step past the target
    // turns back.
    Ammount += (static_cast<float>(TargetAmmount) > Ammount ? CurrentStep : -CurrentStep) * dt;
    // The share is of the target's value, not of the way travelled: a count from 1000 to 4000
    // begins at 0.25. A target of 0 must not be divided by.
    Progress = TargetAmmount != 0 ? Ammount / static_cast<float>(TargetAmmount) : 1.0f;
    return 0;
}

int TCount2::Draw() {
    PushGraphicsState();
    TBMFontPtr old = gCurrentBMFont;
    SetBMFont(Font);
    SetScale(1, 1);
    const std::string text = std::to_string(TruncToInt(Ammount));
    if (Shadow) {
        SetColor(gColorNight->r, gColorNight->g, gColorNight->b);
        SetAlpha(0.4f);
        DrawTextBox(x + 1, y + 1, text, width, Align, 1);
    }
    SetColor(255, 255, 255);
    SetAlpha(1.0f);
    DrawTextBox(x, y, text, width, Align, 1);
    SetBMFont(old);
    PopGraphicsState();
    return 0;
}
