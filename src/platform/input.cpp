// Keyboard, mouse and application state, built from SDL events alone.
//
// Events are taken from the system's queue into one queue of our own, in the
// order they came, and handed from there to the frames (a "trickled" queue):
// a frame takes them until one would show a state no person makes between
// two frames (a key changing back before a frame saw its change, a second
// mouse button changing, the pointer moving on after a button changed); that
// one waits, with everything after it, for the next frame. So a tap whose
// press and release come together reads as held for one frame and released
// in the next, a click happens where the pointer was when it came, and a
// release comes before the move after it. Nothing waits more than two
// frames: a flood no hand makes (a stuck device, a script) is taken whole
// then, every press in it counted.
//
// Presses are counted (KeyHit, MouseHit, KeyPresses) as a frame takes them,
// with the keys as they are at that point, so Shift is in step with the
// letters; a frame's presses it did not ask about are forgotten when it
// ends, so a press acts on the screen it was made on or on none.
//
// Outside frames PollSystem pumps the system's queue and counts as a frame
// of its own, and every query first takes what is queued (polling at most
// once a millisecond, so that asking about every key code in turn stays
// cheap), so a loop that only asks about input still hears it.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iterator>

#include <SDL.h>

#include "platform/input.h"
#include "platform/sdl_internal.h"
#include "platform/stop_signal.h"

