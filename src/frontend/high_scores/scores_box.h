// The high-score table over the main menu: the eight best players of one
// game mode at a time, the arrows switch between Normal and Relaxed. The
// dialog is TScores (frontend/persistence/scores_file.h); its widget part
// lives here.
#pragma once

#include "frontend/persistence/scores_file.h"

// Reads scores.dat and slides the table in over the screen.
int ShowScores();
