// The one main loop, the frame it runs 55 times a second, and the globals and
// hook slots through which the game plugs into it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/fps.h"
#include "platform/clock.h"
#include "platform/graphics.h"

// The game clock in ms: the platform clock minus gStartTime, sampled at the
// start of every frame; 0 until the main loop's first frame.
extern int gTime;
// Subtracted from the clock; the focus pause adds each paused span to it.
extern int gStartTime;
// RunMainLoop runs while this is non-zero.
extern int gRunning;
// Waited on by every frame; the start-up creates it at 55 Hz.
extern std::shared_ptr<TTimer> gFrameTimer;
extern std::shared_ptr<TFPSCounter> gFPSCounter;
extern std::shared_ptr<TFrameSync> gFrameSync;
// While non-zero the frame shows gAltScreenImage instead of the widgets and cursor.
extern int gAltScreen;
extern TImagePtr gAltScreenImage;
// Sync argument of every flip (0: no wait for the retrace).
extern int gFlipSync;
// Set after a modal wait: the next frame takes no frames-per-second sample.
extern int gSkipFPSOnce;

using TFrameHookFn = std::function<int()>;
using TPlaySoundHookFn = std::function<int(const std::string& soundId, float volumeOffset, int allowDuplicate)>;

int DefaultFrameHook();
int DefaultIdleHook();
int DefaultTerminateHook();
int DefaultPlaySound(const std::string& soundId, float volumeOffset, int allowDuplicate);

extern TFrameHookFn gFrameHook;      // first in every main-loop pass
extern TFrameHookFn gIdleHook;       // second in every main-loop pass
extern TFrameHookFn gTerminateHook;  // on a close request of the window
extern TPlaySoundHookFn gPlaySoundHook;  // the framework's only way to play a sound

// Puts the loop's globals back to their start values: hooks at their
// defaults, a fresh frame sync at 60 frames a second and a fresh 55 Hz frame
// timer, no other screen, no pending flip or skip. Part of
// ResetFrameworkGlobals().
void ResetMainLoopGlobals();

// Creates the framework's singletons (each only when missing); runs once.
int FrameworkInit();
// Sets the loop up, then runs passes (hooks, close check, frame) while
// gRunning is non-zero. In the game nothing clears gRunning: the process
// ends from the terminate hook.
int RunMainLoop();
// One frame: timer wait, mouse, frame rate, widgets (or the pause picture),
// events, F12 screenshot, flip, frame-rate sample. Calls no hooks.
int RunFrame();
// Stops every thread the framework runs beside the game's own (the worker
// that decodes large pictures ahead) and waits for each: work queued and not
// begun is dropped. Nothing the game's thread does needs them: what was
// queued is done where it is needed. The next scope loaded starts them
// again. ShutdownFramework and the framework's reset call it; a program that
// ends by returning from main (a tool) calls it before it returns, so that
// no thread runs while the program's globals are destroyed.
void StopFrameworkThreads();
// The game's end, whichever way it comes (the exit sequence, a stop signal,
// a start-up that refuses to go on): stops the framework's threads, closes
// the log and ends the process with `code`.
[[noreturn]] void ShutdownFramework(int code = 0);

// The pieces of the loop, for drivers and tests that run frames one at a time.
// StartMainLoop does what RunMainLoop does before its first pass;
// MainLoopPass is one pass of the loop: RunLoopHooks (frame hook, idle hook,
// close check), then RunFrame. RunFrame is
// FinishFrame(BeginFrame()): BeginFrame does everything up to the F12 check
// and returns the frame's start time; FinishFrame flips and takes the sample,
// so the finished picture can be read in between. With draw false the frame
// is updated but nothing is cleared, drawn, captured or flipped; the widgets
// still take the steps their drawing takes (TWidget::DrawStep), so it is the
// same frame for headless players that need no picture of it.
int StartMainLoop();
int RunLoopHooks();
int MainLoopPass();
uint32_t BeginFrame(bool draw = true);
void FinishFrame(uint32_t frameStart, bool draw = true);
