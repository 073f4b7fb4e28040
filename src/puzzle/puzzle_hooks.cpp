/*
 * Holds the one hook table and the two defaults that act on the game screen when one exists.
 */
#include "puzzle/puzzle_hooks.h"

#include "puzzle/game/game.h"
#include "shell/visuals/visuals.h"

TPuzzleHooks gPuzzleHooks;

TWidgetPtr StartLevelEndFade() {
    if (gGame && gFade && !gFade->set) gGame->FadeToLevelEnd();
    return nullptr;
}

void CompleteLevelAtOnce() {
    if (gGame) gGame->LevelComplete();
}

void ResetPuzzleHooks() { gPuzzleHooks = TPuzzleHooks(); }
