// The title screen. STAND-IN: draws the menu background with the logo, a
// start button that would start level 1 and a quit button; the front end
// replaces the insides, keeping these names.
#pragma once

#include <memory>

#include "framework/widgets/button_widget.h"
#include "framework/widgets/widget.h"
#include "platform/list.h"

class TMainMenu : public TWidget {
public:
    enum { BT_START = 1, BT_QUIT = 2 };

    // 0 shows the title screen and its buttons, 1 hides them.
    int SetHided(int hidden) override;
    int Update(float dt) override;
    int Draw() override;
    int DePress(int id) override;

private:
    TImagePtr background_, logo_;
    TButtonWidgetPtr start_, quit_;
};

class TMenuCreature {};

extern std::shared_ptr<TMainMenu> gMainMenu;
extern TList<TMenuCreature> gMenuCreatureList;

void ResetMainMenuGlobals();
