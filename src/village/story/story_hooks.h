// What the village story needs of the front end: winning a trophy and its
// pop-up. src/app fills the slots at start-up; empty slots do nothing, so
// the village runs (and is tested) without the front end.
#pragma once

#include <functional>
#include <string>

#include "framework/widgets/widget.h"

struct TStoryHooks {
    // Wins the trophy of that name. Winning one already won changes nothing.
    std::function<void(const std::string& name)> TrophyEnable;
    // Opens the trophy pop-up with that picture; null when none opened.
    std::function<TWidgetPtr(const std::string& image)> ShowTrophyWidget;
    // Tells a pop-up opened by ShowTrophyWidget to let its picture go.
    std::function<void(const TWidgetPtr& popup)> ReleaseTrophyWidget;
};

extern TStoryHooks gStoryHooks;

// All slots empty.
void ResetStoryHooks();
