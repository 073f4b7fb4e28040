// The player's settings and the options dialog.
//
// Five values live in globals for the whole run: read once at start-up from
// options.dat in the per-user data folder, changed live by the dialog, and
// written back only by its OK.
#pragma once

extern float gSoundVolume;       // 0..1, sound effects
extern float gMusicVolume;       // 0..1, music
extern float gMouseSensitivity;  // 0..1; the pointer moves with this + 0.5
extern int gFullScreenOption;    // 1 full screen, 0 window
extern int gCustomCursorOption;  // 1 the game draws its pointer, 0 the system pointer

// Puts the five settings back to their defaults.
void ResetOptionGlobals();
