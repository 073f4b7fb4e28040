// Keyboard, mouse and application state, kept from SDL events so that
// injected events drive the same path as real ones.
#pragma once

#include <vector>

// Windows virtual-key codes used by the game.
enum {
    KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_RETURN = 13, KEY_SHIFT = 16, KEY_CONTROL = 17,
    KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40,
    KEY_DELETE = 46, KEY_0 = 48, KEY_A = 65, KEY_NUM0 = 96, KEY_F1 = 112, KEY_F12 = 123,
    KEY_LSHIFT = 160, KEY_RSHIFT = 161, KEY_LCONTROL = 162, KEY_RCONTROL = 163
};

// Processes pending system events (input, focus, close requests). Inside a
// frame it only keeps the system responsive: the events wait for the next
// frame. Outside frames each call counts as a frame of its own.
void PollSystem();

// The input as frames see it. The events are kept in the order they came and
// handed to the frames so that each frame sees a state a person could have
// made: BeginInputFrame takes the events queued so far, in order, until one
// would change again a key that already changed since the last frame, change
// a second mouse button, or move the pointer after a button changed; those
// wait for the next frame. No event waits more than two frames: a flood of
// events no hand makes is taken whole then, its presses all counted. Until
// the matching EndInputFrame the queries answer from that state (hits are
// still counted down as they are taken). Frames may nest (a modal wait runs
// frames inside a frame); each inner frame takes the events anew. Outside
// frames every query takes what is queued, so a loop that only asks about
// input still hears it.
void BeginInputFrame();
// Ends a frame: key and button presses it did not ask about are forgotten,
// so a press acts on the screen it was made on or on none.
void EndInputFrame();

int KeyHit(int key);   // presses since the last query of that key in this frame; repeats not counted
bool KeyDown(int key);
void FlushKeys();

// One key press as the frame took it: its key code and whether a Shift key
// was held when it was pressed.
struct TKeyPress {
    int key = 0;
    bool shift = false;
};
// The key presses taken since the last frame ended, oldest first (repeats
// not counted): every key typed, in the order typed, with Shift as it was
// at that key.
const std::vector<TKeyPress>& KeyPresses();

int MouseX();  // in the 800x600 space
int MouseY();
int MouseZ();  // wheel position
int MouseHit(int button);  // 1 left, 2 right, 3 middle; presses since the last query in this frame
bool MouseDown(int button);
void FlushMouse();
// Puts the pointer at (x, y) in the 800x600 space. While the system pointer
// shows it is moved there. While it is hidden (the game draws its own, or
// none) the game's pointer is put there and only moves by what the device
// reports from then on: a mouse's hardware pointer is held at the same place
// so that it never runs into the screen's edge, while a device that reports
// where it is (a tablet, a virtual machine's or a remote desktop's pointer)
// is followed by how far it moved.
void MoveMouse(int x, int y);
void ShowMouse();
void HideMouse();

// How many times the keys and buttons held were let go without a release of
// their own: each time the window lost or gained the focus. What follows a
// press over frames (a widget held down, a drag) ends without acting when
// the count changes. A key held through the change counts as held again at
// its next report, without a new press.
unsigned HoldsLetGo();

int AppTerminate();   // 1 once after a close request; 1 every time after a stop signal
int AppSuspended();   // 1 while the window is inactive

// The Windows virtual-key code for a key at the place `scancode` that says
// `keyCode` in the player's layout (SDL's codes), 0 for keys the game
// ignores. Letters are what the key says; the other keys are known by their
// place, so digits are the digits of the number row whatever the layout.
int VirtualKeyFor(int scancode, int keyCode);

// Forgets every key and button held, the presses not yet asked about, the
// events queued for later frames (the system's own queued input too), the
// frames begun and the pointer: the state the game's input starts with. Part
// of ResetPlatformGlobals().
void ResetInputGlobals();
