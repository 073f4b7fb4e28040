// The help page of the in-game menu: a panel with the game's instructions
// and an OK button. It slides down from above the screen; OK, Return or
// Escape slide it back up, and the in-game menu opens again.
#pragma once

#include <memory>

#include "framework/widgets/button_widget.h"
#include "shell/dialogs/sliding_dialog.h"


class THelp : public TSlidingDialog {
public:
    enum { BUTTON_OK_ID = 1 };

    TButtonWidgetPtr BUTTON_OK;

    THelp() : TSlidingDialog(1) {}

    int Update(float dt) override;
    int Resize(int x, int y, int width, int height) override;
    int SetPosition(int x, int y) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    int StartShow() override;
    int StartHiding() override;

private:
    void PlaceOk();
    bool done_ = false;
};

// Opens the help page over the paused level and returns it.
std::shared_ptr<THelp> ShowHelp();
