// Opening the village at a chosen stage, headless, on screens opened with
// OpenGameScreens (level_start.h): for the village's pictures, the driver
// and the village benchmark.
#pragma once

struct TVillageStart {
    int stage = 2;
    int type = 1;                // 1 desert, 2 snow
    bool everyBuilding = false;  // every building of the list built and shown
    int villagers = 0;           // more villagers after the visit's own
    int dayPhase = 0;            // 1..6 holds the day in that phase; 0 the stage's own day
    bool shower = false;         // a shower (snowfall in the snow) begins at the next frame
};

// Asks the director to take the main menu and the game away, the way the
// village is entered from a dialog (the comics); the caller loads the
// village and then asks for it (RequestScreen(kScreenVillage, kScreenNone)).
void LeaveForTheVillage();

// Makes the fixture player "Tester" current, its save one stage behind (so
// the visit is a new stage and saves it), hides the other screens and shows
// the village at the stage and type.
void OpenVillageStage(const TVillageStart& start);
