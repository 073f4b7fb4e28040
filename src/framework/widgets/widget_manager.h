// The widget manager: one flat, ordered list of every widget on screen.
// Each frame it dispatches hover, press and release from gMouse, updates the
// enabled widgets (from the top modal widget on), and draws the visible ones
// in list order, each clipped to its rectangle. Widgets may add and remove
// widgets (themselves included) from any callback: the walks follow the
// list's semantics, so a removed entry not yet reached is skipped and an
// appended entry is still visited in the same frame.
#pragma once

#include <memory>

#include "framework/widgets/widget.h"
#include "platform/list.h"

// Screen-shake offset added to the drawing origin of every clipped widget.
extern float gWidgetOffsetX;
extern float gWidgetOffsetY;

class TWidgetManager {
public:
    virtual ~TWidgetManager() = default;

    TList<TWidget> WidgetsList;  // earlier entries are drawn first (underneath)
    float OldMouseX = 0, OldMouseY = 0;
    int OldMouseButton = 0;  // 0 none, 1 left, 2 right, 3 middle
    // These references outlive the widgets' removal on purpose: a widget
    // removed while pressed still gets its MouseUp, and one removed while
    // hovered still gets its MouseLeave.
    TWidgetPtr CurrentWidget;
    TWidgetPtr LastDownWidget;
    TWidgetPtr TopModalWidget;
    unsigned LetGoSeen = 0;  // the platform's HoldsLetGo() when last looked at
    float fade_alpha = 0;
    float fade_speed = 0.05f;

    // The smallest enabled, mouse-sensitive widget strictly inside whose
    // rectangle (x, y) lies; the earliest of equal size. Null when none.
    virtual TWidgetPtr WidgetAt(int x, int y);
    virtual int MouseMove();
    virtual int MouseDown_(int button);
    virtual int MouseUp(int button);
    virtual int UpdateListener();
    virtual int Update(float dt);
    // Draws the visible widgets in list order, each after its DrawStep.
    virtual int Draw();
    // A frame that is not drawn: every widget Draw would reach, in the same
    // order, takes its DrawStep, and nothing is drawn.
    virtual int DrawSteps();
    virtual int DrawWidget(const TWidgetPtr& w);
    virtual int AddWidget(const TWidgetPtr& w);
    // Inserts w just before `before`; nothing when `before` is not listed.
    virtual int AddWidgetBefore(const TWidgetPtr& w, const TWidgetPtr& before);
    virtual int RemoveWidget(const TWidgetPtr& w);

private:
    // The one walk of drawing, with or without the pictures.
    int Walk(bool draw);
    int ShowWidget(const TWidgetPtr& w, bool draw);
    // Keeps the widget's first live entry for removal without a search.
    static void Enrolled(const TWidgetPtr& w, const TList<TWidget>::LinkPtr& link);
    // Entries from the top modal widget on are eligible for hits and updates.
    bool ModalEligible(const TWidgetPtr& w, bool& reached) const;
};

extern std::shared_ptr<TWidgetManager> gWidgetManager;

// A new, empty widget manager and no widget offset. Part of
// ResetFrameworkGlobals().
void ResetWidgetGlobals();