namespace {

constexpr int kKeyCount = 256;
constexpr int kButtonCount = 4;  // 1 left, 2 right, 3 middle

// An event waits at most this many frames after the first that could take
// it: enough for the taps a hand makes (a right tap, then a left click: the
// left release waits for the right release and the left press), and a flood
// is over within it.
constexpr int kMostFramesWaited = 2;

// The pointer -----------------------------------------------------------
//
// Each motion or button event reports where the device put the pointer, in
// the 800x600 space. While the system pointer shows, the game's pointer is
// there. While it is hidden (the game draws its own, or none, as over the
// claw) the game moves its pointer by the difference between one report and
// the last, and MoveMouse puts it where the game wants it. The hardware
// pointer is left where it is while it stays in the middle of the screen, so
// that a mouse and a device that reports where it is (a tablet, the pointer
// of a virtual machine or a remote desktop) move the game's pointer alike,
// by their own travel. Only when it nears the screen's edge, where a mouse
// would run into it, is it warped to where the game wants it; the warp comes
// back as a report of its own (its "echo"), from where a mouse reports on.
// A device that reports where it is jumps back after the warp to where it
// was: the report after an echo tells the two apart when it lies much nearer
// one of the places than the other, and until one tells otherwise the device
// is taken for what the last one showed. Events that came before a warp,
// still queued when it was made, move the pointer from where the device was
// then: no movement is lost to a warp.

// A warp's echo comes back mapped through the renderer's scale, a pixel off
// at most; a warp SDL makes up itself (no window system) comes back in
// window pixels.
constexpr int kEchoSlack = 1;
// Warps whose echo has not come yet; a system that never sends one leaves
// no more than this many.
constexpr size_t kEchoesKept = 8;
// A device seen this far from where it was warped to, jumping back to where
// it was, reports where it is: no mouse moves that far in a frame and then
// again as far as the whole frame in its first report. (The automatic
// player's and the tests' mice, reporting once a frame, stay within 120.)
constexpr long long kTellingDistance = 150;
// The middle of the screen where the hidden pointer's hardware pointer is
// left alone: half its width and half its height. A warp from outside it to
// the middle is one that tells the device (kTellingDistance), and a mouse
// inside it has a quarter of the screen to travel before an edge.
constexpr int kRoamLeft = 200, kRoamRight = 600, kRoamTop = 150, kRoamBottom = 450;
// A report nearer the warp than this part of its distance to the place
// before the warp, or the other way round, tells the device.
constexpr long long kTellingRatio = 4;
// Reports are bounded where they are read: a device or a script may send
// anything.
constexpr int kFarthest = 1 << 20;

struct TWarp {
    int x = 0, y = 0;              // in the 800x600 space
    int windowX = 0, windowY = 0;  // in the window's pixels
};

struct TPointer {
    int x = 0, y = 0;  // the game's pointer
    bool hidden = false;  // the system pointer is hidden
    bool reported = false;  // the device has reported since the start
    int deviceX = 0, deviceY = 0;  // where the last report put the device
    std::deque<TWarp> warps;  // warps whose echo has not come yet, oldest first
    bool afterWarp = false;  // the last report was an echo: the next one tells the device
    int beforeX = 0, beforeY = 0;  // where the device was before that warp
    bool followed = false;  // the device reports where it is
    unsigned warpsMade = 0;  // warps made since the start
    int warpX = 0, warpY = 0;  // where the last one put the pointer
};

// A key held when the window lost the focus goes on repeating when the focus
// comes back, and the system tells its first repeat as a new press: a press
// of such a key coming this soon after the focus came back (sooner than any
// autorepeat's delay after a held key) is the key still held. Later, it was
// let go in the other window and pressed again.
constexpr Uint32 kHeldKeyRepeatsWithin = 1000;  // ms

struct TQueued {
    SDL_Event event;
    unsigned frame;  // the first frame that could take it
};

struct TInputState {
    int keyHeld[kKeyCount] = {};  // physical keys held that give this code
    int keyHits[kKeyCount] = {};
    int scanKey[SDL_NUM_SCANCODES] = {};  // the code a held key gave at its press; 0 while up
    bool buttonDown[kButtonCount] = {};
    int buttonHits[kButtonCount] = {};
    // What changed since a frame last took the input: what a frame may not
    // change again before the next.
    bool scanChanged[SDL_NUM_SCANCODES] = {};
    bool buttonChanged = false;
    std::vector<TKeyPress> presses;  // taken since the last frame ended
    std::deque<TQueued> queue;       // input events not yet taken, oldest first
    unsigned frame = 0;              // frames begun (and polls outside frames)
    bool frameStarting = false;      // a frame is taking the system's events
    TPointer pointer;
    int mouseZ = 0;
    // Keys held when the focus last changed, until their release or their
    // first press after it.
    bool heldAcross[SDL_NUM_SCANCODES] = {};
    Uint32 focusGainedAt = 0;  // SDL ticks of the last focus gain
    unsigned letGo = 0;        // times the keys and buttons held were let go
    bool closeRequested = false;
    bool focused = true;
    bool minimized = false;
    bool eventsStarted = false;
    Uint32 lastPump = 0;  // SDL ticks of the last poll made by a query
    int frameDepth = 0;   // frames begun and not yet ended: queries use their state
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
bool IsInputEvent(const SDL_Event& e) {
    return IsKeyEvent(e) || IsButtonEvent(e) || e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEWHEEL;
}

int Scancode(const SDL_Event& e) {
    const int sc = e.key.keysym.scancode;
    return sc > 0 && sc < SDL_NUM_SCANCODES ? sc : 0;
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

template <class Pred>
void DropQueued(TInputState& s, Pred drop) {
    s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(), [&](const TQueued& q) { return drop(q.event); }),
                  s.queue.end());
}

void ClearKeys(TInputState& s) {
    std::fill(std::begin(s.keyHeld), std::end(s.keyHeld), 0);
    std::fill(std::begin(s.keyHits), std::end(s.keyHits), 0);
    std::fill(std::begin(s.scanKey), std::end(s.scanKey), 0);
    std::fill(std::begin(s.scanChanged), std::end(s.scanChanged), false);
    s.presses.clear();
    DropQueued(s, IsKeyEvent);
}

void ClearButtons(TInputState& s) {
    std::fill(std::begin(s.buttonDown), std::end(s.buttonDown), false);
    std::fill(std::begin(s.buttonHits), std::end(s.buttonHits), 0);
    s.buttonChanged = false;
    DropQueued(s, IsButtonEvent);
}

// ---- the pointer ----

long long Distance(long long ax, long long ay, long long bx, long long by) {
    return std::max(std::llabs(ax - bx), std::llabs(ay - by));
}

int Bounded(long long v) { return static_cast<int>(std::clamp<long long>(v, -kFarthest, kFarthest)); }

// Whether a report at (x, y) is the echo of the oldest warp not yet echoed.
bool IsEcho(const TPointer& p, int x, int y) {
    if (p.warps.empty()) return false;
    const TWarp& w = p.warps.front();
    return Distance(x, y, w.x, w.y) <= kEchoSlack || (x == w.windowX && y == w.windowY);
}

void Echo(TPointer& p, int x, int y) {
    const TWarp w = p.warps.front();
    p.warps.pop_front();
    // Where the device was before is where it last reported, however many
    // warps came back since.
    if (!p.afterWarp) {
        p.beforeX = p.deviceX;
        p.beforeY = p.deviceY;
    }
    p.afterWarp = p.reported;
    const bool mapped = Distance(x, y, w.x, w.y) <= kEchoSlack;
    p.deviceX = mapped ? x : w.x;
    p.deviceY = mapped ? y : w.y;
    p.reported = true;
    // The system pointer stands where the game put it.
    if (!p.hidden) p.x = w.x, p.y = w.y;
}

// After a warp: whether the report at (x, y) tells a device that reports
// where it is (it jumped back to where it was) or a mouse (it went on from
// the warp); otherwise the device is taken for what it was.
void TellDevice(TPointer& p, int x, int y) {
    const long long fromBefore = Distance(x, y, p.beforeX, p.beforeY);
    const long long fromWarp = Distance(x, y, p.deviceX, p.deviceY);
    const long long warped = Distance(p.beforeX, p.beforeY, p.deviceX, p.deviceY);
    if (fromBefore > 0 && warped >= kTellingDistance && kTellingRatio * fromBefore < fromWarp) p.followed = true;
    else if (kTellingRatio * fromWarp < fromBefore) p.followed = false;
}

void Report(TInputState& s, int rx, int ry) {
    TPointer& p = s.pointer;
    const int x = Bounded(rx), y = Bounded(ry);
    if (IsEcho(p, x, y)) {
        Echo(p, x, y);
        return;
    }
    if (!p.hidden || !p.reported) {
        p.x = x;
        p.y = y;
    } else {
        long long fromX = p.deviceX, fromY = p.deviceY;
        if (p.afterWarp) {
            TellDevice(p, x, y);
            // A device that reports where it is did not go where it was
            // warped: it moved from where it was before.
            if (p.followed) fromX = p.beforeX, fromY = p.beforeY;
        }
        p.x = Bounded(p.x + (x - fromX));
        p.y = Bounded(p.y + (y - fromY));
    }
    p.afterWarp = false;
    p.deviceX = x;
    p.deviceY = y;
    p.reported = true;
}

// Where the device is: where the last warp put it, or else where it last
// reported.
void DevicePlace(const TPointer& p, int& x, int& y) {
    x = p.warps.empty() ? p.deviceX : p.warps.back().x;
    y = p.warps.empty() ? p.deviceY : p.warps.back().y;
}

// Whether the hidden pointer's device has left the middle of the screen (or
// has not reported yet), so that it must be warped back.
bool Roams(const TPointer& p) {
    if (!p.reported && p.warps.empty()) return true;
    int x = 0, y = 0;
    DevicePlace(p, x, y);
    return x < kRoamLeft || x > kRoamRight || y < kRoamTop || y > kRoamBottom;
}

// ---- keys and buttons ----

bool ShiftHeld(const TInputState& s) { return s.keyHeld[KEY_LSHIFT] > 0 || s.keyHeld[KEY_RSHIFT] > 0; }

// A repeat is no new press, but it does show that the key is still held
// after a flush or an activation change forgot it.
void KeyPressed(TInputState& s, const SDL_KeyboardEvent& e, int sc) {
    int vk = s.scanKey[sc];
    if (vk == 0) {
        vk = VirtualKeyFor(sc, e.keysym.sym);
        if (vk <= 0 || vk >= kKeyCount) return;
        s.scanKey[sc] = vk;
        s.scanChanged[sc] = true;
        ++s.keyHeld[vk];
        if (const int generic = GenericKey(vk)) ++s.keyHeld[generic];
    }
    if (e.repeat) return;
    ++s.keyHits[vk];
    if (const int generic = GenericKey(vk)) ++s.keyHits[generic];
    s.presses.push_back(TKeyPress{vk, ShiftHeld(s)});
}

// The release lets go of the code the key gave when it was pressed, whatever
// the layout says now.
void KeyReleased(TInputState& s, int sc) {
    const int vk = s.scanKey[sc];
    if (vk == 0) return;
    s.scanKey[sc] = 0;
    s.scanChanged[sc] = true;
    if (s.keyHeld[vk] > 0) --s.keyHeld[vk];
    const int generic = GenericKey(vk);
    if (generic && s.keyHeld[generic] > 0) --s.keyHeld[generic];
}

void ButtonEvent(TInputState& s, const SDL_MouseButtonEvent& e, bool down) {
    Report(s, e.x, e.y);
    const int b = GameButton(e.button);
    if (b == 0) return;
    if (s.buttonDown[b] != down) {
        s.buttonDown[b] = down;
        s.buttonChanged = true;
    }
    if (down) ++s.buttonHits[b];
}

void Apply(TInputState& s, const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (const int sc = Scancode(e)) KeyPressed(s, e.key, sc);
            break;
        case SDL_KEYUP:
            if (const int sc = Scancode(e)) KeyReleased(s, sc);
            break;
        case SDL_MOUSEMOTION:
            Report(s, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            ButtonEvent(s, e.button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL: {
            int dz = std::clamp<Sint32>(e.wheel.y, -kFarthest, kFarthest);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dz = -dz;
            s.mouseZ = Bounded(static_cast<long long>(s.mouseZ) + dz);
            break;
        }
        default:
            break;
    }
}

// Whether the event must wait for the next frame: it would change again a
// key that changed since a frame last took the input, or change a second
// button (the widgets follow one button at a time), or move the pointer on
// after a button changed (the click happens where it came, and the release
// before the move).
bool MustWait(const TInputState& s, const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int sc = Scancode(e);
            return sc && s.scanChanged[sc] && (s.scanKey[sc] != 0) != (e.type == SDL_KEYDOWN);
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int b = GameButton(e.button.button);
            return b && s.buttonChanged && s.buttonDown[b] != (e.type == SDL_MOUSEBUTTONDOWN);
        }
        case SDL_MOUSEMOTION:
            return s.buttonChanged;
        default:
            return false;
    }
}

