// The window's close button. The game ends at once, as it always has,
// unless the current stage has bought buildings that its save does not hold
// yet: closing would undo them, so a question box asks first.
#pragma once

// Puts the question in front of the main loop's close request (after the
// shell's InstallLoopHooks). Yes ends the game, No plays on where it was;
// a second close while the box is up ends it too, as does a stop signal.
void InstallCloseQuestion();
// Forgets a question left open.
void ResetCloseQuestionGlobals();
