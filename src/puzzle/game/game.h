// The puzzle screen: runs one level (a round) at a time. It starts the level
// through the level catalogue, holds play through the opening (story dialog
// or titles) until the critical line has drawn itself, steps boxes, bricks,
// player, frame and world every frame, keeps the level clock net of pauses,
// detects loss (critical line, time out) and completion per game type, plays
// the end title and dialog, and hands over to the tally, the next level or
// the game-over box. Its pause is shared by the in-game menu, the dialogs
// and the tally.
#pragma once

#include <memory>

#include "framework/widgets/widget.h"

class TLevelComplete;
class TAlarm;
class TDialogGame;

class TGame : public TWidget {
public:
    static constexpr int NORMAL = 0;
    static constexpr int RELAXED = 1;

    int GameMode = 0;        // NORMAL or RELAXED
    int SkipRound = 0;       // 1 while the level is skipped after a game over
    int Combos = 0;          // praise texts shown since the last reset
    int MaxCombo = 0;        // largest chain multiplier since the last reset
    int OrbicsReleased = 0;  // creatures released in completed levels
    float BonusTime = 0;     // time ratio summed for the tally's time bonus
    int LevelMoney = 0;      // coins earned since the stage began
    int GenTime = 0;         // box-generation setting of the level
    int parazite = 0;        // parasite setting of the level
    int FlushFlag = 0;
    int Over = 0;            // 1 once the level is lost
    int GameType = 0;        // the level's goal
    int Paused = 0;          // 1 while the level is paused
    int PauseTime = 0;       // when the pause began; after it, its length
    int PausedTime = 0;      // ms of pauses during the current level
    int Level = 0;           // the level being played
    int Stage = 0;           // stage of the current level
    int PlayTime = 0;        // when the level's clock started
    int TotalTime = 0;       // net play time of completed levels, seconds
    int Tick = 0;
    int Complete = 0;        // 1 once the level's goal is reached
    int Timer = 0;           // time of the last end event
    std::shared_ptr<TLevelComplete> CompleteForm;  // the tally while open
    int started = 0;         // 1 from the level start until the fade-in ended
    int TimeWarning20 = 0;
    int TimeWarning10 = 0;
    int LevelLengthTime = 0;  // the level's limit in ms after the skill adjustment
    int CompleteText = 0;
    int DialogEnd = 0;
    int Round = 0;           // position of the level in its stage, 1-3
    int music = 0;
    std::shared_ptr<TAlarm> Alarm;
    std::shared_ptr<TDialogGame> Dialog;
    int PauseState = 0;      // 1 during the opening; no un-pausing then
    int CustomLevel = 0;     // 1 for a level started from level select
    int TimeFreeze = 0;      // 1 while a time freeze holds the clock
    int LevelCompleted = 0;

    int Update(float dt) override;
    int Draw() override;
    // The in-game menu's choices and its two confirmation boxes' answers.
    int DePress(int id) override;
    // Creates the head-up display gGameInterface right after the screen.
    int AddedToManager() override;
    int SetHided(int hidden) override;

    // 1 starts a pause of the level (menus, dialogs), 0 ends it.
    virtual int Pause(int on);
    virtual int FadeCheck();
    virtual int TimeCheck();
    virtual int CompleteCheck();
    virtual int LevelCompleteForm();
    virtual int LevelComplete();
    virtual int Clear();
    virtual int Restart();
    virtual int Skip();
    // The opening and closing titles of a level.
    virtual int StartText();
    virtual int EndText();
    // Starts the current level (gLevel).
    virtual int Start();

private:
    // Marks the level complete from now: what a reached goal and a skip share.
    void Finish();
    // The share of the time limit the round has taken so far, net of pauses;
    // 1 for a level without a limit.
    float TimeRatio() const;
    void LeaveToMainMenu();
    void DrawAim();
};

extern std::shared_ptr<TGame> gGame;
// No game screen; the start-up makes it again.
void ResetGameGlobals();