// Takes the queued events, oldest first, up to the first that must wait.
void TakeQueued(TInputState& s) {
    while (!s.queue.empty()) {
        const TQueued& q = s.queue.front();
        // Counted as a difference, so that the count may wrap.
        const bool overdue = static_cast<int>(s.frame - q.frame) >= kMostFramesWaited;
        if (!overdue && MustWait(s, q.event)) break;
        Apply(s, q.event);
        s.queue.pop_front();
    }
}

// A frame has taken the input: what changed so far may change again.
void Seen(TInputState& s) {
    std::fill(std::begin(s.scanChanged), std::end(s.scanChanged), false);
    s.buttonChanged = false;
}

// Marks the keys held now, or pressed by an event still queued, as held
// across a change of focus. A release queued before the change does not
// unmark its key: the system lets go of every key held as the focus goes.
void MarkHeldKeys(TInputState& s) {
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
        if (s.scanKey[sc] != 0) s.heldAcross[sc] = true;
    for (const TQueued& q : s.queue)
        if (q.event.type == SDL_KEYDOWN)
            if (const int sc = Scancode(q.event)) s.heldAcross[sc] = true;
}

// A key or button released while another window had the input would stay
// down for ever: activation changes start afresh. What was held is let go
// without a release, so nothing pressed before the change acts after it.
void FocusChanged(TInputState& s, const SDL_WindowEvent& e) {
    s.focused = e.event == SDL_WINDOWEVENT_FOCUS_GAINED;
    if (s.focused) s.focusGainedAt = e.timestamp;
    MarkHeldKeys(s);
    ClearKeys(s);
    ClearButtons(s);
    ++s.letGo;
}

