// The skip sign: a pulsing "Skip" at the bottom of the village while story
// characters walk a scripted path. A left click puts every scripted walker at
// its target at once (their walk-end steps run) and the sign goes; it also
// goes by itself once no scripted walker is moving.
#pragma once

#include <memory>

#include "platform/graphics.h"
#include "shell/visuals/visuals.h"

class TSkipMove : public TVisuals {
public:
    TImagePtr Image;
    int state = 0;      // 0 growing, 1 shrinking
    float scale = 0;    // pulse, -0.05..0.05 around 1

    int Update(float dt) override;
    int Draw() override;
    // Loads the picture and appends the sign to the visual-effects list.
    static std::shared_ptr<TSkipMove> Create();
};
using TSkipMovePtr = std::shared_ptr<TSkipMove>;

// Skip signs in the visual-effects list that have not ended.
int CountSkipSigns();
