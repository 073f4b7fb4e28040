// The in-game menu: the panel Escape opens over a running level. It pauses
// the level, slides in from above, offers resume, options, to the island,
// help and main menu, slides out when one is chosen and only then reports
// the choice to its listener (the game screen), after leaving the widget
// manager with its buttons.
#pragma once

#include <memory>
#include <string>

#include "framework/widgets/button_widget.h"
#include "shell/dialogs/sliding_dialog.h"


class TGameMenu : public TSlidingDialog {
public:
    // Button ids, also the values reported to the listener.
    static constexpr int Button_RESUME_ID = 1;
    static constexpr int Button_OPTIONS_ID = 2;
    static constexpr int Button_TOISLAND_ID = 3;
    static constexpr int Button_HELP_ID = 4;
    static constexpr int Button_MAINMENU_ID = 5;

    std::string Name;
    std::weak_ptr<TWidget> Listener;  // told of the choice: the game screen
    TButtonWidgetPtr Button_RESUME;
    TButtonWidgetPtr Button_OPTIONS;
    TButtonWidgetPtr Button_TOISLAND;  // locked for a level started from level select
    TButtonWidgetPtr Button_HELP;
    TButtonWidgetPtr Button_MAINMENU;

    TGameMenu() : TSlidingDialog(1) { Fadeable = 1; }

    // Escape is the resume button.
    int Update(float dt) override;
    int Resize(int x, int y, int w, int h) override;
    // A choice (a later one replaces an earlier one) starts the slide-out;
    // the locked to-island button is ignored.
    int DePress(int id) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    // Slides in and holds the level's story dialog.
    int StartShow() override;
    // Slides out from where the panel is and lets the story dialog go on.
    int StartHiding() override;

private:
    void PlaceButtons();
};
using TGameMenuPtr = std::shared_ptr<TGameMenu>;

// Opens the in-game menu reporting to listener (the game screen), centred
// just above the screen's top edge, and pauses the level. Returns 0.
int ShowGameMenu(const std::shared_ptr<TWidget>& listener);
