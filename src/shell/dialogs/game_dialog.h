// The heroes' talk before a level of the puzzle mode and at some levels' end:
// a full-screen widget that waits for a delay, plays one story dialog over
// the frozen puzzle with a skip and a close button beside the speech cloud,
// and when the dialog is over tells the puzzle screen how to go on.
#pragma once

#include <memory>

#include "framework/widgets/button_widget.h"
#include "framework/widgets/widget.h"

class TDialog_;

class TDialogGame : public TWidget {
public:
    static constexpr int ButtonSkip_ID = 1;
    static constexpr int ButtonClose_ID = 2;

    int birthtime = 0;                 // gTime from which the dialog shows and runs
    std::shared_ptr<TDialog_> Dialog;  // the story dialog played
    // What the puzzle screen does when the dialog closes: 1 its start text,
    // 3 its end text, anything else nothing.
    int state = 0;
    TButtonWidgetPtr ButtonSkip;   // "DIALOG_BT_SKIP"; the space bar does the same
    TButtonWidgetPtr ButtonClose;  // "DIALOG_BT_CLOSE"

    // Holds the game paused every frame, the delay included.
    int Update(float delta) override;
    int Draw() override;
    // 1 hurries the typing phrase, or shows the next one once it is typed; 2 closes.
    int DePress(int id) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    // Hides or shows the widget and both buttons alike.
    int SetHided(int flag) override;

    // Dialog number id of the script, shown delay ms from now; already in the
    // widget manager.
    static std::shared_ptr<TDialogGame> Create(int id, int delay, int state);
    // The in-game menu calls this when it opens (1) and closes (0); the
    // dialog needs nothing of it.
    virtual int Pause(int flag);
    // Ends the dialog, leaves the widget manager and runs the follow-up its
    // state names. A second call does nothing.
    virtual int Remove();

private:
    int removed_ = 0;
    void ShowButtons(bool show);
};
using TDialogGamePtr = std::shared_ptr<TDialogGame>;
