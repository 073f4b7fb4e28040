// A dialog panel that slides down from above the screen and back up with the
// dialogs' common slide, and keeps the press that closed it until the
// slide-out ends.
#pragma once

#include "framework/widgets/dialog_static.h"
#include "shell/dialogs/widget_updater.h"

class TSlidingDialog : public TDialogStatic {
public:
    // slideSound non-zero: the slides play their sounds.
    explicit TSlidingDialog(int slideSound) : slideSound_(slideSound) {}

    TWidgetUpdaterPtr Updater;  // the current slide
    int PressedID = 0;          // the press that closed it, acted on when the slide-out ends

    // Each replaces the slide, so a new one starts from where the panel is.
    virtual int StartShow();
    virtual int StartHiding();
    // Keeps the press (a later one replaces an earlier one) and starts the
    // slide-out.
    int DePress(int id) override;
    // Moves the panel one step along the slide and places it (and, through
    // SetPosition, its controls) where the slide has it.
    void Slide(float dt);
    // True once a slide-out has ended.
    bool SlidOut() const { return Updater && Updater->IsHiding() && Updater->IsDeath(); }

private:
    int slideSound_;
};
