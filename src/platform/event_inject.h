// Input made up by a program instead of a person: the events go into the
// system's queue and reach the game through the same path as real ones
// (PollSystem and the input queries). For scripted runs and tests.
#pragma once

// A key by its Windows virtual-key code (KEY_ESCAPE, KEY_F12, KEY_A, ...).
// False when no key gives that code or the queue refused the event.
bool InjectKey(int virtualKey, bool down);
// A key pressed and released.
bool InjectKeyPress(int virtualKey);
// The pointer moved to (x, y) in the 800x600 screen space.
bool InjectMouseMove(int x, int y);
// Where the system pointer stands for the input made up here, in the 800x600
// space: where the last event made up here put it, or where the game last
// moved it itself, whichever came later. A mouse moved by (dx, dy) reports
// this place plus its movement. (While the game's pointer is hidden the
// game moves the system pointer only when it nears the screen's edge.)
void InjectedPointerPlace(int& x, int& y);
// Button 1 left, 2 right, 3 middle, pressed or released at (x, y).
bool InjectMouseButton(int button, bool down, int x, int y);
// A close request of the window.
bool InjectQuit();
// The window gaining (true) or losing (false) the keyboard focus.
bool InjectFocus(bool gained);
