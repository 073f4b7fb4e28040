/*
 * Routes the mouse to widgets, updates them and draws them by walking one list, whose order
 * decides both what is drawn on top and what a modal widget shuts out. Update handles the input
 * first, through UpdateListener, and then steps the widgets from TopModalWidget onward. Draw and
 * DrawSteps share one walk, so the game steps tied to showing a widget run in the same order with
 * or without drawing.
 */
#include "framework/widgets/widget_manager.h"

#include <algorithm>

#include "framework/core/color.h"
#include "framework/core/graphics_state.h"
#include "framework/core/mouse.h"
#include "framework/widgets/screen_director.h"
#include "framework/widgets/screen_switch.h"
#include "platform/graphics.h"
#include "platform/input.h"

float gWidgetOffsetX = 0;
float gWidgetOffsetY = 0;
std::shared_ptr<TWidgetManager> gWidgetManager;

namespace {

// The pointer position the manager works with, truncated toward zero.
int MouseIntX() { return gMouse ? static_cast<int>(gMouse->x) : 0; }
int MouseIntY() { return gMouse ? static_cast<int>(gMouse->y) : 0; }

}  // namespace

// Lets through the top modal widget and what follows it in the list, or everything when there is
// none. `reached` carries over between calls: start it at false and ask in list order before any
// other test, or a disabled modal widget would also shut out those above it.
bool TWidgetManager::ModalEligible(const TWidgetPtr& w, bool& reached) const {
    if (!TopModalWidget) return true;
    if (w == TopModalWidget) reached = true;
    return reached;
}

TWidgetPtr TWidgetManager::WidgetAt(int x, int y) {
    TWidgetPtr best;
    // The smallest area wins, so a button beats the panel around it; on a tie the earlier widget
    // stays. An area of 4000000 or more is never hit, while a full 800 by 600 screen is only
    // 480000.
    long long bestArea = 4000000;
    bool reached = false;
    for (auto it = WidgetsList.begin(); it != WidgetsList.end(); ++it) {
        const TWidgetPtr& w = *it;
        if (!ModalEligible(w, reached)) continue;
        // Every edge is outside: the hit area is the open rectangle.
        if (!(x > w->_x && x < w->_x + w->_width)) continue;
        if (!(y > w->_y && y < w->_y + w->_height)) continue;
        if (!w->MouseSensetive || !w->Enable) continue;
        long long area = static_cast<long long>(w->_width) * w->_height;
        if (area >= bestArea) continue;
        best = w;
        bestArea = area;
    }
    return best;
}

int TWidgetManager::MouseMove() {
    TWidgetPtr w = WidgetAt(MouseIntX(), MouseIntY());
    if (w) {
        if (w != CurrentWidget) {
            if (CurrentWidget) {
                CurrentWidget->IsOver = 0;
                CurrentWidget->MouseLeave();
            }
            w->IsOver = 1;
            w->MouseEnter();
        }
    } else if (CurrentWidget) {
        CurrentWidget->IsOver = 0;
        CurrentWidget->MouseLeave();
    }
    CurrentWidget = w;
    return 0;
}

// Runs on each frame a button is held, so the pressed widget gets MouseDown repeatedly. While one
// widget has the press, sliding onto another delivers nothing to that one.
int TWidgetManager::MouseDown_(int button) {
    TWidgetPtr w = WidgetAt(MouseIntX(), MouseIntY());
    if (w && (!LastDownWidget || LastDownWidget == w)) {
        w->MouseDown(button);
        // Taken after the handler: a modal wait run from inside it clears
        // the press, and the pressed widget still gets its release.
        LastDownWidget = w;
    }
    OldMouseButton = button;
    return 0;
}

int TWidgetManager::MouseUp(int button) {
    if (LastDownWidget) {
        TWidgetPtr w = LastDownWidget;  // kept alive through its handler
        w->MouseUp(button);
        LastDownWidget = nullptr;
    }
    OldMouseButton = 0;
    return 0;
}

