// The slots through which the shell reaches the modes built on it (the
// puzzle, the village, the front end). The shell cannot include them; src/app
// fills these slots at start-up. Each slot's default is what the shell does
// when that mode is not there, so tests of the shell alone need no wiring.
#pragma once

#include <functional>
#include <string>

// What a story dialog needs to know of the round being played.
struct TRoundInfo {
    bool playing = false;  // a game screen exists
    int Round = 0;
    int Stage = 0;
    int GameMode = 0;  // 0 Normal, 1 Relaxed
};

struct TShellHooks {
    // The current player's name, for the typewriter's name mark.
    std::function<std::string()> PlayerName = [] { return std::string(); };
    // The loaded village: its type (0 none, 1 desert, 2 snow), its zoom while
    // it opens or closes, and its horizontal scroll; the shared effects
    // follow them.
    std::function<int()> VillageType = [] { return 0; };
    std::function<float()> VillageZoom = [] { return 1.0f; };
    std::function<float()> VillageScroll = [] { return 0.0f; };
    // The tutorial pointer: step `id` at (x, y), with a circle when circle is 1;
    // and hiding it.
    std::function<void(int id, int x, int y, int circle)> TutorialCreate = [](int, int, int, int) {};
    std::function<void()> TutorialHide = [] {};
    // The game screen, for the puzzle-mode dialog and the story dialog.
    std::function<TRoundInfo()> Round = [] { return TRoundInfo(); };
    std::function<void(int on)> PauseGame = [](int) {};
    std::function<void()> GameStartText = [] {};  // the opening talk is over
    std::function<void()> GameEndText = [] {};    // the closing talk is over
    std::function<void(int on)> PlayerHover = [](int) {};
    // Options and the message box lead to these screens.
    std::function<void()> ShowGameMenu = [] {};    // options closed during a round
    std::function<void()> ShowCredits = [] {};     // the options' credits button
    std::function<void()> ShowUserOptions = [] {};  // the profile manager
    // The game's end enters the player's score.
    std::function<void()> SubmitScore = [] {};
};

extern TShellHooks gShellHooks;

// Empties every slot back to its default.
void ResetShellHooks();
