// The display going away under the game: the X server ends (or its
// connection breaks) while the game still runs. Xlib then calls its IO
// error handler, and ends the process itself if that handler returns: the
// frame that met the loss never comes back, so the exit sequence's fade
// can never run. The handler here makes the exit's writes happen anyway,
// through the slot the game's start-up fills, and then ends the process
// with exit code 1, without destructors: the globals hold the display's
// windows and textures, which can no longer be let go.
#pragma once

#include <functional>

// What must still be written when the display is gone (the high score, the
// records, the log's last lines). It runs on the game's own thread, inside
// the display call that met the loss, and must not use the display. Empty
// by default: the process then only ends.
void SetDisplayLostWrites(std::function<void()> writes);
// Installs the handler when the display is an X server's (the x11 video
// driver, whose Xlib SDL loads at run time); nothing otherwise, and nothing
// when Xlib cannot be found. Called each time a window is made.
void WatchDisplayLoss();
// Whether the display has gone away (message boxes are then not tried).
bool DisplayLost();