int TWidgetManager::UpdateListener() {
    // The buttons held were let go while the window lost the focus: the
    // pressed widget ends its press (a drag with it) without acting, before
    // the pointer's travel while away can reach it.
    if (HoldsLetGo() != LetGoSeen) {
        LetGoSeen = HoldsLetGo();
        if (TWidgetPtr w = LastDownWidget) w->LetGo();
        LastDownWidget = nullptr;
        OldMouseButton = 0;
    }
    for (auto it = WidgetsList.begin(); it != WidgetsList.end(); ++it) (*it)->IsOver = 0;

    const int mx = MouseIntX();
    const int my = MouseIntY();
    TWidgetPtr hovered = WidgetAt(mx, my);
    // IsOver was just cleared for the whole list, so MouseEnter runs on each frame the pointer
    // rests on a widget, not just on arrival.
    if (hovered && hovered->IsOver == 0) {
        hovered->IsOver = 1;
        hovered->MouseEnter();
    }

    const int dx = static_cast<int>(mx - OldMouseX);
    const int dy = static_cast<int>(my - OldMouseY);
    if (dx != 0 || dy != 0) MouseMove();

    // Sent wherever the pointer is, even without travel and to widgets beneath a modal one; this
    // lets a drag go on past its widget's edge.
    for (auto it = WidgetsList.begin(); it != WidgetsList.end(); ++it) {
        TWidgetPtr w = *it;
        if (w->Enable) w->MouseMove(dx, dy);
    }

    int held = 0;
    for (int b = 1; b <= 3; ++b)
        if (::MouseDown(b)) held = b;
    if (held > 0) MouseDown_(held);
    // MouseDown_ has already stored a held button in OldMouseButton, so this holds only once no
    // button is down: letting go of button 1 gives held 0 and MouseUp(1), while passing straight
    // from button 1 to 2 sends no release.
    if (OldMouseButton != held && OldMouseButton > 0) MouseUp(OldMouseButton);

    OldMouseX = static_cast<float>(mx);
    OldMouseY = static_cast<float>(my);
    return 0;
}

int TWidgetManager::Update(float dt) {
    UpdateListener();
    bool fadeableSeen = false;
    bool reached = false;
    for (auto it = WidgetsList.begin(); it != WidgetsList.end(); ++it) {
        // Held for the whole step: the widget may remove itself in Update.
        TWidgetPtr w = *it;
        if (!ModalEligible(w, reached)) continue;
        if (!w->Enable) continue;
        w->Update(dt);
        if (!w->Fadeable) continue;
        fadeableSeen = true;
        // One fade_alpha serves every Fadeable widget, and each one updated here moves it. With
        // fade_speed * dt at 0.2 a rising veil goes 0.2, 0.4, 0.6 and then stops at 0.7.
        switch (w->fade_state) {
            case 1:
                fade_alpha = std::min(fade_alpha + fade_speed * dt, 0.7f);
                break;
            case 2:
                fade_alpha = std::max(fade_alpha - fade_speed * dt, 0.0f);
                break;
            case 0:
                fade_alpha = 0;
                break;
            default:
                break;
        }
    }
    if (!fadeableSeen) fade_alpha = 0;
    return 0;
}

int TWidgetManager::Draw() { return Walk(true); }

int TWidgetManager::DrawSteps() { return Walk(false); }

int TWidgetManager::Walk(bool draw) {
    for (auto it = WidgetsList.begin(); it != WidgetsList.end(); ++it) (*it)->drawed = 0;
    for (auto it = WidgetsList.begin(); it != WidgetsList.end(); ++it) {
        TWidgetPtr w = *it;
        // A child drawn with its owner is already marked, so its own entry later in the list is
        // passed over.
        if (w->drawed == 1 || !w->Visible) continue;
        if (!draw) {
            ShowWidget(w->child, false);
            ShowWidget(w, false);
            continue;
        }
        PushGraphicsState();
        if (w->Fadeable) {
            SetAlpha(fade_alpha);
            SetColor(0, 0, 0);
            DrawRect(0, 0, kScreenW, kScreenH);
            ApplyColor(gColorWhite);
            SetAlpha(1);
        }
        if (w->child) DrawWidget(w->child);
        ApplyColor(gColorWhite);
        SetAlpha(1.0f);
        DrawWidget(w);
        PopGraphicsState();
    }
    return 0;
}

