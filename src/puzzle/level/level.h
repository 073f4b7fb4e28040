// The level catalogue and the current level. STAND-IN: only what the shell
// calls today.
#pragma once

#include <memory>

class TLevel {
public:
    // Number of level packs found; set by CountLevels.
    static int LevelsCount;
    // Makes `level` the current level (1-based). Returns 0.
    static int SetLevel(int level);
    // Counts the level packs in the data folder. Returns 0.
    static int CountLevels();
    // Facts of a level: field 0 is its stage. 0 for an unknown level.
    static int GetInfo(int level, int field);
};

// The current level, as SetLevel left it.
extern int gCurrentLevel;
extern std::shared_ptr<TLevel> gLevel;
