#include "platform/event_inject.h"

#include <SDL.h>

#include "platform/input.h"
#include "platform/sdl_internal.h"

namespace {

bool Push(SDL_Event& e) {
    if (!SDL_WasInit(SDL_INIT_EVENTS) && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
    return SDL_PushEvent(&e) == 1;
}

Uint32 WindowId() {
    SDL_Window* w = PlatformWindow();
    return w ? SDL_GetWindowID(w) : 0;
}

// The scancode of the key the game knows by this code in the layout SDL has
// now: the first in SDL's order, so letters and digits come from the main block.
SDL_Scancode ScancodeFor(int vk) {
    for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) {
        const SDL_Scancode place = static_cast<SDL_Scancode>(sc);
        if (VirtualKeyFor(sc, SDL_GetKeyFromScancode(place)) == vk) return place;
    }
    return SDL_SCANCODE_UNKNOWN;
}

bool PushKey(int scancode, int keyCode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = WindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    e.key.keysym.sym = keyCode;
    return Push(e);
}

// Window pixels for a screen point: the renderer maps them back when the
// event passes through its event filter.
void ToWindow(int x, int y, Sint32& wx, Sint32& wy) {
    wx = x;
    wy = y;
    if (PlatformRenderer()) {
        int ix = 0, iy = 0;
        PlatformLogicalToWindow(static_cast<float>(x), static_cast<float>(y), &ix, &iy);
        wx = ix;
        wy = iy;
    }
}

// The place the last made-up pointer event reported, and how many times the
// game had moved the system pointer then.
struct TInjectedPointer {
    int x = 0, y = 0;
    unsigned warps = 0;
    bool made = false;
};

TInjectedPointer& Injected() {
    static TInjectedPointer p;
    return p;
}

void Injecting(int x, int y) {
    TInjectedPointer& p = Injected();
    p.x = x;
    p.y = y;
    p.warps = PlatformPointerWarps(nullptr, nullptr);
    p.made = true;
}

}  // namespace

bool InjectKey(int virtualKey, bool down) {
    SDL_Scancode sc = ScancodeFor(virtualKey);
    if (sc == SDL_SCANCODE_UNKNOWN) return false;
    return PushKey(sc, SDL_GetKeyFromScancode(sc), down);
}

bool InjectKeyPress(int virtualKey) { return InjectKey(virtualKey, true) && InjectKey(virtualKey, false); }

bool InjectMouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId();
    ToWindow(x, y, e.motion.x, e.motion.y);
    Injecting(x, y);
    return Push(e);
}

void InjectedPointerPlace(int& x, int& y) {
    const TInjectedPointer& p = Injected();
    int wx = 0, wy = 0;
    const unsigned warps = PlatformPointerWarps(&wx, &wy);
    const bool warped = !p.made || warps != p.warps;
    x = warped ? wx : p.x;
    y = warped ? wy : p.y;
}

bool InjectMouseButton(int button, bool down, int x, int y) {
    static const Uint8 kSdlButton[] = {0, SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    if (button < 1 || button > 3) return false;
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowId();
    e.button.button = kSdlButton[button];
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    ToWindow(x, y, e.button.x, e.button.y);
    Injecting(x, y);
    return Push(e);
}

bool InjectQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return Push(e);
}

bool InjectFocus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return Push(e);
}
