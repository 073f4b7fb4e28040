// Keyboard, mouse and application state, built from SDL events alone.
//
// A frame takes the queued events once, at its start (BeginInputFrame), and
// answers from that snapshot until it ends. Outside frames, PollSystem pumps
// the system's queue and every query first polls too (at most once a
// millisecond, so that asking about every key code in turn stays cheap) and
// takes the events queued, so a loop that only asks about input (a splash
// screen waiting for a key) still hears it.
#include <algorithm>
#include <iterator>

#include <SDL.h>

#include "platform/input.h"
#include "platform/sdl_internal.h"
#include "platform/stop_signal.h"

namespace {

constexpr int kKeyCount = 256;
constexpr int kButtonCount = 4;  // 1 left, 2 right, 3 middle

struct TInputState {
    int keyHeld[kKeyCount] = {};  // physical keys held that give this code
    int keyHits[kKeyCount] = {};
    bool scanDown[SDL_NUM_SCANCODES] = {};
    bool buttonDown[kButtonCount] = {};
    int buttonHits[kButtonCount] = {};
    // A quick tap (a touchpad, a scripted click) may bring the press and the
    // release in one batch of events. The button then reads as held for that
    // snapshot and is let go at the next one, so the widgets still see a
    // press followed by a release and the click counts.
    bool pressedInSnapshot[kButtonCount] = {};
    bool releaseDeferred[kButtonCount] = {};
    int mouseX = 0, mouseY = 0, mouseZ = 0;
    bool closeRequested = false;
    bool focused = true;
    bool minimized = false;
    bool eventsStarted = false;
    Uint32 lastPump = 0;  // SDL ticks of the last poll made by a query
    int frameDepth = 0;   // frames begun and not yet ended: queries use the snapshot
};

TInputState& Input() {
    static TInputState state;
    return state;
}

// Either Shift, Control or Alt key also answers to the generic code.
int GenericKey(int vk) {
    switch (vk) {
        case KEY_LSHIFT: case KEY_RSHIFT: return KEY_SHIFT;
        case KEY_LCONTROL: case KEY_RCONTROL: return KEY_CONTROL;
        case 164: case 165: return 18;
        default: return 0;
    }
}

void ClearKeys(TInputState& s) {
    std::fill(std::begin(s.keyHeld), std::end(s.keyHeld), 0);
    std::fill(std::begin(s.keyHits), std::end(s.keyHits), 0);
    std::fill(std::begin(s.scanDown), std::end(s.scanDown), false);
}

void ClearButtons(TInputState& s) {
    std::fill(std::begin(s.buttonDown), std::end(s.buttonDown), false);
    std::fill(std::begin(s.buttonHits), std::end(s.buttonHits), 0);
    std::fill(std::begin(s.pressedInSnapshot), std::end(s.pressedInSnapshot), false);
    std::fill(std::begin(s.releaseDeferred), std::end(s.releaseDeferred), false);
}

// A new snapshot begins: releases held back from the last one take effect.
void StartSnapshot(TInputState& s) {
    for (int b = 0; b < kButtonCount; ++b) {
        if (s.releaseDeferred[b]) s.buttonDown[b] = false;
        s.releaseDeferred[b] = false;
        s.pressedInSnapshot[b] = false;
    }
}

// A repeat is no new press, but it does show that the key is still held
// after a flush or an activation change forgot it.
void KeyPressed(TInputState& s, const SDL_KeyboardEvent& e) {
    int sc = e.keysym.scancode;
    int vk = VirtualKeyFromScancode(sc);
    if (vk == 0) return;
    int generic = GenericKey(vk);
    if (!s.scanDown[sc]) {
        s.scanDown[sc] = true;
        ++s.keyHeld[vk];
        if (generic) ++s.keyHeld[generic];
    }
    if (e.repeat) return;
    ++s.keyHits[vk];
    if (generic) ++s.keyHits[generic];
}

void KeyReleased(TInputState& s, const SDL_KeyboardEvent& e) {
    int sc = e.keysym.scancode;
    int vk = VirtualKeyFromScancode(sc);
    if (vk == 0 || !s.scanDown[sc]) return;
    s.scanDown[sc] = false;
    if (s.keyHeld[vk] > 0) --s.keyHeld[vk];
    int generic = GenericKey(vk);
    if (generic && s.keyHeld[generic] > 0) --s.keyHeld[generic];
}

// SDL numbers the middle button 2 and the right one 3; the game the other way.
int GameButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 3;
        default: return 0;
    }
}

void WindowEvent(TInputState& s, const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A key or button released while another window had the input
            // would stay down for ever: activation changes start afresh.
            s.focused = e.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            ClearKeys(s);
            ClearButtons(s);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            s.minimized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            s.minimized = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            s.closeRequested = true;
            break;
        default:
            break;
    }
}

