/*
 * Turns the platform's pointer and button readings into one position in screen space, and draws a
 * custom pointer there. Init chooses between the system pointer, whose position is copied, and a
 * custom one, for which the hardware pointer is parked at the centre and its offset measured as
 * movement. Update runs once a frame before the widgets, Draw after them. While out is 1 the
 * position stops following the hardware.
 */
#include "framework/core/mouse.h"

#include <algorithm>

#include "framework/effects/anim_image.h"
#include "framework/core/helpers.h"
#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "framework/core/window_helpers.h"
#include "platform/input.h"
#include "platform/window.h"

TWindowHandle gWindowHandle = 0;
int gFullScreen = 0;
std::shared_ptr<TMouse> gMouse;

namespace {

const int kCenterX = 400;
const int kCenterY = 300;

}  // namespace

// A button still held reads as down again at the next Update; one let go before then gives no Up,
// because Down is already 0.
int TMouse::Flush() {
    Bt1Down = Bt2Down = 0;
    Bt1Up = Bt2Up = 0;
    dx = dy = 0;
    return 0;
}

int TMouse::DefaultInit() { return Init(CURSOR_ARROW, "IMAGE_GUI_CURSOR_01", 1); }

int TMouse::BusyInit() { return Init(CURSOR_WAIT, "IMAGE_CURSOR_BUSY", kBusyId); }

int TMouse::SystemInit() {
    system = 1;
    return Init(CURSOR_ARROW, "", 20);
}

int TMouse::CustomInit() {
    // A cleared ID gets past the same-id check in Init, and a cleared system flag lets Init look
    // up the image.
    system = 0;
    custom = 0;
    ID = 0;
    return Init(CURSOR_ARROW, "IMAGE_GUI_CURSOR_01", 1);
}

int TMouse::SetSens(float s) {
    sensivity = s;
    return 0;
}

int TMouse::Init(int cursor, const std::string& imageId, int id) {
    if (id == ID) return 0;
    const int wasCustom = custom;
    ID = id;

    image = nullptr;
    anim = nullptr;
    bool found = false;
    if (system == 0 && !imageId.empty() && gResManager) {
        if (TResPtr res = gResManager->GetRes(imageId)) {
            found = true;
            if (std::dynamic_pointer_cast<TResImage>(res)) {
                image = res->Data.As<TImage>();
            } else if (std::dynamic_pointer_cast<TResAnimImage>(res)) {
                anim = TAnimImage::Load2(imageId, -1);
            }
            // A resource of another kind still selects the custom pointer;
            // it just has nothing to draw.
        }
    }
    custom = found ? 1 : 0;

    if (custom) {
        HideMouse();
    } else {
        SetSystemCursor(cursor);
        ShowMouse();
    }
    // Entering custom mode starts from where the system pointer stood, say 620,410, and then parks
    // the hardware pointer; leaving it puts the hardware pointer where the custom one was. A
    // change between two custom pointers does neither, so the position stays.
    if (!wasCustom && custom) {
        x = static_cast<float>(MouseX());
        y = static_cast<float>(MouseY());
        MoveMouse(kCenterX, kCenterY);
    } else if (wasCustom && !custom) {
        MoveMouse(static_cast<int>(x), static_cast<int>(y));
    }
    return 0;
}

void TMouse::UpdateButton(int button, int& down, int& up, int& hit) {
    if (::MouseDown(button)) {
        down = 1;
        up = 0;
    } else if (down == 1) {
        down = 0;
        up = 1;
    }
    hit = MouseHit(button);
}

