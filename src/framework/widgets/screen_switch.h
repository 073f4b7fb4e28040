// The screen switch: whole screens (the game, the village, the main menu, the
// map, the trophy room) are shown and hidden between frames.
//
// A screen's SetHided asks the switch first. While a frame updates or draws
// its widgets (a screen's own update, a button's callback, a dialog's end),
// the request waits in a queue and the frame goes on with the screens as
// they were; the main loop applies the queue in order once the frame's
// widgets are done, so nothing that the change removes is freed under the
// code that asked for it. Between frames (the start-up, tests, tools) a
// request applies at once.
#pragma once

#include <functional>

#include "framework/widgets/widget.h"

// Called first by a screen's SetHided. True when the request was queued: the
// caller returns at once and is called again with the same value when the
// queue is applied. False when the change should apply now.
bool QueueScreenChange(const TWidgetPtr& screen, int hidden);

// Runs `step` after the requests made before it, in the same queue: for what
// must follow a screen change (the game starts its level once it is shown).
// Runs it at once between frames.
void RunAfterScreenChanges(std::function<void()> step);

// Marks the frame's widget update and draw; requests made inside wait.
// Frames run from inside a frame (a modal wait) nest: the queue is applied
// when the outermost frame's widgets are done.
class TScreenFrameScope {
public:
    TScreenFrameScope();
    ~TScreenFrameScope();
    TScreenFrameScope(const TScreenFrameScope&) = delete;
    TScreenFrameScope& operator=(const TScreenFrameScope&) = delete;
};

// Applies the waiting requests in the order they were made, and any that
// they make in turn. Returns how many were applied.
int ApplyScreenChanges();
// How many requests wait.
int PendingScreenChanges();

// Drops the waiting requests and leaves every frame scope.
void ResetScreenSwitchGlobals();
