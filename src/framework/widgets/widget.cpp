/*
 * Gives widgets their default behaviour: event handlers that do nothing and return 0, setters that
 * store state, and a modal wait that runs whole frames until mResult is no longer negative. The
 * setters reach one another through virtual calls, so a subclass that overrides Resize also sees
 * SetPosition, and one that overrides SetEnable or SetVisible also sees SetHided.
 */
#include "framework/widgets/widget.h"

#include "framework/core/main_loop.h"
#include "framework/widgets/widget_manager.h"
#include "platform/input.h"

int TWidget::Update(float dt) { return 0; }
int TWidget::Draw() { return 0; }

int TWidget::Resize(int x, int y, int width, int height) {
    _x = static_cast<float>(x);
    _y = static_cast<float>(y);
    _width = width;
    _height = height;
    return 0;
}

int TWidget::SetPosition(int x, int y) { return Resize(x, y, _width, _height); }

// A result of 0 or more left from before ends the wait without running a frame, so a widget waited
// on again needs mResult back at -1. Removal uses shared_from_this, so a shared_ptr must own the
// widget.
int TWidget::WaitForResult(int remove) {
    FlushKeys();
    FlushMouse();
    if (gWidgetManager) gWidgetManager->LastDownWidget = nullptr;
    // The frames run here call no main-loop hooks.
    while (mResult < 0) RunFrame();
    if (remove && gWidgetManager) gWidgetManager->RemoveWidget(shared_from_this());
    // The frame that contains the wait must not count as one long frame.
    gSkipFPSOnce = 1;
    return mResult;
}

int TWidget::DePress(int id) { return 0; }
int TWidget::EventMouseLeave(int id) { return 0; }
int TWidget::EventMouseEnter(int id) { return 0; }
int TWidget::EventMouseOver(int id) { return 0; }
int TWidget::CheckBoxChecked(int id, int state) { return 0; }
int TWidget::ScrollBarChanged(int id, float value) { return 0; }
int TWidget::InputFinished(int id, const std::string& text) { return 0; }

int TWidget::MouseMove(int dx, int dy) { return 0; }
int TWidget::MouseLeave() { return 0; }
int TWidget::MouseEnter() { return 0; }
int TWidget::AddedToManager() { return 0; }
int TWidget::RemovedFromManager() { return 0; }
int TWidget::MouseUp(int button) { return 0; }
int TWidget::MouseDown(int button) { return 0; }

int TWidget::SetEnable(int on) {
    Enable = on;
    return 0;
}

int TWidget::SetVisible(int on) {
    Visible = on;
    return 0;
}

int TWidget::SetHided(int hidden) {
    SetEnable(hidden == 0 ? 1 : 0);
    SetVisible(hidden == 0 ? 1 : 0);
    return 0;
}
