// The name box: a new player types a name of up to 8 letters and digits on
// the keyboard, centred in a small framed panel with a blinking caret after
// it, and confirms it with OK or Enter. The name becomes the file name of the
// player's save, so nothing but ASCII letters and digits ever gets in.
#pragma once

#include <memory>
#include <string>

#include "framework/text/bmfont.h"
#include "framework/widgets/button_widget.h"
#include "shell/dialogs/sliding_dialog.h"
#include "frontend/persistence/profile.h"
#include "frontend/players/blink_line.h"

// The longest name the box takes: the longest player name.
constexpr int kMaxNameLength = static_cast<int>(kMaxProfileName);

// The character a key typed into a name gives, 0 for none: the letters A to
// Z (upper case with Shift) and the digits on the main keys or the keypad
// (nothing with Shift).
char NameCharacter(int key, bool shift);

// What both name boxes share: the typing, the caret, the slide, the drawing.
class TNameEntryBox : public TSlidingDialog {
public:
    std::string Name;
    TBlinkLinePtr Line;
    static constexpr int Button_OK_ID = 1;
    TButtonWidgetPtr Button_OK;
    TBMFontPtr Font;
    int UpdTime = 0, PauseTime = 100;  // kept with the box; the box does not use them
    std::string add;                   // the character being taken

    TNameEntryBox() : TSlidingDialog(0) {}

    int Update(float dt) override;
    int Draw() override;
    int Resize(int x, int y, int width, int height) override;
    int SetPosition(int x, int y) override;
    int DePress(int id) override;
    int AddedToManager() override;

protected:
    // Enter (and Escape) once the box has come to rest.
    virtual void RestingKeys(int enter, int escape) = 0;
    // Runs once when the slide-out after a press has ended.
    virtual void SlidOutAfterPress() = 0;
    virtual bool TakesEmptyName() const { return false; }
    virtual void PlaceButtons(int x, int y);

private:
    bool finished_ = false;
    // Shown, and the slide-in has come to rest.
    bool Resting() const;
};

// The box the game opens: one OK button; it cannot be cancelled.
class TInputBox2 : public TNameEntryBox {
public:
    // 0: closing hands the main menu its input back; otherwise the profile
    // manager opens.
    int options = 0;

    int RemovedFromManager() override;
    // Creates the profile named Name and greets the player, or refuses a name
    // that is taken.
    virtual int OK();

protected:
    void RestingKeys(int enter, int escape) override;
    void SlidOutAfterPress() override;
};
using TInputBox2Ptr = std::shared_ptr<TInputBox2>;

// An older form with OK and CANCEL that reports the name to a listener;
// no screen opens it.
class TInputBox : public TNameEntryBox {
public:
    std::weak_ptr<TWidget> Listener;
    static constexpr int Button_CANCEL_ID = 2;
    TButtonWidgetPtr BUTTON_CANCEL;

    int AddedToManager() override;
    int RemovedFromManager() override;

protected:
    void RestingKeys(int enter, int escape) override;
    void SlidOutAfterPress() override;
    bool TakesEmptyName() const override { return true; }
    void PlaceButtons(int x, int y) override;
};
using TInputBoxPtr = std::shared_ptr<TInputBox>;

// Opens a name box that slides in from above; `options` as in TInputBox2.
TInputBox2Ptr ShowInputBox2(int options);
// Opens the two-button box reporting to `listener`.
TInputBoxPtr ShowInputBox(const TWidgetPtr& listener);
