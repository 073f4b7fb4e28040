// System services: environment, date and time, URLs, message boxes, exit.
#pragma once

#include <string>

std::string GetEnvString(const std::string& name);
std::string CurrentDate();  // "14 Dec 2026"
std::string CurrentTime();  // "17:09:33"

// Opens a document or web address with the desktop's handler (never a shell).
bool OpenURL(const std::string& url);

// The caption of message boxes (the window title).
void SetAppTitle(const std::string& title);
const std::string& AppTitle();

// A modal message box with a real display, its text wrapped
// (WrapNoticeText) so that the box fits the 800 px game window; headless
// (dummy or offscreen video driver, or LUMO_NO_DIALOGS=1) the text goes to
// stderr instead, on one line. Either way stderr has it (TerminalText).
void Notify(const std::string& text, bool serious = false);
// Characters on one line of a message box: the system's dialog font draws
// about 7 px a character, so a line stays near 400 px.
constexpr int kNoticeColumns = 56;
// The text broken into lines of at most `columns` characters (code points)
// at blanks; a word longer than a line (a folder's path) is broken after a
// '/' where it can be, else where the line ends. Line breaks in the text stay.
std::string WrapNoticeText(const std::string& text, int columns = kNoticeColumns);
bool DialogsSuppressed();
// The text as it may go to a terminal: control characters (an escape
// sequence's among them), DEL, the C1 controls and bytes that are no UTF-8
// are written as \xNN, so that a name read from a file or a folder can
// neither move the cursor nor change the terminal. Everything else stays.
std::string TerminalText(const std::string& text);

// Closes audio and SDL and ends the process with code; by the stop signal
// instead when one asked the process to stop.
[[noreturn]] void EndProgram(int code = 0);

// Lets go of what the platform's libraries keep for the calling thread; a
// worker thread the game started calls it as it ends.
void ReleaseThreadState();

// Gives the pages the heap holds free back to the system. The allocator
// keeps what a screen's pictures freed for later use; called when a whole
// screen or level has gone, it keeps the game's memory to what it uses.
void ReturnFreedMemory();
