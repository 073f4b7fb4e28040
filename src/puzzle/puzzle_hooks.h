// The slots through which the puzzle reaches the village and the front end,
// which are built on it and which it cannot include. src/app fills them at
// start-up. Each slot's default is what the puzzle does when that part of
// the game is not there, so the puzzle plays on its own in tests.
#pragma once

#include <functional>

#include "framework/widgets/widget.h"
#include "puzzle/game/progress.h"

// The defaults of the two slots below that do something on their own.
TWidgetPtr StartLevelEndFade();
void CompleteLevelAtOnce();

struct TPuzzleHooks {
    // The current player's saved progress; null without a player or progress.
    std::function<TGameProgress*()> Progress = []() -> TGameProgress* { return nullptr; };
    // Reads the current player's saved progress again from the save file,
    // dropping what level-select play changed. False when it cannot be read.
    std::function<bool()> ReloadProgress = [] { return false; };
    // Loads village type 1 (desert) or 2 (snow); nothing for 0 or the loaded type.
    std::function<void(int type)> LoadVillage = [](int) {};
    std::function<void()> ShowGameOver = [] {};
    std::function<void()> ShowHelp = [] {};
    // Opens the level-complete tally over the finished level and returns it;
    // its OK starts the fade the game screen waits for. The default has no
    // tally: it starts that fade itself and returns null.
    std::function<TWidgetPtr()> ShowLevelComplete = StartLevelEndFade;
    // The finale after the last level; when it is over it calls the game
    // screen's LevelComplete. The default calls it at once.
    std::function<void()> StartFinale = CompleteLevelAtOnce;
    // The picture that ends the game, opened by the village once its finale
    // has played; it leads on to the credits.
    std::function<void()> ShowGameComplete = [] {};
};

extern TPuzzleHooks gPuzzleHooks;

// Puts every slot back to its default.
void ResetPuzzleHooks();
