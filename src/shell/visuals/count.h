// The rolling number of the score and coin displays.
#pragma once

#include <memory>

#include "framework/text/bmfont.h"
#include "shell/visuals/visuals.h"

// Rolls Ammount toward TargetAmmount every Speed ms (of gTime), by a step
// worked out afresh from |StartAmmount - TargetAmmount| and grown 4% per
// step, landing exactly on the target.
//
// Owners that show a new value at once set StartAmmount, TargetAmmount and
// Ammount together. Setting only the first two to the new value while
// Ammount still shows an old one more than 1 away freezes the display: the
// step is then 0.
class TCount : public TVisuals {
public:
    float Ammount = 0;  // the value shown, truncated
    int StartAmmount = 0;
    int TargetAmmount = 0;
    TBMFontPtr Font;
    int x = 0, y = 0;
    int Speed = 0;  // ms between steps
    int UpdTime = 0;
    float CurrentStep = 0;
    int started = 0;  // 0: holds still
    int Centered = 0;
    int Shadow = 0;  // 1: a night-coloured copy one pixel right and down
    // A figure wider than this many pixels is drawn narrower to fit, about
    // the same middle; 0 leaves every figure its font's size.
    int MaxWidth = 0;

    // Per update; the frame factor is not used.
    int Update(float delta) override;
    int Draw() override;
    virtual int SetPosition(int x, int y);
    static std::shared_ptr<TCount> CreateCount(int x, int y, int start, int target, const TBMFontPtr& font,
                                               int speed, int centred, int over, int drawable);
};
using TCountPtr = std::shared_ptr<TCount>;
