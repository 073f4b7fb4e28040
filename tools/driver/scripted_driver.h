// The scripted driver: runs the main loop headless, frame by frame, feeding
// timed input events through the real input path and writing PNG
// screenshots at chosen frames. The lumo-driver tool and the end-to-end
// tests use it; it does not depend on the test framework.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "driver/fake_clock.h"

// Gives the run a clean slate and opens the framework and the 800x600
// display as the game does: every global of the game back to its start
// value through ResetAllGlobals() (every folder's reset, bottom-up, starting
// with the platform's, which closes a display left open, then the
// framework's: a new widget manager and mouse, the loop's globals and hooks,
// TargetFPS 60, a fresh 55 Hz frame timer), a new display, the input queue
// emptied and the main loop started. Call with the clock the run should use
// already installed.
bool ResetFramework();

// For the headless tools: SDL's dummy video and audio and its software
// renderer unless the environment names others, and no message boxes.
void UseHeadlessDrivers();

// A scratch per-user folder for a tool's run: makes <temp>/lumo-<tool>-XXXXXX,
// names it to RemoveWhenStopped, so that a stop signal leaves nothing behind,
// and points LUMO_HOME at it through the process's own handle on it
// (/proc/self/fd/N): the game makes its per-user folder again whenever it
// finds it gone, and a game still busy when the stop signal's watchdog
// removes the folder could otherwise put it back. A removed folder takes no
// new entries, and its name is not in the game's path. Returns the folder's
// own path, "" when it cannot be made. The caller removes it at the end of a
// run.
std::string UseScratchHome(const std::string& tool);

struct TDriverEvent {
    enum Kind { KEY_DOWN, KEY_UP, KEY_PRESS, MOUSE_MOVE, BUTTON_DOWN, BUTTON_UP, QUIT, SHOT };
    int frame = 0;
    Kind kind = KEY_PRESS;
    int a = 0, b = 0, c = 0;  // keys: a the code; mouse: a, b the point, c the button
    std::string path;         // SHOT: the PNG file
};

class TScriptedDriver {
public:
    // With fakeClock the run uses its own clock, so that every frame lasts
    // exactly one timer period and runs as fast as the machine allows.
    explicit TScriptedDriver(bool fakeClock = true);
    ~TScriptedDriver();

    // Script lines, one event each ('#' starts a comment):
    //   <frame> key <code> down|up|press
    //   <frame> move <x> <y>
    //   <frame> button <1|2|3> down|up <x> <y>
    //   <frame> click <x> <y>          (left button down at frame, up at frame + 1)
    //   <frame> quit
    //   <frame> shot <file.png>     (relative to the folder current when parsed)
    // False, with the line in error, for a line it cannot read.
    bool ParseScript(const std::string& text, std::string& error);
    bool LoadScript(const std::string& path, std::string& error);
    void Add(const TDriverEvent& e);

    // Whether the loop's hooks run before each frame (as in the main loop).
    bool hooks = true;
    // Whether every frame is drawn, as the game draws them. With false only
    // frames that take a shot are drawn; the others run undrawn (BeginFrame
    // with draw false), the same frames for a run that needs no picture of
    // them.
    bool drawAll = true;

    // Runs frames 0 .. frames - 1. Events of frame n are queued before frame
    // n runs; shots of frame n are taken of its finished picture, before the
    // flip. Returns how many shots were written. Stops early once a stop
    // signal came.
    int Run(int frames);
    const std::vector<std::string>& ShotsWritten() const { return written_; }
    const std::vector<std::string>& ShotsFailed() const { return failed_; }

private:
    std::unique_ptr<TFakeClockScope> clock_;
    std::vector<TDriverEvent> events_;
    std::vector<std::string> written_, failed_;
    int frame_ = 0;  // the next frame to run; Run may be called again to go on
};
