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
//
// The director owns the fade that leads into a change: a request with a
// fade starts the veil towards black, the director watches it once each
// frame's widgets are done, and in the frame it turns black runs the row
// (and the asker's step for that moment). The arriving screen's set-up
// starts the fade back in.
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

// The veil a fading change passes through: the shell's global fade binds
// itself as it is made. Unbound (a layer's tests without the shell), a
// fading change applies in the first frame's end.
struct TScreenVeil {
    std::function<void(float step)> FadeOut;  // clear towards black, by step a frame
    std::function<bool()> IsBlack;
    std::function<void()> Settle;  // the fade has been acted on
};
void BindScreenVeil(TScreenVeil veil);

// How a change fades out: the veil's step a frame towards black.
struct TScreenFade {
    float out;
};
// Asks for the change once the veil is black, in place of a change still
// waiting: starts the fade now (again when asked again while it runs), and
// in the frame the veil turns black asks for the row and then runs
// `whenBlack` (what the asker does at that moment). A veil already black
// asks for the row at once. False, with a log line and no fade, when the
// table has no such change.
bool RequestScreen(TScreenId to, TScreenId from, TScreenFade fade, std::function<void()> whenBlack = nullptr);
// True while a fading change waits for black.
bool ScreenChangeFading();
// The director's step, once a frame's widgets are done (the screen switch
// runs it): a change whose veil has turned black is asked for.
void StepScreenDirector();
// Drops a waiting change; the bindings stay.
void ResetScreenDirectorGlobals();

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
