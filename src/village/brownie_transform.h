// The finale after the last puzzle level: a full-screen scene over the
// puzzle screen. The screen shakes harder and harder, goes black, the
// brownie fades in with a glint behind it and transforms, fades out, the
// black lifts, and the puzzle game completes the level (the last village
// stage follows). The puzzle game stays paused throughout.
#pragma once

#include <memory>

#include "framework/effects/anim_image.h"
#include "framework/widgets/widget.h"
#include "shell/visuals/effects_widget.h"
#include "shell/visuals/labels.h"
#include "shell/visuals/visuals.h"

class TBrownieTransform : public TWidget {
public:
    // Phases: 0 growing shakes, 1 the black starts, 2 black, 3 the brownie
    // fades in, 4 the transformation, 5 the brownie fades out, 6 the black
    // lifts, then the level completes.
    static constexpr int SHAKE_PHASE_MS = 4000;
    static constexpr int HOLD_AFTER_START_MS = 7000;  // from the animation's start to the fade-out, at least

    TAnimImagePtr Image;
    float Shake = 0;
    int ShakeTime = 0;
    int UpdTime = 0;
    float alpha = 0;
    float scale = 1;
    int state = 0;
    TEffectsWidgetPtr Effects;
    TFade2Ptr Fade2;
    TBlinkPtr Effect;

    int Update(float dt) override;
    int Draw() override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    // Makes the scene, runs Init and adds it to the widget manager.
    static std::shared_ptr<TBrownieTransform> Create();
    virtual int Init();

private:
    int completed_ = 0;  // the level was handed back; never twice
    int AnimFrame() const;
    bool AnimAtEnd() const;
    void ShakeEvery(int ms, int strength);
    void Finish();
};
using TBrownieTransformPtr = std::shared_ptr<TBrownieTransform>;
