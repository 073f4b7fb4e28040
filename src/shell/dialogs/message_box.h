// The game's modal notice or yes/no question: a framed panel that slides down
// from above the screen with a centred text and one or two buttons, answers
// Enter and Escape once it has arrived, slides back up when a button is
// chosen, and only then tells its listener which one it was.
#pragma once

#include <memory>
#include <string>

#include "framework/widgets/button_widget.h"
#include "shell/dialogs/sliding_dialog.h"


// What a message box tells its listener's DePress, times the box's ID.
enum TMessageBoxAnswer { ANSWER_OK = 15000, ANSWER_YES = 15001, ANSWER_NO = 15002 };

class TMessageBox : public TSlidingDialog {
public:
    // Button ids: each button answers with its own id.
    static constexpr int Button_0_ID = ANSWER_OK;   // the single button
    static constexpr int Button_1_ID = ANSWER_YES;  // first of two
    static constexpr int Button_2_ID = ANSWER_NO;   // second of two

    // `options`, what closing does to the listener:
    //   0 nothing;
    //   1 while shown the listener draws no veil of its own; on removal it is
    //     removed from the widget manager and the profile manager opens;
    //   2 as 1 without the profile manager.
    // Callers may change it until the box closes. The box's own id is the
    // panel's ID.
    std::weak_ptr<TWidget> Listener;
    TButtonWidgetPtr Button_1, Button_2;  // Button_2 is null in a one-button box
    std::string Text;
    int ButtonsCount = 1;
    std::string ButtonName1, ButtonName2;  // animation ids of the button faces
    int options = 0;
    int text_y = 95;  // top of the text inside the panel: 95, or 75 for a long text

    TMessageBox() : TSlidingDialog(1) { Fadeable = 1; }

    int Update(float dt) override;
    int Draw() override;
    int Resize(int x, int y, int width, int height) override;
    int AddedToManager() override;
    int RemovedFromManager() override;

private:
    void PlaceButtons();
};
using TMessageBoxPtr = std::shared_ptr<TMessageBox>;

// Opens a box with the given id (its answers are multiplied by it) over the
// screen, reporting to listener: one button with face button1Id, or two with
// button1Id and button2Id ("IMAGE_GUI_BT_OK" for a notice, "IMAGE_GUI_BT_YES"
// and "IMAGE_GUI_BT_NO" for a question).
TMessageBoxPtr ShowMessageBox(int id, const std::shared_ptr<TWidget>& listener, const std::string& text,
                              int buttonCount, const std::string& button1Id, const std::string& button2Id,
                              int options);
// The same for a box of a kind built on the message box, made by the caller.
TMessageBoxPtr OpenMessageBox(const TMessageBoxPtr& box, int id, const std::shared_ptr<TWidget>& listener,
                              const std::string& text, int buttonCount, const std::string& button1Id,
                              const std::string& button2Id, int options);

// Whether `text` lies inside the message box's text area (two lines of the
// popup font, centred in its width); false while that font is missing.
bool FitsMessageBox(const std::string& text);
// A one-button notice: in the game's message box, as ShowMessageBox with
// "IMAGE_GUI_BT_OK", when the text fits it (returning the box); else in the
// system's own box (Notify), which wraps any length, and then at once what
// closing the game's box would do for `options` (returning null).
TMessageBoxPtr ShowNotice(int id, const std::shared_ptr<TWidget>& listener, const std::string& text, int options);
