// The puzzle screen. STAND-IN: only what the shell calls today; the puzzle
// mode replaces the insides, keeping these names.
#pragma once

#include <memory>

#include "framework/widgets/widget.h"

class TGame : public TWidget {
public:
    int Stage = 0;        // stage of the current level
    int Round = 0;
    int GameMode = 0;     // 0 Normal, 1 Relaxed
    int Level = 0;        // the level being played
    int CustomLevel = 0;  // non-zero for a level started from level select
    int PausedTime = 0;   // ms of pauses during the current level

    // 1 starts a pause of the level (menus, dialogs), 0 ends it.
    virtual int Pause(int on);
    // The opening and closing dialogs of a level have ended.
    virtual int StartText();
    virtual int EndText();
    // Starts the current level (gLevel).
    virtual int Start();
    int SetHided(int hidden) override;
};

extern std::shared_ptr<TGame> gGame;
