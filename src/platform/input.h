// Keyboard, mouse and application state, kept from SDL events so that
// injected events drive the same path as real ones.
#pragma once

// Windows virtual-key codes used by the game.
enum {
    KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_RETURN = 13, KEY_SHIFT = 16, KEY_CONTROL = 17,
    KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40,
    KEY_DELETE = 46, KEY_0 = 48, KEY_A = 65, KEY_NUM0 = 96, KEY_F1 = 112, KEY_F12 = 123,
    KEY_LSHIFT = 160, KEY_RSHIFT = 161, KEY_LCONTROL = 162, KEY_RCONTROL = 163
};

// Processes pending system events (input, focus, close requests). Inside a
// frame it only keeps the system responsive: the events wait for the next frame.
void PollSystem();

// One snapshot of the input per frame. BeginInputFrame takes every event
// queued so far; until the matching EndInputFrame, the queries answer from
// that state alone (hits are still counted down as they are taken), so
// everything that asks during one frame sees the same keys, buttons and
// position. Frames may nest (a modal wait runs frames inside a frame); each
// inner frame takes a new snapshot. Outside frames every query takes what
// is queued, so a loop that only asks about input still hears it.
void BeginInputFrame();
void EndInputFrame();

int KeyHit(int key);   // presses since the last query of that key; repeats not counted
bool KeyDown(int key);
void FlushKeys();

int MouseX();  // in the 800x600 space
int MouseY();
int MouseZ();  // wheel position
int MouseHit(int button);  // 1 left, 2 right, 3 middle; presses since the last query
bool MouseDown(int button);
void FlushMouse();
void MoveMouse(int x, int y);  // in the 800x600 space
void ShowMouse();
void HideMouse();

// Forgets every key and button held, the presses not yet asked about, the
// events held back for a later frame, the frames begun and the pointer's
// place: the state a process starts with. SDL's own queue is left alone. The
// game keeps its input for the whole process; the test harness starts each
// test afresh with it, as a test run alone starts.
void ResetInputState();

int AppTerminate();   // 1 once after a close request; 1 every time after a stop signal
int AppSuspended();   // 1 while the window is inactive

// The Windows virtual-key code for an SDL scancode (0 for keys the game ignores).
int VirtualKeyFromScancode(int scancode);
