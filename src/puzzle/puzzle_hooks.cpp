#include "puzzle/puzzle_hooks.h"

#include "puzzle/game/game.h"
#include "shell/visuals/visuals.h"

TPuzzleHooks gPuzzleHooks;

TWidgetPtr StartLevelEndFade() {
    if (gFade && !gFade->set) gFade->Init(0, 0.008f, 1);
    return nullptr;
}

void CompleteLevelAtOnce() {
    if (gGame) gGame->LevelComplete();
}

void ResetPuzzleHooks() { gPuzzleHooks = TPuzzleHooks(); }
