// What PLAY in the village must lead to, by the village's rules, read at the
// moment the panel is told of the press: nothing while PLAY is locked or a
// story dialog is up; a story dialog that holds the player back (a quest
// waiting for its answer, a visit that asks for a building while nothing was
// built yet and something can be bought, the bridge, the last stage's
// farewell); nothing while the build dialog is open; otherwise the way into
// the level. A visit that asks for a building lets a player with too few
// coins for any offer go on to the level.
#pragma once

#include <string>

struct TPlayAnswer {
    enum Kind { Nothing, Dialog, Level } kind = Nothing;
    int dialog = 0;   // the story dialog, with Dialog
    std::string why;  // the rule that chose it, for the report
    // The visit asks for a building, none was finished and nothing can be
    // bought: the level, with too few coins.
    bool fewCoins = false;
};

TPlayAnswer ExpectedPlayAnswer();

// What the press led to, read right after the panel took it: the answer
// expected when it holds, else one that says what happened instead.
// `requestsBefore` is the story's log length before the press,
// `leavingBefore` whether the panel was already on its way into the level.
bool PlayAnswerHeld(const TPlayAnswer& expected, size_t requestsBefore, bool leavingBefore, std::string& instead);
// Whether the panel is on its way into the level (PLAY taken).
bool PanelLeaving();
