// The seesaw at the bottom left of the puzzle screen with the two heroes on
// its ends. While the claw moves it rocks: an end hitting the ground throws
// the hero on the other end, whose landing drives the board back. When the
// claw stops, it finishes its swing and levels out. The heroes blink now
// and then.
#pragma once

#include <memory>

#include "platform/graphics.h"

class TSwing {
public:
    static constexpr int REST = 0;
    static constexpr int ROCKING = 1;
    static constexpr int STOPPING = 2;

    virtual ~TSwing() = default;

    TImagePtr Top;  // end piece of the board, drawn at each end
    TImagePtr c1, c1b, c2, c2b;  // hero 1 (left) and hero 2 (right), open and closed eyes
    int c1_Blink = 0;
    int c1_BlinkTime = 0;
    int c2_Blink = 0;
    int c2_BlinkTime = 0;
    int lx = 0;      // left end, x
    float ly = 0;    // left end, y
    int rx = 0;      // right end, x
    float ry = 0;    // right end, y
    int miny = 0;    // highest position of an end
    int maxy = 0;    // lowest position (on the ground)
    float dy = 0;    // board speed: ly moves by dy, ry by -dy per frame at dt 1
    float def_jump_impulse = 0;  // launch speed before scaling (negative: up)
    float def_g_force = 0;       // gravity before scaling
    float c1_x = 0, c1_y = 0, c1_scale = 0.45f;
    float c2_x = 0, c2_y = 0, c2_scale = 0.45f;
    float c1_jump_h = 0, c1_jump_impulse = 0;
    int c1_jump_state = 0;  // 0 standing, 1 to be launched, 2 in the air
    float c1_g_force = 0, c1_jump_scale = 0.45f;
    float c2_jump_h = 0, c2_jump_impulse = 0;
    int c2_jump_state = 0;
    float c2_g_force = 0, c2_jump_scale = 0.45f;
    float c1_scale_dy = 0, c2_scale_dy = 0;  // sinking after a landing, pixels
    float c1_dx = 0, c2_dx = 0;              // sideways drift per frame in a jump
    int state = REST;

    // Rocks (or keeps rocking) at v pixels per frame; the claw's speed sets
    // how high the heroes are thrown.
    virtual int Start(float v);
    // Stops once the board rests at an end with both heroes standing.
    virtual int Stop();
    virtual int Init();
    virtual int BlinkUpdate();
    virtual int UpdateTop(float dt);
    virtual int UpdateCreatures(float dt);
    virtual int Update(float dt);
    virtual int Draw();
};
using TSwingPtr = std::shared_ptr<TSwing>;
