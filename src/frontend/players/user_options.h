// The profile manager: the list of players with the current one selected,
// arrows to move the selection, NEW (at most five players), DELETE (after a
// yes), OK (plays as the selected player) and CANCEL. Every message box it
// opens brings a fresh manager back when it closes, so the list is always
// read anew.
#pragma once

#include <memory>
#include <string>

#include "framework/widgets/button_widget.h"
#include "shell/dialogs/sliding_dialog.h"
#include "framework/widgets/list_box.h"
#include "shell/dialogs/message_box.h"

// The most players the game keeps.
constexpr int kMaxProfiles = 5;

class TUserOptions : public TSlidingDialog {
public:
    static constexpr int Button_OK_ID = 1, Button_CANCEL_ID = 2, Button_NEW_ID = 3, Button_DELETE_ID = 4,
                         Button_ARROW_UP_ID = 5, Button_ARROW_DOWN_ID = 6;
    TButtonWidgetPtr BUTTON_OK, BUTTON_CANCEL, Button_NEW, Button_DELETE, Button_ARROW_UP, Button_ARROW_DOWN;
    TListboxPtr User_ListBox;  // Selected is also the 1-based place in gProfileList
    TMessageBoxPtr DeleteMessageBox;

    TUserOptions() : TSlidingDialog(0) {}

    int Update(float dt) override;
    int Resize(int x, int y, int width, int height) override;
    int SetPosition(int x, int y) override;
    int DePress(int id) override;
    // The answer of the two-button name box: a new player, or a refusal.
    int InputFinished(int id, const std::string& text) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    // Deletes the selected player and the save file; nothing with no players.
    virtual int DeleteUser();
    // The delete question, naming the selected player.
    std::string DeleteQuestion() const;
    // Plays as the selected player; with no players the current one stays.
    virtual int OK();
    virtual int CANCEL();
    virtual int RefreshList();
    int StartHiding() override;

private:
    void AfterSlideOut();
    bool acted_ = false;
};
using TUserOptionsPtr = std::shared_ptr<TUserOptions>;

// Opens a manager that slides in from above.
TUserOptionsPtr ShowUserOptions();
