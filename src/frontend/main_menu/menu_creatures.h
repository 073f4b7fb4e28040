// The small actors of the title screen: the zeppelin crossing the sky, and
// the little figures that hop along the bottom in series, standing and
// blinking between them. The menu holds the zeppelin; the figures live in
// gMenuCreatureList, made by the spawner UpdateCreatures (which the menu
// does not run: the scene stays without them).
#pragma once

#include <memory>
#include <string>

#include "framework/effects/anim_image.h"
#include "platform/graphics.h"
#include "platform/list.h"

class TMenuZeppelin {
public:
    TImagePtr img;
    float x = 0, y = 0;
    float start_y = 0;
    float radius = 0;  // height of the up-and-down sway
    float dx = 0;      // per unit of dt
    float dy = 0;      // degrees of sway per unit of dt
    float angle = 0;
    int death = 0;     // 1 once past the right edge
    float scale = 1;   // 1 near, 0.4 far

    // Near (scale 1) or far (0.4) with even odds.
    static std::shared_ptr<TMenuZeppelin> Create();
    int Update(float dt);
    int Draw();
};
using TMenuZeppelinPtr = std::shared_ptr<TMenuZeppelin>;

class TMenuCreature {
public:
    std::string name;
    TAnimImagePtr img;
    int Blink = 0;
    int BlinkTime = 0;
    int BlinkLifeTime = 200;
    float def_jump_impulse = 0;
    float def_g_force = 0.13f;
    float x = 0, y = 565;
    float scale = 1;
    float jump_h = 0;        // negative is up
    float jump_impulse = 0;  // vertical speed
    int jump_state = 0;      // 0 standing, 1 take-off, 2 in the air
    float g_force = 0;
    float jump_scale = 1;
    float scale_dy = 0;
    float dx = 0;
    int jumps_num = 0;
    int jumps = 0;
    int wait = 0;
    int birth = 0;
    int jump_back = 0;
    int frame = 5;
    int frame_upd = 0;
    int frame_time = 100;
    int death = 0;
    int Stop = 0;
    int StopTime = 0;
    int face_state = 0;

    // A new figure at the left edge, taking off at once; listed.
    static std::shared_ptr<TMenuCreature> Create();
    int JumpBack();
    int Update(float dt);
    int Draw();
    static int DrawCreatures();
    // The spawner, then every figure's step; figures that have left the
    // screen are taken off the list.
    static int UpdateCreatures(float dt);
};
using TMenuCreaturePtr = std::shared_ptr<TMenuCreature>;

// The spawner's state; the menu's Load resets the first three.
extern int gMenuCreatureTime;
extern int gMenuCreatureWait;
extern int gMenuCreatureBurstSize;
extern int gMenuCreatureBurst;
extern int gMenuCreatureCount;

void ResetMenuCreatureGlobals();
