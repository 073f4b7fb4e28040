// Events as devices and layouts the test machine does not have send them,
// pushed into SDL's queue so that they reach the game through the real path
// (platform/event_inject.h makes the events of the machine's own devices).
#pragma once

#include <SDL.h>

#include "platform/sdl_internal.h"

// A key at the place `scancode` that says `keyCode` in the player's layout,
// as SDL reports it: an AZERTY "a" sits at the place of a US "q".
inline bool PushKeyAt(SDL_Scancode scancode, SDL_Keycode keyCode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = PlatformWindow() ? SDL_GetWindowID(PlatformWindow()) : 0;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = keyCode;
    return SDL_PushEvent(&e) == 1;
}

// A motion as a device that reports where the pointer is sends it (a
// tablet, a virtual machine's or a remote desktop's pointer): the place in
// the window's own pixels, which SDL maps to the 800x600 space, and a
// movement that need not match the places (none, or the device's own units).
inline bool PushPointerAt(int windowX, int windowY, int xrel, int yrel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = PlatformWindow() ? SDL_GetWindowID(PlatformWindow()) : 0;
    e.motion.x = windowX;
    e.motion.y = windowY;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return SDL_PushEvent(&e) == 1;
}
