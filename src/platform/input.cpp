// Keyboard, mouse and application state, built from SDL events alone.
//
// A frame takes the queued events once, at its start (BeginInputFrame), and
// answers from that snapshot until it ends. Outside frames, PollSystem pumps
// the system's queue and every query first polls too (at most once a
// millisecond, so that asking about every key code in turn stays cheap) and
// takes the events queued, so a loop that only asks about input (a splash
// screen waiting for a key) still hears it.
//
// Every press and every release is seen by some snapshot. A key or button
// changes at most once between two snapshots: an event that would change it
// again (the release of a quick tap, the second click of a double click)
// waits, with every event after it, until a snapshot has shown the first
// change. So a tap whose press and release arrive together, in one frame's
// batch or between frames while the main loop's hooks poll, reads as held
// for one frame and released in the next, at the place it happened. Presses
// are counted for KeyHit and MouseHit as they arrive.
#include <algorithm>
#include <deque>
#include <iterator>

#include <SDL.h>

#include "platform/input.h"
#include "platform/sdl_internal.h"
#include "platform/stop_signal.h"

namespace {

constexpr int kKeyCount = 256;
constexpr int kButtonCount = 4;  // 1 left, 2 right, 3 middle

// Events that wait behind a change no snapshot has shown yet; beyond this
// many (a flood no hand makes) the oldest is let through at once.
constexpr size_t kWaitingLimit = 1024;

struct TInputState {
    int keyHeld[kKeyCount] = {};  // physical keys held that give this code
    int keyHits[kKeyCount] = {};
    bool scanDown[SDL_NUM_SCANCODES] = {};
    bool buttonDown[kButtonCount] = {};
    int buttonHits[kButtonCount] = {};
    // Keys and buttons changed since the last snapshot: no frame has seen
    // the change yet, so they must not change back before one has.
    bool scanChanged[SDL_NUM_SCANCODES] = {};
    bool buttonChanged[kButtonCount] = {};
    std::deque<SDL_Event> waiting;  // input events held back, oldest first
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

bool IsKeyEvent(const SDL_Event& e) { return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP; }
bool IsButtonEvent(const SDL_Event& e) { return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP; }

template <class Pred>
void DropWaiting(TInputState& s, Pred drop) {
    s.waiting.erase(std::remove_if(s.waiting.begin(), s.waiting.end(), drop), s.waiting.end());
}

void ClearKeys(TInputState& s) {
    std::fill(std::begin(s.keyHeld), std::end(s.keyHeld), 0);
    std::fill(std::begin(s.keyHits), std::end(s.keyHits), 0);
    std::fill(std::begin(s.scanDown), std::end(s.scanDown), false);
    std::fill(std::begin(s.scanChanged), std::end(s.scanChanged), false);
    DropWaiting(s, IsKeyEvent);
}

void ClearButtons(TInputState& s) {
    std::fill(std::begin(s.buttonDown), std::end(s.buttonDown), false);
    std::fill(std::begin(s.buttonHits), std::end(s.buttonHits), 0);
    std::fill(std::begin(s.buttonChanged), std::end(s.buttonChanged), false);
    DropWaiting(s, IsButtonEvent);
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
        s.scanChanged[sc] = true;
        ++s.keyHeld[vk];
        if (generic) ++s.keyHeld[generic];
    }
}

void KeyReleased(TInputState& s, const SDL_KeyboardEvent& e) {
    int sc = e.keysym.scancode;
    int vk = VirtualKeyFromScancode(sc);
    if (vk == 0 || !s.scanDown[sc]) return;
    s.scanDown[sc] = false;
    s.scanChanged[sc] = true;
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

// A key, button, movement or wheel event, applied to the state.
void ApplyInput(TInputState& s, const SDL_Event& e) {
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
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (s.buttonDown[b] != down) {
                s.buttonDown[b] = down;
                s.buttonChanged[b] = true;
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            int dz = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dz = -dz;
            s.mouseZ += dz;
            break;
        }
        default:
            break;
    }
}

bool IsInputEvent(const SDL_Event& e) {
    return IsKeyEvent(e) || IsButtonEvent(e) || e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEWHEEL;
}

// Whether the event would change a key or button back before any snapshot
// has shown its last change.
bool ChangesBackUnseen(const TInputState& s, const SDL_Event& e) {
    if (IsKeyEvent(e)) {
        const int sc = e.key.keysym.scancode;
        if (VirtualKeyFromScancode(sc) == 0) return false;
        return s.scanChanged[sc] && s.scanDown[sc] != (e.type == SDL_KEYDOWN);
    }
    if (IsButtonEvent(e)) {
        const int b = GameButton(e.button.button);
        return b != 0 && s.buttonChanged[b] && s.buttonDown[b] != (e.type == SDL_MOUSEBUTTONDOWN);
    }
    return false;
}

// Applies the waiting events, oldest first, up to the first that must wait
// for a snapshot.
void ReplayWaiting(TInputState& s) {
    while (!s.waiting.empty() && !ChangesBackUnseen(s, s.waiting.front())) {
        ApplyInput(s, s.waiting.front());
        s.waiting.pop_front();
    }
}

// Presses are counted when they arrive, so a press reaches KeyHit and
// MouseHit as soon as it is taken, even while its key or button waits.
void CountPress(TInputState& s, const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        const int vk = VirtualKeyFromScancode(e.key.keysym.scancode);
        if (vk == 0) return;
        ++s.keyHits[vk];
        if (const int generic = GenericKey(vk)) ++s.keyHits[generic];
    } else if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (const int b = GameButton(e.button.button)) ++s.buttonHits[b];
    }
}

