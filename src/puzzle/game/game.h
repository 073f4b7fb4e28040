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
#include <string>

#include "framework/widgets/widget.h"
#include "puzzle/game/round_state.h"

class TDialogGame;

class TGame : public TWidget, public TRoundState {
public:
    // The round's own fields (level, mode, pause, loss, ...) come from
    // TRoundState: gGame->Level and TGame::RELAXED read as before.
    int OrbicsReleased = 0;  // creatures released in completed levels
    float BonusTime = 0;     // time ratio summed for the tally's time bonus
    int LevelMoney = 0;      // coins earned since the stage began
    int FlushFlag = 0;
    int PauseTime = 0;       // when the pause began; after it, its length
    int PlayTime = 0;        // when the level's clock started
    int TotalTime = 0;       // net play time of completed levels, seconds
    int Tick = 0;
    TWidgetPtr CompleteForm;  // the tally while open
    int started = 0;         // 1 from the level start until the fade-in ended
    int TimeWarning20 = 0;
    int TimeWarning10 = 0;
    int LevelLengthTime = 0;  // the level's limit in ms after the skill adjustment
    int CompleteText = 0;
    int DialogEnd = 0;
    int music = 0;
    std::shared_ptr<TDialogGame> Dialog;
    int PauseState = 0;      // 1 during the opening; no un-pausing then
    int LevelCompleted = 0;
    int LevelEndFading = 0;  // 1 while the director fades to the level's end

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
    // Fades to the level's end through the director (again when asked again);
    // the game acts on black in its own update, where it picks what follows.
    void FadeToLevelEnd();
    // The level end's black: the finale after the last level, else the next
    // level or the village.
    void LevelEndBlack();
    virtual int Clear();
    virtual int Restart();
    virtual int Skip();
    // The opening and closing titles of a level.
    virtual int StartText();
    virtual int EndText();
    // Starts the current level (gLevel): 0. A level whose pack cannot be
    // read is not played: the player is told, the main menu comes back, and
    // the result is -1.
    virtual int Start();

    // The one way from the game screen back to the main menu (the in-game
    // menu's "yes", and level-select play that runs past the saved
    // progress): a level-select level first gives the player back the saved
    // progress and island; the score is entered.
    void LeaveToMainMenu();
    // The level set next is played outside the saved game (level select):
    // its score goes to no saved progress.
    void BeginCustomLevel() { CustomLevel = 1; }
    // The level's clock and its paused time start from nothing.
    void ResetPlayClock() { PlayTime = PausedTime = 0; }
    // The tally has read the round: the time bonus it settled on stays for
    // the score, and the count of released creatures starts again.
    void TakeTally(float bonusTime) {
        BonusTime = bonusTime;
        OrbicsReleased = 0;
    }

private:
    // What the director's SetHided runs besides the interface's showing.
    int SetUpScreen();
    int LeaveScreen();
    // Marks the level complete from now: what a reached goal and a skip share.
    void Finish();
    // The share of the time limit the round has taken so far, net of pauses;
    // 1 for a level without a limit.
    float TimeRatio() const;
    void DrawAim();
    // The round's tallies start from nothing and its gains are counted from
    // the player's present score and money.
    void StartRoundCounters();
};

extern std::shared_ptr<TGame> gGame;
// The story's stage, 0 while no game is loaded.
int CurrentStage();
// True while leaving the stage would undo buildings bought since its save.
bool StageHasUnsavedPurchases();
// A way out of the stage asks text `undo` when it undoes buildings bought
// since the stage's save, else text `plain` (numbers of the main text table).
std::string LeaveStageQuestion(int plain, int undo);
// No game screen; the start-up makes it again.
void ResetGameGlobals();