// A key held across a change of focus: its first press after the focus
// came back is the key still held, not a new press.
void HeldAcross(TInputState& s, SDL_Event& e) {
    const int sc = Scancode(e);
    if (!sc || !s.heldAcross[sc]) return;
    s.heldAcross[sc] = false;
    if (e.type == SDL_KEYDOWN && (!s.focused || e.key.timestamp - s.focusGainedAt < kHeldKeyRepeatsWithin))
        e.key.repeat = 1;
}

void WindowEvent(TInputState& s, const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            FocusChanged(s, e);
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

// Input events join the queue; window and application events are no key or
// button and act at once.
void TakeEvent(TInputState& s, const SDL_Event& e) {
    if (IsInputEvent(e)) {
        s.queue.push_back(TQueued{e, s.frameStarting ? s.frame : s.frame + 1});
        if (IsKeyEvent(e)) HeldAcross(s, s.queue.back().event);
        return;
    }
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
        for (int i = 0; i < n; ++i) TakeEvent(s, batch[i]);
    }
}

// The system's events taken into our queue, also inside a frame, where they
// wait for the next one.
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

// The state a query answers from: the frame's inside a frame; outside, with
// what the queue lets through taken.
TInputState& Polled() {
    TInputState& s = Input();
    if (s.frameDepth > 0) return s;
    TakeQueued(Drained());
    return s;
}

