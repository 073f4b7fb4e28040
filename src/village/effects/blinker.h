// The clock of a construction: the blinking a building under construction
// shows (TBlinker) and the progress bar under it (TBuildingProgress).
#pragma once

#include <memory>
#include <string>

#include "platform/graphics.h"
#include "shell/visuals/visuals.h"

class TBuildingProgress : public TVisuals {
public:
    float x = 0, y = 0;  // top-left of the bar
    int width = 0, height = 0;
    TImagePtr ImageBack, ImageFront;
    float CurWidth = 0;
    float Alpha = 0;
    float Speed = 0.24f;
    int AlphaState = 0, AlphaUpd = 0;
    float Target = 0, Current = 0;  // percent

    int Init();
    // Target percent, at most 100.
    int SetState(float percent);
    int Update(float dt) override;
    int Draw() override;
    // A bar at (x, y) in the over layer, appended to the effect list.
    static std::shared_ptr<TBuildingProgress> Create(float x, float y);
};
using TBuildingProgressPtr = std::shared_ptr<TBuildingProgress>;

// Brightens, holds, dims and holds, count times; each change of count moves
// the bar on. A "road2" blinks faster and faster and has no bar; a "road"
// has none either.
class TBlinker : public TVisuals {
public:
    TBuildingProgressPtr Progress;
    int x = 0, y = 0;
    int count = 0, max_count = 0;
    float speed = 0;
    float alpha = 0;  // 0 .. 0.8
    int upd_time = 0;
    int blink_time = 130;
    int state = 1;  // 1 brightening, 2 held bright, 3 dimming, 4 held dark
    uint8_t accel_flag = 0;

    int Init(int x, int y, int state, int count, float speed);
    int Update(float dt) override;
    int Draw() override { return 0; }
    static std::shared_ptr<TBlinker> Create(const std::string& cls, int x, int y, int state, int count, float speed);

private:
    void CountDown();
};
using TBlinkerPtr = std::shared_ptr<TBlinker>;