// An input event applies at once unless it, or an event before it, waits.
void TakeInput(TInputState& s, const SDL_Event& e) {
    CountPress(s, e);
    if (s.waiting.empty() && !ChangesBackUnseen(s, e)) {
        ApplyInput(s, e);
        return;
    }
    // Of several moves waiting in a row only the last matters.
    if (e.type == SDL_MOUSEMOTION && !s.waiting.empty() && s.waiting.back().type == SDL_MOUSEMOTION) {
        s.waiting.back() = e;
        return;
    }
    if (s.waiting.size() >= kWaitingLimit) {
        ApplyInput(s, s.waiting.front());
        s.waiting.pop_front();
    }
    s.waiting.push_back(e);
}

void HandleEvent(TInputState& s, const SDL_Event& e) {
    if (IsInputEvent(e)) {
        TakeInput(s, e);
        return;
    }
    // Window and application events are no key or button: they act at once.
    switch (e.type) {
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

// The state with the queued events taken, also inside a frame. Whatever is
// taken here still reaches the next snapshot: a change made here holds back
// the change after it, and what waits stays waiting, until a snapshot.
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

// A new snapshot: what waited for it and what is queued is taken, then
// every change so far counts as seen. What still waits goes on at the next
// poll.
void TakeSnapshot(TInputState& s) {
    ReplayWaiting(s);
    DrainQueue(s);
    std::fill(std::begin(s.scanChanged), std::end(s.scanChanged), false);
    std::fill(std::begin(s.buttonChanged), std::end(s.buttonChanged), false);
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
    if (s.frameDepth == 0) TakeSnapshot(s);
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
    // Moves and clicks made before the warp and still waiting keep their
    // order but happen at the new place.
    DropWaiting(s, [](const SDL_Event& e) { return e.type == SDL_MOUSEMOTION; });
    for (SDL_Event& e : s.waiting) {
        if (!IsButtonEvent(e)) continue;
        e.button.x = x;
        e.button.y = y;
    }
    s.mouseX = x;
    s.mouseY = y;
}

void ResetInputState() {
    TInputState& s = Input();
    const bool started = s.eventsStarted;  // SDL's event part stays ours to count
    s = TInputState{};
    s.eventsStarted = started;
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