bool StartEvents(TInputState& s) {
    if (!s.eventsStarted) {
        // The event queue is ours to start; the display starts the video part.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) s.eventsStarted = true;
    }
    return SDL_WasInit(SDL_INIT_EVENTS) != 0;
}

// A frame (or a poll outside frames) takes the input.
void TakeFrame(TInputState& s) {
    ++s.frame;
    SDL_PumpEvents();
    s.frameStarting = true;
    DrainQueue(s);
    s.frameStarting = false;
    TakeQueued(s);
}

// Moves the system pointer to (x, y) in the 800x600 space.
void Warp(TInputState& s, int x, int y) {
    TPointer& p = s.pointer;
    SDL_Window* window = PlatformWindow();
    if (!window) return;
    int wx = x, wy = y;
    if (PlatformRenderer()) {
        PlatformLogicalToWindow(static_cast<float>(x), static_cast<float>(y), &wx, &wy);
    }
    SDL_WarpMouseInWindow(window, wx, wy);
    if (p.warps.size() >= kEchoesKept) p.warps.pop_front();
    p.warps.push_back(TWarp{x, y, wx, wy});
    ++p.warpsMade;
    p.warpX = x;
    p.warpY = y;
    // Outside frames the echo is taken at once; inside, it waits in order
    // behind what came before the warp.
    if (s.frameDepth == 0) TakeQueued(Drained());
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
    if (!StartEvents(s)) return;
    if (s.frameDepth > 0) {
        SDL_PumpEvents();
        return;
    }
    Seen(s);
    TakeFrame(s);
}

void BeginInputFrame() {
    TInputState& s = Input();
    // An outer frame has seen what it took.
    if (s.frameDepth > 0) Seen(s);
    if (StartEvents(s)) TakeFrame(s);
    ++s.frameDepth;
}

void EndInputFrame() {
    TInputState& s = Input();
    if (s.frameDepth > 0) --s.frameDepth;
    Seen(s);
    std::fill(std::begin(s.keyHits), std::end(s.keyHits), 0);
    std::fill(std::begin(s.buttonHits), std::end(s.buttonHits), 0);
    s.presses.clear();
}

int KeyHit(int key) {
    TInputState& s = Polled();
    return ValidKey(key) ? TakeHits(s.keyHits[key]) : 0;
}

bool KeyDown(int key) {
    TInputState& s = Polled();
    return ValidKey(key) && s.keyHeld[key] > 0;
}

const std::vector<TKeyPress>& KeyPresses() { return Polled().presses; }

// A flush forgets everything that happened so far, queued events included.
void FlushKeys() { ClearKeys(Drained()); }

int MouseX() { return Polled().pointer.x; }
int MouseY() { return Polled().pointer.y; }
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
    TPointer& p = s.pointer;
    p.x = x;
    p.y = y;
    if (!p.hidden || Roams(p)) Warp(s, x, y);
}

void ShowMouse() {
    TInputState& s = Input();
    TPointer& p = s.pointer;
    // The system pointer shows up where the game's pointer is.
    if (p.hidden && p.reported && SDL_WasInit(SDL_INIT_VIDEO)) {
        int dx = 0, dy = 0;
        DevicePlace(p, dx, dy);
        if (dx != p.x || dy != p.y) Warp(s, p.x, p.y);
    }
    p.hidden = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}

unsigned PlatformPointerWarps(int* x, int* y) {
    const TPointer& p = Input().pointer;
    if (x) *x = p.warpX;
    if (y) *y = p.warpY;
    return p.warpsMade;
}

void HideMouse() {
    Input().pointer.hidden = true;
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

unsigned HoldsLetGo() { return Input().letGo; }

int AppSuspended() {
    TInputState& s = Polled();
    return (!s.focused || s.minimized) ? 1 : 0;
}

void ResetInputGlobals() {
    TInputState& s = Input();
    const bool started = s.eventsStarted;  // SDL's event part stays ours to count
    // The system pointer stays where it is; made-up input that reported
    // before counts as before a warp.
    const TPointer was = s.pointer;
    s = TInputState{};
    s.eventsStarted = started;
    s.pointer.warpsMade = was.warpsMade + 1;
    s.pointer.warpX = was.warpX;
    s.pointer.warpY = was.warpY;
    if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}
