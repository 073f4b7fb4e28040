/*
 * Holds the score table as text cells and blanks them on reset.
 */
#include "frontend/scores.h"

std::string gScoreTable[8][2][2];

int SubmitScore() { return 0; }

void ResetScoreGlobals() {
    for (auto& rank : gScoreTable)
        for (auto& mode : rank)
            for (std::string& cell : mode) cell.clear();
}
