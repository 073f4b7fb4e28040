/*
 * Computes a slide as a position rewritten once per update. Init turns the widget's size into a
 * shown and a hidden coordinate, StartShow or StartHiding aims a new TAccelObject at one of them,
 * and Update hands that mover the widget's own _x or _y by reference. Init has to run before
 * either start, since they read the targets and accelerations it sets.
 */
#include "shell/dialogs/widget_updater.h"

#include "shell/audio/sound_manager.h"
#include "shell/visuals/impulse.h"

int TAccelObject::Update(float dt, float& position, int dir) {
    if (!Stopped) {
        // The speed grows before the step is taken: with SpeedAccel 0.9 and dt 1 the first steps
        // are 5.9, 6.8 and 7.7 pixels.
        accel += SpeedAccel;
        float next = position + dt * accel * static_cast<float>(dir);
        // A step that would reach or pass Target lands exactly on it, and a widget already beyond
        // Target is put there at once. The bounce first shows in the next update.
        if ((dir == 1 && next >= Target) || (dir == -1 && next <= Target)) {
            next = Target;
            Stopped = 1;
            impulse = ObjectImpulse;
        }
        position = next;
    } else if (impulse) {
        impulse->Update(dt);
        position = Target + impulse->impulse_strength;
        if (impulse->Death) {
            impulse = nullptr;
            position = Target;
        }
    } else {
        Death = 1;
    }
    return 0;
}

TWidgetUpdaterPtr TWidgetUpdater::Create(const TWidgetPtr& widget, int sound) {
    auto u = std::make_shared<TWidgetUpdater>();
    u->Widget = widget;
    u->sound = sound;
    return u;
}

int TWidgetUpdater::Init(int horizontal, int vertical, float accelIn, float accelOut) {
    x = horizontal;
    y = vertical;
    TWidgetPtr w = Widget.lock();
    const int width = w ? w->_width : 0, height = w ? w->_height : 0;
    if (x) {
        pos0 = static_cast<float>(400 - width / 2);
        pos1 = static_cast<float>(-width);
    }
    if (y) {
        // A widget 300 high is shown at 300 - 150 = 150 and hidden at -300, where its bottom edge
        // touches the top of the screen.
        pos0 = static_cast<float>(300 - height / 2);
        pos1 = static_cast<float>(-height);
    }
    accel0 = accelIn;
    accel1 = accelOut;
    return 0;
}

int TWidgetUpdater::StartShow(float impulseScale, float attenuation, float speed) {
    State = SHOWING;
    Accel = std::make_shared<TAccelObject>();
    Accel->SpeedAccel = accel0;
    Accel->Target = pos0;
    if (impulseScale != 0) {
        // The bounce waits, still, for the arrival.
        Accel->ObjectImpulse = TImpulse::CreateImpulse(impulseScale, attenuation, speed, 1);
        Accel->ObjectImpulse->started = 0;
    }
    if (sound) {
        // A slide reversed midway silences the opposite sound before starting its own.
        StopSound("SOUND_SLIDE_OUT");
        PlaySound("SOUND_SLIDE_IN", 0, 1);
    }
    return 0;
}

int TWidgetUpdater::StartHiding() {
    State = HIDING;
    Accel = std::make_shared<TAccelObject>();
    Accel->SpeedAccel = accel1;
    Accel->Target = pos1;
    if (sound) {
        StopSound("SOUND_SLIDE_IN");
        PlaySound("SOUND_SLIDE_OUT", 0, 1);
    }
    return 0;
}

int TWidgetUpdater::Update(float dt) {
    if (State == SHOWING) return UpdateShowing(dt);
    if (State == HIDING) return UpdateHiding(dt);
    return 0;
}

void TWidgetUpdater::Move(float dt, int dir) {
    TWidgetPtr w = Widget.lock();
    if (!w || !Accel) return;
    if (x) Accel->Update(dt, w->_x, dir);
    if (y) Accel->Update(dt, w->_y, dir);
}

int TWidgetUpdater::UpdateShowing(float dt) {
    Move(dt, Dir);
    // The mover's running impulse is this same object, so setting the flag here releases the
    // bounce in the update that reached the target.
    if (Accel && Accel->ObjectImpulse && Accel->Stopped) Accel->ObjectImpulse->started = 1;
    return 0;
}

int TWidgetUpdater::UpdateHiding(float dt) {
    Move(dt, -Dir);
    // StartHiding prepares no bounce, so Death follows one update after the widget reaches pos1.
    if (Accel && Accel->IsDeath()) Death = 1;
    return 0;
}

TWidgetUpdaterPtr StartDialogShow(const TWidgetPtr& dialog, int sound) {
    TWidgetUpdaterPtr u = TWidgetUpdater::Create(dialog, sound);
    u->Init(0, 1, 0.9f, 1.5f);
    u->StartShow(4, 0.6f, 0.15f);
    dialog->fade_state = 1;
    return u;
}

TWidgetUpdaterPtr StartDialogHiding(const TWidgetPtr& dialog, int sound) {
    TWidgetUpdaterPtr u = TWidgetUpdater::Create(dialog, sound);
    u->Init(0, 1, 0.9f, 1.5f);
    u->StartHiding();
    dialog->fade_state = 2;
    return u;
}
