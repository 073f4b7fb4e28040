// The window's close button. The game ends at once, as it always has,
// unless the current stage has bought buildings that its save does not hold
// yet: closing would undo them, so a question box asks first.
#pragma once

// Puts the question in front of the main loop's close request hook as it
// finds it (the shell's InstallLoopHooks fills it first) and keeps that hook:
// a close the question lets through, and a Yes, go on to it. No plays on
// where it was; a second close while the box is up goes on too, as does a
// stop signal.
void InstallCloseQuestion();
// Forgets a question left open.
void ResetCloseQuestionGlobals();
