// TWidget: every screen, dialog, panel and control is one. Widgets live in the
// widget manager's flat list; a widget's own list (`Widgets`) and its `child`
// are owned references, listeners held by controls are not.
#pragma once

#include <memory>
#include <string>

#include "platform/list.h"

class TWidget;
using TWidgetPtr = std::shared_ptr<TWidget>;

class TWidget : public std::enable_shared_from_this<TWidget> {
public:
    TWidget() = default;
    TWidget(const TWidget&) = delete;
    TWidget& operator=(const TWidget&) = delete;
    virtual ~TWidget() = default;

    // Top-left corner in the 800x600 space; size is the hit area and clip.
    float _x = 0, _y = 0;
    int _width = 0, _height = 0;
    // Added to the drawing origin only (not to the clip rectangle).
    float _originx = 0, _originy = 0;
    int IsOver = 0;          // 1 while the mouse is over it (recomputed every frame)
    int Modal = 0;           // becomes the top modal widget when added
    int MouseSensetive = 1;  // 0: transparent to hit testing
    int Enable = 1;          // 0: not hit, not updated, not sent movement
    int Visible = 1;         // 0: not drawn (still hit when enabled)
    int Clip = 1;            // 1: drawn in its own coordinates, clipped to its rectangle
    int Fadeable = 0;        // 1: the manager's veil is drawn beneath it
    int fade_state = 0;      // 0 veil off, 1 rising, 2 falling
    int mResult = -1;        // result of a modal wait; the wait ends once it is 0 or more
    TList<TWidget> Widgets;  // widgets owned by this one (framework dialogs)
    int x = 0, y = 0;        // offset inside an owning framework dialog; otherwise free
    TWidgetPtr child;        // drawn immediately beneath this widget
    int drawed = 0;          // set once drawn in the current frame
    // The widget's entry in the widget manager's list (its first, if added
    // twice), so that removing it needs no search.
    std::weak_ptr<TLink<TWidget>> managerLink;

    virtual int Update(float dt);
    // Draws the widget; reads the game's state and changes none of it.
    virtual int Draw();
    // What showing the widget moves on in the game (the order villagers are
    // drawn in, the day's colours, a tally line that starts counting once it
    // shows). The widget manager runs it just before Draw in a drawn frame
    // and alone in a frame it does not draw, so a run that never draws plays
    // the game a player sees.
    virtual int DrawStep() { return 0; }
    virtual int Resize(int x, int y, int width, int height);
    virtual int SetPosition(int x, int y);
    // Runs frames until mResult is 0 or more; removes the widget first when
    // remove is non-zero. Returns mResult.
    virtual int WaitForResult(int remove);

    // Listener events, sent by controls to the widget they report to.
    virtual int DePress(int id);
    virtual int EventMouseLeave(int id);
    virtual int EventMouseEnter(int id);
    virtual int EventMouseOver(int id);
    virtual int CheckBoxChecked(int id, int state);
    virtual int ScrollBarChanged(int id, float value);
    virtual int InputFinished(int id, const std::string& text);

    virtual int MouseMove(int dx, int dy);
    virtual int MouseLeave();
    virtual int MouseEnter();
    virtual int AddedToManager();
    virtual int RemovedFromManager();
    virtual int MouseUp(int button);
    virtual int MouseDown(int button);
    // The press it followed was let go without a release (the window lost
    // the focus): it ends as at a release, acting on nothing.
    virtual int LetGo() { return 0; }
    virtual int SetEnable(int on);
    virtual int SetVisible(int on);
    // hidden 1: disabled and invisible; 0: enabled and visible.
    virtual int SetHided(int hidden);
    // A whole screen another one is drawn over: 1 covered, 0 uncovered. The
    // screen director calls it for the screen that stays beneath.
    virtual int SetCovered(int) { return 0; }
    // A whole screen is asked to leave for another (a TScreenId): what the
    // screen does for that change alone, before any screen hides.
    virtual int LeavingFor(int) { return 0; }
};
