// Helpers for the game window: its icon, centring, the system pointer shape,
// and where the window and the system pointer sit on the desktop (which the
// mouse needs to hand a custom pointer over at the window's edge).
#pragma once

#include <memory>
#include <string>

#include "framework/core/mouse.h"
#include "platform/window.h"  // SetSystemCursor(cursorId): the pointer shown over the window

// The game window while the display is open, else 0.
TWindowHandle GetActiveWindowHandle();

// Sets icon 0 of an icon file (a .ico holding PNG or 24/32-bit bitmap icons,
// or any picture file) as the window's icon. Nothing when the file or the
// window is missing.
int SetWindowIconFromFile(const std::string& iconFile, TWindowHandle window);
// Icon 0 of an icon file, or the picture itself when the file is a plain
// image; null when the file is missing or damaged.
TPixmapPtr LoadIconPixmap(const std::string& path);
// Puts the window's centre on the desktop's centre, keeping its size.
int CenterWindow(TWindowHandle window);
int CenterActiveWindow();
// The game never runs on that system here.
int IsWindowsVista();

// ---- Desktop geometry ----
// The window's client area on the desktop (L, T inclusive; R, B exclusive);
// false when there is no window.
bool GetGameWindowRect(TWinRect& r);
TWinPoint GetDesktopCursor();
void SetDesktopCursor(int x, int y);
// Between desktop pixels and the 800x600 screen space of a window at r.
TWinPoint DesktopToScreen(const TWinPoint& p, const TWinRect& r);
TWinPoint ScreenToDesktop(const TWinPoint& p, const TWinRect& r);

// Where the desktop geometry comes from; tests install one of their own.
class TDesktopSource {
public:
    virtual ~TDesktopSource() = default;
    virtual bool WindowRect(TWinRect& r);
    virtual TWinPoint Cursor();
    virtual void SetCursor(int x, int y);
};
// Null restores the system's.
void SetDesktopSource(std::shared_ptr<TDesktopSource> source);
