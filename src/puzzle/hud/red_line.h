// The critical line: a flickering band across the playfield at the world's
// critical height, wobbling on a small circle, with a figure at each end.
// Its opening stretch (Start, then 23 px growing to 360) ends the pre-start
// pause of every level.
#pragma once

#include <memory>

#include "framework/effects/anim_image.h"
#include "platform/graphics.h"

class TRedLine {
public:
    virtual ~TRedLine() = default;

    int startX = 365;      // centre of the wobble circle, x
    int startY = 0;        // its offset from the critical line, y
    float currentX = 365;  // wobbled centre
    float currentY = 0;    // wobbled offset, subtracted from the critical line's y
    float angle = 0;       // wobble angle, degrees in 0..360
    float speed = 1.5f;    // angle change per frame at dt 1
    float accel = 1.5f;    // growth of Length per frame while opening
    float radius = 3.0f;   // wobble radius
    float alpha = 0;       // alpha of the band
    int alpha_state = 0;   // flicker: 0 steady, 1 rising, 2 falling
    int clockwise = 0;
    TAnimImagePtr Pimpo;   // the end figure
    TImagePtr Ray;         // the texture tiled along the line
    int Length = 30;       // pixels
    int state = 0;         // 0 short, 1 opening starts, 2 stretching, 3 open
    int starting = 0;      // 1 while Start has armed the opening
    int timeout = 0;       // gTime after which the armed opening begins

    virtual int Init();
    // Arms the opening to begin ms from now.
    virtual int Start(int ms);
    virtual int Update(float dt);
    virtual int Draw();
};
using TRedLinePtr = std::shared_ptr<TRedLine>;

extern TRedLinePtr gRedLine;
// No critical line; the start-up makes it again.
void ResetRedLineGlobals();
