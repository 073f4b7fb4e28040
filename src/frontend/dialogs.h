// Front-end dialogs other subsystems open. STAND-INS: the credits and the
// help panel log that they would open (help goes straight back to the
// in-game menu); the tally and the game-over box are plain
// message boxes that show the result and lead on, until the front end
// replaces them.
#pragma once

#include <memory>

#include "shell/dialogs/message_box.h"

// The level-complete tally: a non-modal box over the finished level with the
// score and the coins of the stage. Its OK button, once the box has slid
// out, starts the fade to black the game screen waits for.
class TLevelComplete : public TMessageBox {
public:
    TLevelComplete() { Modal = 0; }
    int Update(float dt) override;

private:
    bool faded_ = false;
};

// The game-over box: retry the stage, or skip the level while the profile
// has skips left.
class TGameOver : public TMessageBox {
public:
    int Update(float dt) override;

private:
    bool answered_ = false;
};

// The full-screen credits.
int ShowCredits();
// Puts the pointer at the centre, opens the tally and returns it.
std::shared_ptr<TLevelComplete> ShowLevelComplete();
// Stops the critical line's warning and opens the game-over box.
int ShowGameOver();
// The in-game help panel; reopens the in-game menu when it closes.
int ShowHelp();
