/*
 * Slides need a panel already owned by a shared_ptr; the updater writes _x and _y, and Slide then
 * passes them to SetPosition.
 */
#include "shell/dialogs/sliding_dialog.h"

int TSlidingDialog::StartShow() {
    Updater = StartDialogShow(shared_from_this(), slideSound_);
    return 0;
}

void TSlidingDialog::Slide(float dt) {
    if (Updater) Updater->Update(dt);
    SetPosition(static_cast<int>(_x), static_cast<int>(_y));
}

int TSlidingDialog::DePress(int id) {
    PressedID = id;
    StartHiding();
    return 0;
}

int TSlidingDialog::StartHiding() {
    Updater = StartDialogHiding(shared_from_this(), slideSound_);
    return 0;
}
