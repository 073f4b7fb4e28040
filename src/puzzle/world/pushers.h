// The pusher: an arm of two statics at the right edge that, after a wave box
// dropped in at the upper right, swings 60 pixels to the left with a random
// acceleration and comes back, shoving the box into the pile. One per level.
#pragma once

#include <memory>

#include "platform/graphics.h"
#include "platform/list.h"
#include "puzzle/physics/phys_engine.h"

class TPusher {
public:
    virtual ~TPusher() = default;

    TList<TPhysEngine_Static> Static;  // the arm's segments in gWorld->Physics
    int State = 0;                     // 0 resting, 1 pushing out, 2 returning
    int Time = 0;                      // when made ready or last at rest
    float x = 0, y = 0;                // displacement from the rest position
    float accel = 0;
    float maxaccel = 0;
    float curaccel = 0;
    float dx = 0;
    int Ready = 0;  // 1: a push is due
    TImagePtr Image;
    int ReactionTime = 530;  // ms (times dt) from ready to the push

    virtual int Load();
    virtual int Move(float dx, float dy);
    virtual int Update(float dt);
    virtual int Draw();
    static void Create();
    static void UpdatePusher(float dt);
    static void DrawPusher();
    static void DeletePusher();
};

using TPusherPtr = std::shared_ptr<TPusher>;

extern TList<TPusher> gPusherList;

void ResetPusherGlobals();
