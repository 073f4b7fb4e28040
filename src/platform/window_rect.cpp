// Where the game window's client area lies on the desktop. Weak, so that the
// display layer's window code may provide its own.
#include <SDL.h>

#include "platform/sdl_internal.h"
#include "platform/window.h"

__attribute__((weak)) bool GetWindowClientRect(int& x, int& y, int& w, int& h) {
    SDL_Window* window = PlatformWindow();
    if (!window) return false;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    return true;
}