void HandleEvent(TInputState& s, const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            KeyPressed(s, e.key);
            break;
        case SDL_KEYUP:
            KeyReleased(s, e.key);
            break;
        case SDL_MOUSEMOTION:
            s.mouseX = e.motion.x;
            s.mouseY = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            s.mouseX = e.button.x;
            s.mouseY = e.button.y;
            int b = GameButton(e.button.button);
            if (b == 0) break;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                s.buttonDown[b] = true;
                s.releaseDeferred[b] = false;
                s.pressedInSnapshot[b] = true;
                ++s.buttonHits[b];
            } else if (s.pressedInSnapshot[b]) {
                s.releaseDeferred[b] = true;
            } else {
                s.buttonDown[b] = false;
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            int dz = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dz = -dz;
            s.mouseZ += dz;
            break;
        }
        case SDL_WINDOWEVENT:
            WindowEvent(s, e.window);
            break;
        case SDL_QUIT:
            s.closeRequested = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            PlatformTexturesLost();
            break;
        default:
            break;
    }
}

// Takes every event already in SDL's queue without asking the system for more.
void DrainQueue(TInputState& s) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event batch[64];
    for (;;) {
        int n = SDL_PeepEvents(batch, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i) HandleEvent(s, batch[i]);
    }
}

// The state with the queued events taken, also inside a frame.
TInputState& Drained() {
    TInputState& s = Input();
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        Uint32 now = SDL_GetTicks();
        if (now != s.lastPump) {
            s.lastPump = now;
            SDL_PumpEvents();
        }
    }
    DrainQueue(s);
    return s;
}

// The state a query answers from: the frame's snapshot inside a frame.
TInputState& Polled() {
    TInputState& s = Input();
    return s.frameDepth > 0 ? s : Drained();
}

bool ValidKey(int key) { return key > 0 && key < kKeyCount; }
bool ValidButton(int b) { return b > 0 && b < kButtonCount; }

// The presses counted in hits since it was last asked; asking starts the count again.
int TakeHits(int& hits) {
    const int n = hits;
    hits = 0;
    return n;
}

}  // namespace

void PollSystem() {
    TInputState& s = Input();
    if (!s.eventsStarted) {
        // The event queue is ours to start; the display starts the video part.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) s.eventsStarted = true;
    }
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_PumpEvents();
    if (s.frameDepth == 0) {
        StartSnapshot(s);
        DrainQueue(s);
    }
}

void BeginInputFrame() {
    TInputState& s = Input();
    const int outer = s.frameDepth;
    s.frameDepth = 0;
    PollSystem();
    s.frameDepth = outer + 1;
}

void EndInputFrame() {
    TInputState& s = Input();
    if (s.frameDepth > 0) --s.frameDepth;
}

int KeyHit(int key) {
    TInputState& s = Polled();
    return ValidKey(key) ? TakeHits(s.keyHits[key]) : 0;
}

bool KeyDown(int key) {
    TInputState& s = Polled();
    return ValidKey(key) && s.keyHeld[key] > 0;
}

// A flush forgets everything that happened so far, queued events included.
void FlushKeys() { ClearKeys(Drained()); }

int MouseX() { return Polled().mouseX; }
int MouseY() { return Polled().mouseY; }
int MouseZ() { return Polled().mouseZ; }

int MouseHit(int button) {
    TInputState& s = Polled();
    return ValidButton(button) ? TakeHits(s.buttonHits[button]) : 0;
}

bool MouseDown(int button) {
    TInputState& s = Polled();
    return ValidButton(button) && s.buttonDown[button];
}

void FlushMouse() { ClearButtons(Drained()); }

void MoveMouse(int x, int y) {
    TInputState& s = Polled();
    s.mouseX = x;
    s.mouseY = y;
    SDL_Window* window = PlatformWindow();
    if (!window) return;
    int wx = x, wy = y;
    if (PlatformRenderer()) {
        PlatformLogicalToWindow(static_cast<float>(x), static_cast<float>(y), &wx, &wy);
    }
    SDL_WarpMouseInWindow(window, wx, wy);
    // The warp may queue a motion event mapped back with rounding; the
    // position asked for is the one the game sees. Inside a frame the other
    // events wait for the next frame.
    if (s.frameDepth > 0) SDL_FlushEvent(SDL_MOUSEMOTION);
    else DrainQueue(s);
    s.mouseX = x;
    s.mouseY = y;
}

void ShowMouse() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}

void HideMouse() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

int AppTerminate() {
    TInputState& s = Polled();
    // A stop signal is told every time, so that every loop waiting on this
    // one unwinds; a close request once.
    if (StopSignal()) return 1;
    if (!s.closeRequested) return 0;
    s.closeRequested = false;
    return 1;
}

int AppSuspended() {
    TInputState& s = Polled();
    return (!s.focused || s.minimized) ? 1 : 0;
}
