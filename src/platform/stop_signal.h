// A stop asked of the process from outside: SIGTERM, SIGINT or SIGHUP.
//
// The handler only notes the signal. The program's loop notices it at its
// next frame (AppTerminate reports it, StopSignal tells it) and ends as it
// ends when the window is closed, then by EndByStopSignal. A program busy
// elsewhere when the signal comes (a long load, a start-up) is ended by a
// watchdog kStopGraceMs after the signal: it removes the scratch folders
// named to RemoveWhenStopped and ends the process by the signal, without
// running destructors. Either way the process is gone well within a second
// of the signal, and the parent sees that a signal ended it.
#pragma once

#include <functional>
#include <string>

// How long the program has to end by itself after a stop signal.
constexpr int kStopGraceMs = 500;

// Installs the handlers (keeping SDL's own out) and the watchdog; call once,
// before the display opens. Later calls do nothing.
void InstallStopSignals();
// The signal that asked the process to stop, or 0.
int StopSignal();
// A scratch folder (or file) removed, with everything in it, when the process
// ends by a stop signal (either way). Forget takes it off the list. When the
// watchdog ends a busy program, the program still runs while the folder
// goes: what it writes meanwhile goes too, but a folder it makes again under
// the same name afterwards would stay. A program whose busy code makes
// folders by path names its scratch folder to that code through a handle on
// it, which nothing can make again once removed.
void RemoveWhenStopped(const std::string& folder);
void ForgetWhenStopped(const std::string& folder);
// What must still be done when the watchdog ends a busy process (the log's
// last lines): run on the watchdog's thread, while the program's own thread
// may still be running, so it must be safe against that. The slot the game's
// start-up fills; empty by default.
void SetStopLastWords(std::function<void()> lastWords);
// Flushes standard output and error, removes the folders named above and
// ends the process by the stop signal (by SIGTERM when none came).
[[noreturn]] void EndByStopSignal();
