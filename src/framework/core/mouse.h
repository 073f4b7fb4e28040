// The one mouse pointer, gMouse: the position in the 800x600 space that the
// whole game hit-tests with, the left and right button states, and the
// pointer shown: the system pointer, or a custom image or animation drawn by
// the game and moved relatively with its own sensitivity. In a window, a
// custom pointer hands over to the system pointer when it leaves the window
// and takes over again when the system pointer comes back.
#pragma once

#include <memory>
#include <string>

#include "framework/core/screen_size.h"
#include "platform/graphics.h"

class TAnimImage;

// The game window: 0 while there is none. There is only ever one window.
// Both globals are written by the code that opens the display.
using TWindowHandle = long;
extern TWindowHandle gWindowHandle;
// 1 in full-screen mode, 0 in a window.
extern int gFullScreen;

// A window rectangle and a pointer position on the desktop, in pixels.
struct TWinRect {
    int L = 0, T = 0, R = 0, B = 0;
};
struct TWinPoint {
    int x = 0, y = 0;
};

// Windows cursor ids the game selects pointers with.
enum {
    CURSOR_ARROW = 32512,
    CURSOR_WAIT = 32514,
    CURSOR_NO = 32648,
    CURSOR_HAND = 32649,
};

class TMouse {
public:
    virtual ~TMouse() = default;

    int ID = 0;      // the pointer selected; Init with the same id does nothing
    int custom = 0;  // 1 while a custom pointer is in use
    int system = 0;  // 1 forces the system pointer
    int hided = 0;   // 1 while hidden by Hide
    int out = 0;     // 1 while a custom pointer has handed over outside the window
    // The custom pointer: a still image or an animation; none with the system
    // pointer. A resource of another kind selects a custom pointer that draws nothing.
    TImagePtr image;
    std::shared_ptr<TAnimImage> anim;
    float x = 0, y = 0;
    float sensivity = 1.0f;
    float dx = 0, dy = 0;  // movement measured by the last Update
    int Bt1Down = 0, Bt2Down = 0;
    int Bt1Up = 0, Bt2Up = 0;    // 1 from a release until the next press or Flush
    int Bt1Hit = 0, Bt2Hit = 0;  // presses since the previous Update
    int FreeMove = 1;            // 0 confines the pointer to the screen
    unsigned LetGoSeen = 0;      // the platform's HoldsLetGo() when last looked at

    // Clears held and released states and the movement; hit counts stay.
    virtual int Flush();
    virtual int DefaultInit();
    virtual int BusyInit();
    virtual int SystemInit();
    virtual int CustomInit();
    virtual int SetSens(float s);
    // Selects pointer `id`: the image resource imageId drawn by the game, or
    // (with `system` set or no such resource) the system pointer `cursor`.
    virtual int Init(int cursor, const std::string& imageId, int id);
    // Reads buttons and movement; called first in every frame.
    virtual int Update(float dt);
    virtual int Hide();
    virtual int Show();
    virtual int Center();
    virtual int Move(float x, float y);
    virtual int Position(float x, float y);
    virtual int Draw();

private:
    // Id of the busy pointer; the default pointer is 1.
    static const int kBusyId = 10;
    void UpdateButton(int button, int& down, int& up, int& hit);
    void WindowedHandOver();
};

extern std::shared_ptr<TMouse> gMouse;

// A new pointer object and the windowed flag cleared. Part of
// ResetFrameworkGlobals().
void ResetMouseGlobals();
