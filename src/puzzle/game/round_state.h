// The round being played, as the boxes, the world, the effects and the
// head-up display see it: which level and stage, its goal and mode, the pause
// and the time taken out of the clock, loss and completion. The game screen
// (TGame, game.h) is this state and runs the round; the rooms below it include
// this header instead of the whole screen. Both accessors below live beside
// gGame (game.cpp).
#pragma once

#include <memory>

class TAlarm;

struct TRoundState {
    static constexpr int NORMAL = 0;
    static constexpr int RELAXED = 1;

    int GameMode = 0;        // NORMAL or RELAXED
    int Level = 0;           // the level being played
    int Stage = 0;           // stage of the current level
    int Round = 0;           // position of the level in its stage, 1-3
    int CustomLevel = 0;     // 1 for a level started from level select
    int GameType = 0;        // the level's goal
    int GenTime = 0;         // box-generation setting of the level
    int parazite = 0;        // parasite setting of the level
    int Paused = 0;          // 1 while the level is paused
    int PausedTime = 0;      // ms of pauses during the current level
    int TimeFreeze = 0;      // 1 while a time freeze holds the clock
    int SkipRound = 0;       // 1 while the level is skipped after a game over
    int Over = 0;            // 1 once the level is lost
    int Complete = 0;        // 1 once the level's goal is reached
    // 1 once the player's play has taken a box off the field: a box dropped
    // from the claw has been matched or blown away. Only then can the level
    // count as won: a pile that left the field by itself (flown apart, or
    // swept off and matched by a trolley in the opening) is no win.
    int Played = 0;
    int Timer = 0;           // time of the last end event
    int Combos = 0;          // praise texts shown since the last reset
    int MaxCombo = 0;        // largest chain multiplier since the last reset
    std::shared_ptr<TAlarm> Alarm;  // the critical line's alarm sound
};

// The round of the game screen, to change it; null while there is no game
// screen (tests and tools that run boxes or a world alone).
TRoundState* CurrentRound();
// The round of the game screen, to read it; with no game screen, the state of
// no round: every field at its default (not paused, level 0, nothing lost).
const TRoundState& RoundState();
// The level's goal, and whether the round is paused now: RoundState()'s.
inline int GameType() { return RoundState().GameType; }
inline bool GamePaused() { return RoundState().Paused != 0; }
