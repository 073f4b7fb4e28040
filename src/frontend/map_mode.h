// The island map. STAND-IN: a screen that can be sized and hidden.
#pragma once

#include <memory>

#include "framework/widgets/widget.h"

class TMapMode : public TWidget {
public:
    enum { Button_CONTINUE_ID = 1, Button_NEWGAME_ID = 2, Button_MAINMENU_ID = 3 };
    int PressedID = 0;  // set by the game-mode choice before it calls StartHiding

    int SetHided(int hidden) override;
    // The map leaves the screen; the stand-in only hides it.
    virtual int StartHiding();
};

extern std::shared_ptr<TMapMode> gMapMode;

void ResetMapModeGlobals();
