// The earthquake of stage 33 in the snow village: the view darkens and
// shakes, the geysers erupt, the gate breaks, a raid follows, and the
// brownie with two elite villagers appears and vanishes again. The story's
// dialogs move it on by writing `state` (5 after 2024, 9 after 2026, 11
// after 2027); in 4, 8 and 10 it waits for them.
#pragma once

#include <memory>

#include "shell/visuals/visuals.h"

class TQuakeEffect : public TVisuals {
public:
    int BirthTime = 0;  // start of the current phase
    int ShakeTime = 0;  // time of the last shake
    int state = 0;      // 0..12
    int StartTime = 0;  // gTime at creation
    TFade2Ptr Fade2;    // its own veil, blank until phase 1 starts it

    int Update(float dt) override;
    int Draw() override;
    // Stops the music and joins the visual-effects list.
    static std::shared_ptr<TQuakeEffect> Create();

    // The three story characters the scene brings and takes away.
    static constexpr int kBrownieId = 6000, kElite1Id = 7000, kElite2Id = 8000;

private:
    // A shake of `strength` when the last one is `every` ms old.
    void Shake(int strength, int every);
    // Shakes of 2 every 200 ms with both geysers erupting without rest.
    void Tremble();
};
using TQuakeEffectPtr = std::shared_ptr<TQuakeEffect>;
