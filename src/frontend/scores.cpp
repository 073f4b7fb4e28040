#include "frontend/scores.h"

std::string gScoreTable[8][2][2];

int SubmitScore() { return 0; }
