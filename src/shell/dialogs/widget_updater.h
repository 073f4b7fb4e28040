// The slide every dialog enters and leaves the screen with: it accelerates
// from off screen to its place, bounces a little on arrival, and on closing
// accelerates back off screen, after which its owner removes it.
#pragma once

#include <memory>

#include "framework/widgets/widget.h"

class TImpulse;

// A one-axis mover that speeds up every update, stops exactly on its target
// and then plays the bounce its owner prepared.
class TAccelObject {
public:
    virtual ~TAccelObject() = default;

    float accel = 5.0f;       // speed in pixels per unit of dt
    float SpeedAccel = 0.2f;  // added to the speed once per update while moving
    std::shared_ptr<TImpulse> impulse;  // the bounce running after arrival
    int Stopped = 0;                    // 1 once the target is reached
    float Target = 0;
    std::shared_ptr<TImpulse> ObjectImpulse;  // prepared bounce, taken over on arrival
    int Death = 0;                            // 1 once the move and its bounce are over

    // Moves `position` towards Target along dir (1 towards larger values, -1
    // towards smaller); the step grows by SpeedAccel per call, whatever dt
    // is. Once there: Target plus the bounce, then Target; the update after
    // that sets Death.
    virtual int Update(float dt, float& position, int dir);
    virtual int IsDeath() { return Death; }
};
using TAccelObjectPtr = std::shared_ptr<TAccelObject>;

// Slides one widget along one axis by writing its position directly (owners
// re-place their own controls from it every frame). Each StartShow or
// StartHiding replaces the mover, so a new slide starts from wherever the
// widget is.
class TWidgetUpdater {
public:
    virtual ~TWidgetUpdater() = default;

    enum { IDLE = 0, SHOWING = 1, HIDING = 2 };

    std::weak_ptr<TWidget> Widget;
    int State = IDLE;
    int x = 0, y = 0;        // non-zero: the slide moves that coordinate
    float pos0 = 0;          // shown position on the slide axis
    float pos1 = 0;          // hidden position
    float accel0 = 0;        // acceleration step sliding in
    float accel1 = 0;        // acceleration step sliding out
    TAccelObjectPtr Accel;   // the mover of the current slide
    int Death = 0;           // 1 once a slide-out has ended
    int Dir = 1;             // direction of the slide-in; the slide-out goes the other way
    int sound = 0;           // non-zero: the slides play their sounds

    static std::shared_ptr<TWidgetUpdater> Create(const TWidgetPtr& widget, int sound);
    // A widget centred on the screen, hidden just beyond the left (horizontal)
    // or top (vertical) edge; the vertical values win when both are set.
    virtual int Init(int horizontal, int vertical, float accelIn, float accelOut);
    // Slides in; impulseScale 0 arrives without a bounce.
    virtual int StartShow(float impulseScale, float attenuation, float speed);
    virtual int StartHiding();
    virtual int Update(float dt);
    virtual int UpdateShowing(float dt);
    virtual int UpdateHiding(float dt);
    virtual int IsDeath() { return Death; }
    virtual int IsHiding() { return State == HIDING ? 1 : 0; }
    virtual int IsShowing() { return State == SHOWING ? 1 : 0; }

private:
    // Runs the mover on the widget's slide axis (both axes when both are set).
    void Move(float dt, int dir);
};
using TWidgetUpdaterPtr = std::shared_ptr<TWidgetUpdater>;

// The slide most dialogs make anew for each move: vertical, between the
// screen's centre and just above its top edge, accelerating by 0.9 on the way
// in and 1.5 on the way out, arriving with a bounce of 4 pixels. Each starts
// the dialog's veil rising (show) or falling (hide) and returns the updater.
TWidgetUpdaterPtr StartDialogShow(const TWidgetPtr& dialog, int sound);
TWidgetUpdaterPtr StartDialogHiding(const TWidgetPtr& dialog, int sound);
