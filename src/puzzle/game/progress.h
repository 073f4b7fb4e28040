// The part of the current player's saved progress that the puzzle reads and
// writes. The front end's saved game data extends it with the rest.
#pragma once

#include <cstdint>

class TGameProgress {
public:
    int GameCompleted = 0;
    int Level = 0;      // the level the player has reached
    int Stage = 0;      // its stage
    int Island = 0;     // saved village type: 1 desert, 2 snow
    float Skill = 0;    // 0 or less until a first level is completed
    uint8_t Skips = 3;  // skips left
    // Buildings bought since the save file was last written or read back,
    // which leaving the stage undoes; not stored.
    int UnsavedPurchases = 0;
};
