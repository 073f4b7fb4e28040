// The level catalogue and the current level.
//
// `TLevel` is both the record of the current level's parameters (`gLevel`)
// and, through its type functions, the catalogue: how many level packs exist,
// which stage and island each level belongs to, how the level number, stage
// and round advance, and how one level is loaded from its pack into the
// puzzle world. Level n lives in "data/levels/level" + n (at least three
// digits) + ".lvl".
#pragma once

#include <memory>
#include <string>

#include "platform/stream.h"

class TLevel {
public:
    std::string tileset = "Desert";  // "desert" or "snow", any letter case
    int num = 1;                     // level number as written in the file
    int stage = 1;                   // stage as written in the file
    int time = 90000;                // time limit in ms; 0 means the level has no clock
    int gametype = 1;                // completion rule
    int blocks = 50;                 // boxes to release, for rules other than 1, 10 and 100
    int water = 0;                   // non-zero: the level has water
    int waterlevel = 100;            // y of the water surface
    int GenTime = 0;                 // box generation time handed to the game screen
    int parazite = 0;                // parasite setting handed to the game screen

    // Counts the consecutive level packs (gLevelCount = found + 1) and fills
    // gLevelInfo. Safe before the game screen exists. Returns gLevelCount.
    static int CountLevels();
    // Island of level n: 1 desert, 2 snow, 0 unknown; level 32 is always 1.
    static int GetIsland(int n);
    // Stage of level n from its description: -1 for n < 1, the current
    // stage + 1 at or past gLevelCount, 0 when unreadable.
    static int GetStage(int n);
    // what 0: the stage of level n; what 1: its island. Any n is safe.
    static int GetInfo(int n, int what);

    // Reads a level description into this record and makes its layer
    // images (each picture decoded once, all within one budget of pixels:
    // see TLevelPicturesScope). 0 when there is no stream or no "level" tag,
    // 1 otherwise.
    // Closes the stream.
    int LoadLevel(const TStreamPtr& stream);
    // Loads level n from its pack into the puzzle world: 1. 0, with the
    // description's log line and nothing more loaded, when the pack's
    // description cannot be read (no pack, a damaged one, no level tag);
    // 0 too, with a log line and the world, boxes and pictures emptied
    // again, when the world exists and its member cannot be read, or when
    // the boxes' member is missing or refused.
    int Load(int n);

    // Makes n the current level: the game screen's Level, Stage and Round,
    // the background and, for level-select play, the village type. Returns 0.
    static int SetLevel(int n);
    // Goes on after a won level: the next round, the village at a stage's
    // end or the main menu when level-select play has run past the saved
    // progress. Returns 0.
    static int NextLevel();
    // The level a stage restart begins with.
    static int PrevLevel();
};

// A level without a clock (time 0 or less, as a description without "time"
// gives) never runs out of time, and its play time says nothing about the
// player's speed.
inline bool LevelHasClock(int lengthMs) { return lengthMs > 0; }
// The share of the level's time the player used (netMs / lengthMs); 1 for a
// level without a clock, so it earns no time bonus. Always finite.
float LevelTimeRatio(int netMs, int lengthMs);
// The profile's skill after a won level: r when skill is 0 or less, else the
// mean of skill and r. A level without a clock leaves the skill as it was,
// and a skill that is not finite is never returned.
float NextSkill(float skill, int netMs, int lengthMs);

// "data/levels/level" + n with at least three digits + ".lvl".
std::string LevelPackPath(int n);
// The background image id of level n.
std::string LevelBackgroundId(int n);

extern std::shared_ptr<TLevel> gLevel;
// Number of consecutive level packs found, plus 1.
extern int gLevelCount;
// Row n: stage (column 0) and island (column 1) of level n; rows 1 to 67
// are filled by CountLevels.
constexpr int LEVEL_INFO_ROWS = 100;
constexpr int LEVEL_INFO_FILLED = 67;
extern int gLevelInfo[LEVEL_INFO_ROWS][2];

// Puts the catalogue's globals back to their start values.
void ResetLevelGlobals();
