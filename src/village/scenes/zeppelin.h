// The airship of the village story. It waits over the desert village once
// the bridge is built; at the story's order (state 1) it carries the
// player's people away: it flies off to the right with the view following,
// the screen narrows to a band and goes black, the village becomes the snow
// village, and the airship arrives from the far left, slows, sinks and
// lands while the band widens again. Later it lies wrecked at the snow
// village's edge. The village screen holds at most one (its Zeppelin), and
// shows only a band of height `width` while one exists.
#pragma once

#include <memory>

#include "framework/core/color.h"
#include "platform/graphics.h"

class TEmitter;

class TZeppelin {
public:
    // Flight states.
    enum { WAITING = 0, DEPARTURE = 1, FLYING_OFF = 2, CHANGE = 3, ARRIVING = 4, WIDENING = 5, LANDED = 6 };

    float startx = 0, starty = 0;      // centre of the bobbing circle
    float currentx = 0, currenty = 0;  // where it is drawn
    float shadowx = 0, shadowy = 0;    // the ground shadow's offset
    float shadow_alpha = 0, shadow_max_alpha = 0;
    TColorPtr shadow_color;
    float scale = 0, shadow_scale = 0;
    float dx = 0, dy = 0;  // velocity per frame unit
    float speed = 0;       // acceleration of the departure
    float angle = 0, angle_speed = 0, radius = 0;  // bobbing, degrees
    TImagePtr Image, Shadow;
    int state = WAITING;
    int shadow_state = 0;  // 0 fades in, 1 fades out
    float width = 600;     // height of the visible band
    float width_speed = 0;
    std::shared_ptr<TEmitter> Smoke;
    int fade_flag = 0;     // departure: 1 once the black has started; arrival: its time, 0 once cleared
    int daytime_flag = 0;  // 1 once the departure has set the night
    int Crushed = 0;       // 1: the wreck
    std::shared_ptr<TEmitter> CrushedSmoke;

    virtual ~TZeppelin() = default;

    // Waiting at (-120, 40) in look 0, its smoke paused.
    static std::shared_ptr<TZeppelin> Create();
    // Stops its smoke and lets its pictures go; the caller drops it.
    virtual int Remove();
    // 0, 1, 2: the three looks of the airship; 3: the wreck.
    virtual int Set(int look);
    // One frame; nothing for the wreck.
    virtual int Update(float dt);
    virtual int CreateCreatures();
    virtual int DrawShadow();
    virtual int Draw();

private:
    void Depart();
    void FlyOff(float dt);
    void ChangeVillage();
    void Arrive(float dt);
    void Widen(float dt);
};
using TZeppelinPtr = std::shared_ptr<TZeppelin>;