int TMouse::Update(float dt) {
    // While the pause or exit picture shows, everything keeps its last state.
    // (A window can't be disabled under SDL, so there is nothing to re-enable.)
    if (gAltScreen) return 0;

    // Buttons let go while the window lost the focus end without a release.
    if (HoldsLetGo() != LetGoSeen) {
        LetGoSeen = HoldsLetGo();
        Bt1Down = Bt2Down = 0;
        Bt1Up = Bt2Up = 0;
    }
    // Has to follow the clearing above: with Down at 0, a button that is up takes neither branch
    // and raises no Up.
    UpdateButton(1, Bt1Down, Bt1Up, Bt1Hit);
    UpdateButton(2, Bt2Down, Bt2Up, Bt2Hit);

    if (out == 0) {
        if (custom) {
            // The hardware pointer is held at the centre; its offset from
            // there, scaled by the sensitivity, is the movement.
            dx = (MouseX() - kCenterX) * sensivity;
            dy = (MouseY() - kCenterY) * sensivity;
            // With sensivity 1, a reading of 410 gives dx 10, and x moves by 5 when dt is 0.5.
            // Without this return to the centre the same offset would count again in the next
            // frame.
            MoveMouse(kCenterX, kCenterY);
            x += dx * dt;
            y += dy * dt;
        } else {
            const float px = static_cast<float>(MouseX());
            const float py = static_cast<float>(MouseY());
            dx = px - x;
            dy = py - y;
            x = px;
            y = py;
        }
    }

    if (FreeMove == 0) {
        x = Clamp(x, 0, kScreenW);
        y = Clamp(y, 0, kScreenH);
        if (!custom) MoveMouse(static_cast<int>(x), static_cast<int>(y));
    }

    // Comes before the clamp below, which would pull a custom pointer back to the edge before its
    // exit could be noticed. With FreeMove 0 the clamp above has already done that, so no new exit
    // begins.
    if (gFullScreen == 0) WindowedHandOver();

    if (custom) {
        x = Clamp(x, 0, kScreenW);
        y = Clamp(y, 0, kScreenH);
    }
    return 0;
}

void TMouse::WindowedHandOver() {
    TWinRect r;
    if (!GetGameWindowRect(r)) return;
    const TWinPoint p = GetDesktopCursor();
    const TWinPoint q = DesktopToScreen(p, r);

    if (out == 1 && q.x >= 0 && q.x <= kScreenW && q.y >= 0 && q.y <= kScreenH) {
        out = 0;
        if (custom) {
            x = static_cast<float>(q.x);
            y = static_cast<float>(q.y);
            dx = dy = 0;
            // Parked again, or the next Update would take the distance from the centre as
            // movement.
            MoveMouse(kCenterX, kCenterY);
        }
    }

    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    if (custom && out == 0 && (ix < 0 || ix > kScreenW || iy < 0 || iy > kScreenH)) {
        // The system pointer takes over where the custom one left the window.
        const TWinPoint d = ScreenToDesktop(TWinPoint{ix, iy}, r);
        SetDesktopCursor(d.x, d.y);
        out = 1;
    }
}

int TMouse::Hide() {
    if (hided) return 0;
    hided = 1;
    // With a custom pointer the system one is already hidden by Init, and hided alone stops Draw.
    if (!custom) HideMouse();
    return 0;
}

int TMouse::Show() {
    if (!hided) return 0;
    hided = 0;
    if (!custom) ShowMouse();
    return 0;
}

int TMouse::Center() {
    x = kCenterX;
    y = kCenterY;
    MoveMouse(kCenterX, kCenterY);
    return 0;
}

int TMouse::Move(float nx, float ny) {
    x = nx;
    y = ny;
    dx = dy = 0;
    if (custom) MoveMouse(kCenterX, kCenterY);
    else MoveMouse(static_cast<int>(nx), static_cast<int>(ny));
    return 0;
}

int TMouse::Position(float nx, float ny) { return Move(nx, ny); }

int TMouse::Draw() {
    if (hided || !custom) return 0;
    if (anim) {
        anim->Draw(x, y);
    } else if (image) {
        // Fractions are cut so that a still image lands on whole pixels: 412.7 draws at 412.
        DrawImage(image, static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)), 0);
    }
    return 0;
}

void ResetMouseGlobals() {
    gMouse = std::make_shared<TMouse>();
    gFullScreen = 0;
}
