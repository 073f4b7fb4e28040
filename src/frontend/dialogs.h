// Front-end dialogs other subsystems open. STAND-INS: each logs that it would
// open; the front end replaces them.
#pragma once

#include <memory>

class TLevelComplete;

// The profile manager dialog.
int ShowUserOptions();
// The full-screen credits.
int ShowCredits();
// The level-complete tally; null until it exists.
std::shared_ptr<TLevelComplete> ShowLevelComplete();
// The game-over dialog.
int ShowGameOver();
// The in-game help panel.
int ShowHelp();
