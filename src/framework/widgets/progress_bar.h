// Progress bars. TProgressBar fills its bar image up to the progress, with a
// light that pulses over it every few seconds and a border that rides the
// fill's end. TSimpleProgressBar fills a front image over a back image, from
// the left or (in vertical mode) from the bottom.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/widgets/widget.h"
#include "platform/graphics.h"

class TProgressBar : public TWidget {
public:
    TImagePtr Image, ImageLight, ImageBorder;
    float State = 1;  // progress as a fraction, 0..1
    float CurWidth = 0;
    float Alpha = 0;  // the light's alpha
    float Speed = 0.005f;
    int AlphaState = 0;  // 0 light rising, 1 falling, 2 resting
    uint32_t AlphaUpd = 0;  // clock time at which the light went out
    float Progress = 0;     // percent

    // p in percent; above 100 counts as 100.
    virtual int SetState(float p);
    int Update(float dt) override;
    int Draw() override;
};
using TProgressBarPtr = std::shared_ptr<TProgressBar>;

class TSimpleProgressBar : public TWidget {
public:
    TImagePtr ImageFront, ImageBack, ImageBorder;
    int VerticalMode = 0;
    float State = 1;
    float CurWidth = 0, CurHeight = 0;
    float Progress = 0;

    virtual int SetState(float p);
    int Draw() override;
};
using TSimpleProgressBarPtr = std::shared_ptr<TSimpleProgressBar>;
