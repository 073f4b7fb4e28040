// Start values of the platform's per-run state, for scripted runs and tests
// that run the game more than once in one process.
#pragma once

// Closes the display (the window and its renderer, with the renderer's
// caches), forgets the driver choice and the drawing state, empties the
// collision layers, which the screens fill as they draw, and forgets the
// input (keys and buttons held, presses and events queued for later frames,
// the pointer): the next run opens its display afresh and hears only what is
// done in it. The audio device, the random generator (its seed is the
// caller's) and the stop signals stay as they are: they belong to the
// process, not to one run. ResetAllGlobals() calls
// this first. Safe before the first start-up and twice in a row.
void ResetPlatformGlobals();
