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
// fade starts the veil towards black, watches it, and at black runs the row
// (and the asker's step for that moment) at the point of the frame the
// request names: once the frame's widgets are done, at the start of the
// next frame's widgets, or where the asker's own update looks. The arriving
// screen's set-up starts the fade back in.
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

// Where in the frame a fading change is acted on once its veil is black.
// The screens that hand over differ in what must not run between black and
// the change, so each request names its moment.
enum class TScreenPhase {
    // Once the frame's widgets are done: the frame the veil turns black
    // still updates and draws as it was.
    kFrameEnd,
    // At the start of the next frame's widgets, before any of them updates:
    // the frame that turned black is drawn whole, and the next one already
    // runs with what the asker starts at black.
    kNextFrame,
    // Where the asker's update calls ScreenChangeAtBlack(), after it stepped
    // the veil: what follows in that update and that frame already sees the
    // change under way.
    kAskersUpdate,
};

// How a change fades out: the veil's step a frame towards black, the moment
// it is acted on, and what must hold besides black (a dialog's last piece
// gone); a null `ready` asks for black alone.
struct TScreenFade {
    float out;
    TScreenPhase phase = TScreenPhase::kFrameEnd;
    std::function<bool()> ready = nullptr;
};
// Asks for the change once the veil is black, in place of a change still
// waiting: starts the fade now (again when asked again while it runs), and
// at the fade's moment, once black and ready, settles the veil, asks for the
// row and then runs `whenBlack` (what the asker does at that moment). A
// change at the frame's end asked while the veil is still black is asked at
// once; the other moments always fade from clear. False, with a log line and
// no fade, when the table has no such change.
bool RequestScreen(TScreenId to, TScreenId from, TScreenFade fade, std::function<void()> whenBlack = nullptr);
// Asks for a fade whose change the asker names only at black (a level's end
// leads to the next level in the same screen, the village or the main menu):
// as above, but at the fade's moment the director settles the veil and runs
// `decide`, which asks for its own row, or for none when the screen stays.
void RequestScreenChosenAtBlack(TScreenId from, TScreenFade fade, std::function<void()> decide);
// True while a fading change waits for black.
bool ScreenChangeFading();
// The director's steps; the screen switch's outermost frame scope runs them.
// At the start of a frame's widgets: a next-frame change whose veil is black
// is asked for.
void StepScreenDirectorBeforeWidgets();
// Once a frame's widgets are done: a frame-end change whose veil has turned
// black is asked for.
void StepScreenDirector();
// Called by an asker's update at the point where it acts on black: runs a
// change of the asker's moment that is black and ready, and says whether it
// ran. A change of another moment, or none, is left alone. An asker calls it
// only while its own request waits (it keeps a flag), so it never runs a
// change another screen asked for and left behind.
bool ScreenChangeAtBlack();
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