int TWidgetManager::DrawWidget(const TWidgetPtr& w) { return ShowWidget(w, true); }

int TWidgetManager::ShowWidget(const TWidgetPtr& w, bool draw) {
    if (!w) return 0;
    if (!w->Clip) {
        w->DrawStep();
        if (draw) w->Draw();
        w->drawed = 1;
        return 0;
    }
    if (draw) SetOrigin(w->_x + w->_originx + gWidgetOffsetX, w->_y + w->_originy + gWidgetOffsetY);
    int cx = static_cast<int>(w->_x);
    int cy = static_cast<int>(w->_y);
    int cw = w->_width;
    int ch = w->_height;
    // Cutting the left edge shortens the width too: x -30 and width 100 give cx 0 and cw 70. The
    // origin keeps the uncut corner, so the picture does not shift.
    if (cx < 0) {
        cw += cx;
        cx = 0;
    }
    if (cy < 0) {
        ch += cy;
        cy = 0;
    }
    if (cx + cw > kScreenW) cw = kScreenW - cx;
    if (cy + ch > kScreenH) ch = kScreenH - cy;
    // This comes before DrawStep and ignores `draw`, so a widget wholly off the screen skips its
    // step in drawn and undrawn frames alike.
    if (cw <= 0 && ch <= 0) return 0;
    w->DrawStep();
    if (draw) {
        // One empty side: the clip admits nothing, but the widget still runs its Draw.
        SetViewport(cx, cy, std::max(cw, 0), std::max(ch, 0));
        w->Draw();
    }
    w->drawed = 1;
    return 0;
}

void TWidgetManager::Enrolled(const TWidgetPtr& w, const TList<TWidget>::LinkPtr& link) {
    auto old = w->managerLink.lock();
    if (!old || old->Removed()) w->managerLink = link;
}

int TWidgetManager::AddWidget(const TWidgetPtr& w) {
    if (!w) return 0;
    Enrolled(w, WidgetsList.AddLast(w));
    // Set before AddedToManager, so a modal widget added by that handler ends up on top.
    if (w->Modal) TopModalWidget = w;
    w->AddedToManager();
    return 0;
}

int TWidgetManager::AddWidgetBefore(const TWidgetPtr& w, const TWidgetPtr& before) {
    if (!w) return 0;
    auto at = WidgetsList.FindLink(before);
    if (!at) return 0;
    // An inserted widget leaves the top modal widget as it is, even when it
    // is modal itself: only widgets added on top take the modal role.
    Enrolled(w, WidgetsList.InsertBeforeLink(w, at));
    w->AddedToManager();
    return 0;
}

int TWidgetManager::RemoveWidget(const TWidgetPtr& w) {
    if (!w) return 0;
    auto link = w->managerLink.lock();
    if (link && !link->Removed()) WidgetsList.RemoveLink(link);
    // A link of another list is left alone: then the widget is looked up.
    if (!link || !link->Removed()) WidgetsList.Remove(w);
    if (w == TopModalWidget) {
        TopModalWidget = nullptr;
        // Searching from the end gives the role to the last modal widget left, which may be one
        // that AddWidgetBefore put in without it.
        for (auto l = WidgetsList.LastLink(); l; l = l->PrevLink()) {
            if (l->Value()->Modal) {
                TopModalWidget = l->Value();
                break;
            }
        }
    }
    w->RemovedFromManager();
    return 0;
}

// Waiting screen changes go together with the old manager, so none of them is applied among the
// new widgets.
void ResetWidgetGlobals() {
    gWidgetManager = std::make_shared<TWidgetManager>();
    gWidgetOffsetX = gWidgetOffsetY = 0;
    ResetScreenSwitchGlobals();
    ResetScreenDirectorGlobals();
}
