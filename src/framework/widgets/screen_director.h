// The screen director: the one owner of which whole screen shows.
//
// A screen or dialog asks for a change by name, from the screen it stands on
// to the one that follows (RequestScreen(kScreenVillage, kScreenGame)); the
// director looks the change up in its transition table (screen_director.cpp,
// drawn in src/app/README.md), calls the leaving screens' SetHided(1) and
// then the arriving screens' SetHided(0), in the table's order. A request
// made during a frame is applied between frames through the screen switch.
// Nothing else shows or hides a screen; tools/layer_check.sh refuses a call
// that does.
#pragma once

#include <functional>

#include "framework/widgets/widget.h"

enum TScreenId : int {
    // No whole screen: a dialog (credits, comics, level select, the end
    // picture) holds the stage, or the change only hides.
    kScreenNone,
    // The start-up: every screen was added shown and the first one is chosen.
    kScreenStartUp,
    kScreenMainMenu,
    kScreenMap,
    kScreenGame,
    kScreenVillage,
    kScreenTrophyRoom,
    kScreenCount
};

// Names the object behind a screen: each screen binds its global beside its
// definition, and a test may bind a stand-in (BindScreen returns the binding
// it replaces, to give back).
using TScreenLookup = std::function<TWidgetPtr()>;
TScreenLookup BindScreen(TScreenId id, TScreenLookup lookup);
TWidgetPtr BoundScreen(TScreenId id);

// Asks for the change from `from` to `to`. False, with a log line, when the
// table has no such change: nothing is shown or hidden then. A screen that is
// not there (not made yet, or not in this program) is left out.
bool RequestScreen(TScreenId to, TScreenId from);

// The table's rows, for the README and the tests: what leaves and what is
// set up, in order, for one change; null when there is no such row.
struct TScreenChange {
    TScreenId from;
    TScreenId to;
    TScreenId leave[4];  // kScreenNone ends the list
    TScreenId setUp[1];
    // A screen drawn over another (the trophy room over the village) leaves
    // it in place: the one beneath is covered after the set-up, and
    // uncovered after the leave.
    TScreenId covered;
    TScreenId uncovered;
};
const TScreenChange* FindScreenChange(TScreenId to, TScreenId from);
const char* ScreenName(TScreenId id);
