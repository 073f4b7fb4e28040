// Front-end dialogs other subsystems open. STAND-IN: the tally is a plain
// message box that shows the result and leads on, until the front end
// replaces it.
#pragma once

#include <memory>

#include "shell/dialogs/message_box.h"

// The level-complete tally: a non-modal box over the finished level with the
// score and the coins of the stage. Its OK button, once the box has slid
// out, starts the fade to black the game screen waits for.
class TLevelComplete : public TMessageBox {
public:
    TLevelComplete() { Modal = 0; }
    int Update(float dt) override;

private:
    bool faded_ = false;
};

// Puts the pointer at the centre, opens the tally and returns it.
std::shared_ptr<TLevelComplete> ShowLevelComplete();
