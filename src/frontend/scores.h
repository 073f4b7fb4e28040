// The high-score table. STAND-IN: the table and SubmitScore.
#pragma once

#include <string>

// Rows by name (0) or score (1) by game mode (0 Normal, 1 Relaxed).
extern std::string gScoreTable[8][2][2];

// Enters the current profile's score into its mode's table and writes the
// score and record files; nothing without a current profile. Returns 0.
int SubmitScore();

void ResetScoreGlobals();
