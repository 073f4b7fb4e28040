// The visual-effects list every short-lived effect lives in, and the global
// full-screen fade that every screen change passes through.
//
// The active screen runs the protocol: UpdateVisuals once per frame, and the
// three drawing layers (DrawVisuals_Under, DrawVisuals, DrawVisuals_Over) at
// the places its own drawing leaves for them. Hiding a play mode's screen
// calls ClearVisuals, which keeps only the effects marked Constant.
#pragma once

#include <memory>
#include <typeinfo>

#include "framework/core/made_counts.h"
#include "platform/list.h"

class TVisuals;
using TVisualsPtr = std::shared_ptr<TVisuals>;

// Base of every short-lived effect. An effect joins gVisualsList through its
// Create... function (always an append) and ends by setting Death.
class TVisuals {
public:
    virtual ~TVisuals() = default;

    int Death = 0;     // 1: dropped from the list after its next update
    int Under = 0;     // 1: drawn in the under layer
    int Over = 0;      // 1: drawn in the over layer
    int Drawable = 1;  // 0: never drawn by the layers; its owner draws it
    int Constant = 0;  // 1: survives ClearVisuals

    // One frame; delta is the frame-rate factor dt.
    virtual int Update(float delta) = 0;
    virtual int Draw() = 0;

    // Runs the arc and lamp updates, then updates every listed effect in list
    // order and drops each one whose Death is set, in the same pass. An effect
    // appended during the walk is updated in it; one removed before its turn
    // is not.
    static int UpdateVisuals(float delta);
    // The lamps, then the entries with neither Under nor Over set.
    static int DrawVisuals();
    // Entries with Under set and Over clear.
    static int DrawVisuals_Under();
    // Entries with Over set and Under clear.
    static int DrawVisuals_Over();
    // Empties the arc and lamp lists, removes every entry whose Constant is 0
    // and puts the screen-shake offset back to 0.
    static int ClearVisuals();
};

// Every live effect, in creation order (also the drawing order in a layer).
// gFade is its first entry from load on.
extern TList<TVisuals> gVisualsList;

// Appends v to gVisualsList, counts it as made and returns it.
template <class T>
std::shared_ptr<T> AddVisual(std::shared_ptr<T> v) {
    if (v) CountMade(TMadeKind::Visual, typeid(*v).name());
    gVisualsList.AddLast(v);
    return v;
}

// Size of the fade's veil; every Init sets them to the screen size.
extern int gFadeWidth;
extern int gFadeHeight;

// The black veil over the whole screen. A transition is Init(start alpha,
// change per frame, end alpha); callers act once `set` is 1 and alpha has
// reached exactly 0 or max_alpha, then clear `set`.
class TFade : public TVisuals {
public:
    float alpha = 0;      // 0..max_alpha
    float speed = 0;      // per frame at dt 1; negative clears, positive darkens
    int pause = 0;        // 1: neither moves nor draws
    int paused = 0;       // 1 while SetPaused(1) holds a saved state
    int set = 0;          // 1: a transition was started and not yet acted on
    float max_alpha = 0;  // upper bound of alpha
    int _over = 0;
    int _pause = 0;
    int _set = 0;
    float _speed = 0;
    float _alpha = 0;
    float _max_alpha = 0;

    // alpha += speed * delta, held in max_alpha, then in 0. The clamps make
    // the ends exact, which the callers' equality tests rely on.
    int Update(float delta) override;
    // A black rectangle 10 pixels past every edge of the screen, unshaken.
    int Draw() override;

    // Starts a transition (replacing a running one): drawn over, unpaused, set.
    virtual int Init(float alpha, float speed, float max_alpha);
    virtual int InitOut(float alpha, float speed, float max_alpha);
    virtual int InitMenuIn(float alpha, float speed, float max_alpha);
    virtual int InitMenuOut(float alpha, float speed, float max_alpha);
    static std::shared_ptr<TFade> Create(float alpha, float speed, float max_alpha);
    // 1 saves alpha, speed, Over, pause, set and max_alpha; 0 gives them back.
    // A repeated flag changes nothing.
    virtual int SetPaused(int flag);
};
using TFadePtr = std::shared_ptr<TFade>;

// The one global fade; constant, and the first entry of gVisualsList.
extern TFadePtr gFade;

extern int gFade2Width;
extern int gFade2Height;

// The same veil as a free-standing object (never in gVisualsList) that its
// owner updates and draws itself.
class TFade2 {
public:
    virtual ~TFade2() = default;

    float alpha = 0;
    float speed = 0;
    int pause = 0;
    int set = 0;
    float max_alpha = 0;

    virtual int Init(float alpha, float speed, float max_alpha);
    static std::shared_ptr<TFade2> Create(float alpha, float speed, float max_alpha);
    virtual int Draw();
    virtual int Update(float delta);
};
using TFade2Ptr = std::shared_ptr<TFade2>;

// Puts the list back to its start: only a fresh gFade in it, the veil sizes
// 0. The arcs and the lamps have their own resets beside them.
void ResetVisualsGlobals();

// Covers a width x height screen, and 10 pixels beyond every edge, with the
// colour (r, g, b) at alpha in the blend mode; the drawing state is kept.
void DrawScreenTint(float alpha, int width, int height, int blend, int r, int g, int b);
