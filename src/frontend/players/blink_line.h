// The caret of the name box: a thin vertical line that fades out and in
// again, over a shadow that stays.
#pragma once

#include <memory>

class TBlinkLine {
public:
    int height = 0;      // length in pixels
    int state = 0;       // 0 fading out, 1 fading in
    float alpha = 1.0f;  // may overshoot 0.1 and 1.0 by less than one step
    float speed = 0.04f;  // change of alpha per unit of the frame-rate factor

    static std::shared_ptr<TBlinkLine> Create(float height);
    int Update(float dt);
    int Draw(int x, int y);
};
using TBlinkLinePtr = std::shared_ptr<TBlinkLine>;
