// Starting the real game on a level, headless: the whole start-up (display,
// log, resources, singletons, screens, level count) and then the game screen
// started on a level the way the start-up starts it on a start level. Used
// by the level sheet, the level-load test and any tool that plays levels.
#pragma once

// Runs the game's start-up up to its main loop, without splash logos, with
// the working folder as the program folder, then sets the screens up with
// the main menu shown. The log goes to the per-user folder as in the game.
// Returns the number of level packs found (gLevelCount - 1), or -1 when the
// display could not be opened. It starts from ResetAllGlobals(), so a
// second call in one process starts the game afresh.
int OpenGameScreens();

// Shows the game screen and starts level n on it (SetLevel, then Start), as
// the start-up does for a start level; a level started before is cleared
// first, as the end of a round clears it. levelSelect: as level select
// starts a level (no story dialog). No profile is made or saved. False when
// the game refuses the level (its pack cannot be read; the log says why).
bool StartLevelScreen(int n, bool levelSelect);
