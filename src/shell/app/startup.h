// The game's application layer: the start-up that builds everything in a
// fixed order, the run of the main loop with the first screen, the splash
// logos, and the hooks the main loop calls: the focus pause (a frozen,
// darkened "Paused" picture while the window has lost the focus, with the
// game clock held) and the exit sequence (fade out, play-time line in the
// log, score, end of the process).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"

// Drawing back end: 0 OpenGL ("ogl"), 1 software ("dx7", also the fallback),
// 2 the default renderer.
extern int gRenderer;
// Colour depth asked for full screen: 32, or 16 with "16" as second word.
extern int gColorDepth;
// The desktop's refresh rate (Hz); full screen uses it.
extern int gDesktopHz;
// The splash configuration file, relative to the program folder.
extern std::string gBrandingFile;
// Logged at start-up, drawn by the main menu, written into save files.
extern std::string gVersionText;
// The level the game starts with; above 1 the main menu is skipped and that
// level starts at once (for tests and the scripted driver).
extern int gStartLevel;
// Distributor build flags: all 0 in this game, so nothing is opened or
// launched at exit.
extern const int gPortalBuild;
extern const int gStatsPageAtExit;
extern const int gPlayUrlAtExit;
// Platform clock when the focus pause began.
extern int gPauseStartTime;
// The screen as it was when the focus pause began, before the veil.
extern TImagePtr gPauseScreenCopy;
// Total play time in ms; the puzzle screen and the village add to it.
extern int gTotalPlayTime;
// How long the last start-up's own work took in ms: everything but the
// splash logos (their fades, holds and the wait before them).
extern int gStartupWorkMillis;

// The command-line words after the program's path: the first selects the
// back end ("ogl", "dx7", compared lower-cased), the second "16" the colour
// depth; anything else is ignored, and listed so that the game can say so.
struct TCommandLine {
    int renderer = 2;
    int colorDepth = 32;
    std::vector<std::string> ignored;
};
TCommandLine ParseCommandLine(const std::vector<std::string>& words);
// "--help" or "-h" in any case among the words: the game prints UsageText
// and ends.
bool AsksForHelp(const std::vector<std::string>& words);
// What the game accepts on its command line and reads from its environment.
std::string UsageText();

// Called just before each flip of the start-up's own frame loops (the splash
// logos "splash", the loading screen "loading", the pause veil "pause" and
// the exit fade "exit"); scripted runs take their pictures there.
using TLoopFrameObserver = std::function<void(const char* loop)>;
extern TLoopFrameObserver gLoopFrameObserver;

// Reads the saved options, then opens the display full screen or in a
// window as they say, with the retries and the software fall-back. False
// when no display could be opened.
bool OpenDisplay();
// The window title: entry 53 of the interface texts, or the game's name
// when the language file lacks it.
std::string GameTitle();
// Installs the main loop's hooks of the shell: the idle hook, the focus
// pause, the exit sequence and the sound hook.
void InstallLoopHooks();
// Logs how long the start-up's own work took, `begun` to now less the span
// the splash logos took.
void LogStartupTime(uint32_t begun, uint32_t splashMillis);
// Log lines, the resource index, the "Init" group and its handles. Returns 0.
int LoadResources();
// Shows the logos of the splash configuration, each faded in, held and
// faded out. A missing or unreadable configuration shows none. Returns 0.
int ShowSplashLogos();
// 1 when any key with a code 1..191 is held down, else 0.
int AnyKeyDown();
// Hides the game's pointer, clears its buttons and movement, then the key
// and mouse hits. Returns 0.
int FlushInput();
// The idle hook: does nothing. Returns 0.
int IdleHook();
// The frame hook: pauses the game while the window has no focus (or is
// suspended) and resumes it when the focus is back. Returns 0.
int CheckFocus();
// 1: notes the pause start and fades the "Paused" veil in over the frozen
// screen; 0: moves the game clock past the pause and fades the veil out.
// Returns 0.
int PauseScreen(int on);
// The exit sequence: fade out (to 0.3 while paused), log the play time,
// submit the score, end the process with exit code 0.
[[noreturn]] void ExitGame();
// The exit's writes, without the display: the play time logged, the score
// submitted (with the records), the single-instance lock let go.
void ExitWrites();
// "Total play time: M min S sec".
std::string PlayTimeLine(int totalMs);

// One logo of the splash configuration.
struct TSplashLogo {
    std::string image;
    int r = 0, g = 0, b = 0;
    int time = 0;       // ms held at full opacity
    float scale = 0;    // drawing scale on both axes
    int skip = 0;       // low 8 bits non-zero: a key or click ends it early
};
// The logos of a splash configuration file, in document order; none when the
// file is missing or unreadable. Logos whose image path is absolute or climbs
// out of the program folder are left out (with a log line).
std::vector<TSplashLogo> ReadSplashConfig(const std::string& path);

// Resets the start-up's globals (for runs that start the game again).
void ResetStartupGlobals();
