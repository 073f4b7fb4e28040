#include "shell/dialogs/sliding_dialog.h"

int TSlidingDialog::StartShow() {
    Updater = StartDialogShow(shared_from_this(), slideSound_);
    return 0;
}

int TSlidingDialog::StartHiding() {
    Updater = StartDialogHiding(shared_from_this(), slideSound_);
    return 0;
}
