// The slots through which the village reaches the front end (profiles and
// saves, the main menu, the trophy room, trophies, the game-complete screen).
// The village cannot include the front end; src/app fills these at start-up.
// Each default is what the village does with no front end: nothing.
#pragma once

#include <functional>
#include <string>

// What the village needs of the current player's saved progress.
struct TVillageProgress {
    bool profile = false;  // a current profile exists
    bool data = false;     // and it holds progress
    int Stage = 0;         // the saved stage and level
    int Level = 0;
};

struct TVillageHooks {
    std::function<TVillageProgress()> Progress = [] { return TVillageProgress(); };
    // Writes the current profile's save file; 1 when it did.
    std::function<int()> SaveProfile = [] { return 0; };
    // Reads the whole saved village back; 1 when it did.
    std::function<int()> LoadProfileData = [] { return 0; };
    // The saved progress records the game as completed.
    std::function<void()> SetGameCompleted = [] {};
    std::function<void()> SubmitScore = [] {};
    std::function<void()> ShowGameComplete = [] {};
    std::function<void(const std::string& name)> EnableTrophy = [](const std::string&) {};
    // A trophy picture is on screen.
    std::function<bool()> TrophyImageShowing = [] { return false; };
    // Every trophy pop-up removed.
    std::function<void()> ClearTrophyWidgets = [] {};
};

extern TVillageHooks gVillageHooks;

// Every slot back to its default.
void ResetVillageHooks();
