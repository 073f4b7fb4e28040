// The game window: what the mouse and window helpers need of it.
#pragma once

#include <string>

#include "pixmap.h"

// Whether there is a display to show the game on: the video driver the
// environment names (SDL_VIDEODRIVER; opening the display tells whether it
// works), else one that SDL finds and that shows a window. Without one SDL
// falls back to its windowless offscreen driver: that counts as no display,
// and `why` says what was missing.
bool DisplayFound(std::string& why);
void SetWindowTitle(const std::string& title);
void SetWindowIcon(const TPixmapPtr& icon);
void CenterWindow();
bool WindowMinimized();
bool WindowHasFocus();
bool WindowFullScreen();
// The window's client area on the desktop, in pixels; false with no window.
bool GetWindowClientRect(int& x, int& y, int& w, int& h);
// Desktop size in pixels (0 when unknown).
int DesktopWidth();
int DesktopHeight();
// The desktop's refresh rate in Hz (0 when unknown).
int DesktopRefreshRate();
// The system pointer shapes the game asks for, by Windows cursor id
// (32512 arrow, 32649 hand, 32514 wait, 32648 no entry); others give the arrow.
void SetSystemCursor(int windowsCursorId);
// Pointer position in desktop pixels, and moving it there.
void GetGlobalMouse(int& x, int& y);
void SetGlobalMouse(int x, int y);
