// The game window on SDL: title, icon, position and client area, state
// queries, the system pointer shapes and the pointer in desktop coordinates.
#include "window.h"

#include <cstring>
#include <map>

#include "graphics_internal.h"
#include "sdl_internal.h"
#include "system.h"

namespace {

// Kept after it is set, so an icon given while there is no window can still be applied by
// ApplyWindowSettings.
TPixmapPtr gIcon;
// One SDL cursor per shape, made at first use and then reused by SetSystemCursor.
std::map<SDL_SystemCursor, SDL_Cursor*> gCursors;

// Starts SDL's video part when it is not running yet, so the desktop queries work before a window
// exists.
bool VideoReady() { return SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

Uint32 WindowFlags() {
    SDL_Window* w = PlatformWindow();
    return w ? SDL_GetWindowFlags(w) : 0;
}

// Without a real display (dummy or offscreen video) nothing can take the
// focus away, and SDL does not report it: the window counts as focused.
bool HeadlessVideo() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

}  // namespace

bool DisplayFound(std::string& why) {
    if (!GetEnvString("SDL_VIDEODRIVER").empty()) return true;
    // Without a window system only the console's own display is left to
    // try; asking the others would have them print their own complaints.
    const bool windowSystem = !GetEnvString("DISPLAY").empty() || !GetEnvString("WAYLAND_DISPLAY").empty();
    // SDL reads this hint when video starts, so it is set only while video is still down.
    if (!windowSystem && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "KMSDRM");
    const bool ready = VideoReady();
    // Cleared again, so that a later start of video is not held to the one driver.
    if (!windowSystem) SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    if (!ready) {
        why = windowSystem ? std::string("no display found (") + SDL_GetError() + ")"
                           : "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        why += "; SDL_VIDEODRIVER=dummy runs the game without a window";
        return false;
    }
    // SDL_VIDEODRIVER was empty if control gets here, so a dummy or offscreen driver is SDL's own
    // fallback and not the user's choice.
    if (!HeadlessVideo()) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    why = "no display found (DISPLAY and WAYLAND_DISPLAY name none that answers); SDL_VIDEODRIVER=dummy runs "
          "the game without a window";
    return false;
}

// SetWindowTitle and SetWindowIcon store their value even with no window; this hands both to the
// window once there is one.
void ApplyWindowSettings() {
    SDL_Window* w = PlatformWindow();
    if (!w) return;
    SDL_SetWindowTitle(w, AppTitle().c_str());
    if (gIcon) SetWindowIcon(gIcon);
}

void SetWindowTitle(const std::string& title) {
    // The window title is also the caption of message boxes.
    SetAppTitle(title);
    if (SDL_Window* w = PlatformWindow()) SDL_SetWindowTitle(w, title.c_str());
}

void SetWindowIcon(const TPixmapPtr& icon) {
    // Stored before the checks below, so it is kept even with no window. A null icon clears the
    // stored one but leaves the window's present icon alone.
    gIcon = icon;
    SDL_Window* w = PlatformWindow();
    if (!w || !icon || icon->Width() <= 0 || icon->Height() <= 0) return;
    // The surface borrows the pixmap's memory, so the rows must lie one after another. Pitch()
    // counts pixels and SDL wants bytes: a pitch of 32 gives 128.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon->Row(0), icon->Width(), icon->Height(), 32,
                                                        icon->Pitch() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(w, s);
    // SDL has made its own copy of the icon by now; freeing the surface leaves the pixmap's pixels
    // untouched.
    SDL_FreeSurface(s);
}

void CenterWindow() {
    if (SDL_Window* w = PlatformWindow()) SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool WindowMinimized() { return (WindowFlags() & SDL_WINDOW_MINIMIZED) != 0; }

bool WindowHasFocus() {
    if (!PlatformWindow()) return false;
    return HeadlessVideo() || (WindowFlags() & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// SDL's borderless desktop full screen contains this same bit, so both kinds of full screen give
// true.
bool WindowFullScreen() { return (WindowFlags() & SDL_WINDOW_FULLSCREEN) != 0; }

bool GetWindowClientRect(int& x, int& y, int& w, int& h) {
    SDL_Window* window = PlatformWindow();
    if (!window) return false;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    return true;
}

static bool DesktopMode(SDL_DisplayMode& mode) {
    if (!VideoReady()) return false;
    // With no window yet, or when SDL cannot tell the window's display (a negative index), the
    // first display is asked.
    int display = PlatformWindow() ? SDL_GetWindowDisplayIndex(PlatformWindow()) : 0;
    if (display < 0) display = 0;
    // `mode` is filled only on success, so callers must test the result before they read it.
    return SDL_GetDesktopDisplayMode(display, &mode) == 0;
}

int DesktopWidth() {
    SDL_DisplayMode mode;
    return DesktopMode(mode) ? mode.w : 0;
}

int DesktopHeight() {
    SDL_DisplayMode mode;
    return DesktopMode(mode) ? mode.h : 0;
}

int DesktopRefreshRate() {
    SDL_DisplayMode mode;
    return DesktopMode(mode) ? mode.refresh_rate : 0;
}

void SetSystemCursor(int windowsCursorId) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_SystemCursor kind = SDL_SYSTEM_CURSOR_ARROW;
    if (windowsCursorId == 32649) kind = SDL_SYSTEM_CURSOR_HAND;
    if (windowsCursorId == 32514) kind = SDL_SYSTEM_CURSOR_WAIT;
    if (windowsCursorId == 32648) kind = SDL_SYSTEM_CURSOR_NO;
    // A reference to the map's own slot, null at first use. If SDL cannot create the shape the
    // slot stays null, and the next call tries again.
    SDL_Cursor*& cursor = gCursors[kind];
    if (!cursor) cursor = SDL_CreateSystemCursor(kind);
    if (cursor) SDL_SetCursor(cursor);
}

void GetGlobalMouse(int& x, int& y) {
    // Set first, so the caller gets (0, 0) and not stale values when video is not running.
    x = y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GetGlobalMouseState(&x, &y);
}

void SetGlobalMouse(int x, int y) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_WarpMouseGlobal(x, y);
}
