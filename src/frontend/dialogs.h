// Front-end dialogs other subsystems open. STAND-INS: the profile manager,
// the credits and the help panel log that they would open (help goes straight
// back to the in-game menu); the game-over box is a plain message box that
// shows the result and leads on, until the front end replaces it. The tally
// is tally/level_complete.h.
#pragma once

#include <memory>

#include "shell/dialogs/message_box.h"

// The game-over box: retry the stage, or skip the level while the profile
// has skips left.
class TGameOver : public TMessageBox {
public:
    int Update(float dt) override;

private:
    bool answered_ = false;
};

// The profile manager dialog.
int ShowUserOptions();
// The full-screen credits.
int ShowCredits();
// Stops the critical line's warning and opens the game-over box.
int ShowGameOver();
// The in-game help panel; reopens the in-game menu when it closes.
int ShowHelp();
