// The village's control column at the right edge: BUILD, TROPHY, MENU and
// PLAY, the score and coin counters, and the two scroll arrows at the screen
// edges. It slides in when the village is free to play and out during story
// dialogs, scenes and the way into the puzzle. Each showing of the village
// makes one (gVillage->Panel) and each hiding drops it.
//
// TTrophyDialog: the trophy-room frame the village makes hidden with each
// showing; it is only ever hidden again.
#pragma once

#include <memory>

#include "framework/widgets/button_widget.h"
#include "framework/widgets/dialog_static.h"
#include "framework/widgets/widget.h"
#include "platform/graphics.h"

class TCount;
class TWidgetUpdater;

class TPanel : public TWidget {
public:
    int Button_PLAY_ID = 1, Button_MENU_ID = 2, Button_TROPHY_ID = 3, Button_BUILD_ID = 4,
        Button_SCROLL_LEFT_ID = 5, Button_SCROLL_RIGHT_ID = 6;
    TButtonWidgetPtr Button_PLAY, Button_MENU, Button_TROPHY, Button_BUILD, Button_SCROLL_LEFT, Button_SCROLL_RIGHT;
    TImagePtr Panel;
    std::shared_ptr<TCount> Points, Money;
    std::shared_ptr<TWidgetUpdater> Updater, ScrollLeftUpdater, ScrollRightUpdater;
    int PressedID = 0;

    // Panel positions: off screen and shown.
    static constexpr int HIDDEN_X = 908, SHOWN_X = 692;

    int Update(float dt) override;
    int Draw() override;
    int Resize(int x, int y, int w, int h) override;
    int DePress(int id) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    int SetHided(int hidden) override;

    virtual int StartShowScroll();
    virtual int StartHidingScroll();
    virtual int StartShow();
    virtual int StartHiding();

    // Sets the locks of BUILD and TROPHY.
    int Lock(int build, int trophy);
    // Both counters show these values at once.
    int JumpCounters(int money, int points);

private:
    void PlaceButtons();
    void Play();
    static bool CanBuySomething();
};
using TPanelPtr = std::shared_ptr<TPanel>;

class TTrophyDialog : public TDialogStatic {
public:
    int Back_ID = 1;
    TButtonWidgetPtr Back;  // hides the frame; listed with it, placed on it
    static constexpr int BACK_X = 251, BACK_Y = 522;  // Back's place inside the frame

    // Never modal: hidden, it must not hold the village below it.
    TTrophyDialog() { Modal = 0; }
    // Takes the room picture, centred on the screen, and lists Back.
    int AddedToManager() override;
    // Takes Back out of the widget manager with it.
    int RemovedFromManager() override;
    // Back travels with the frame (dragging included).
    int Resize(int x, int y, int w, int h) override;
    // Hides or shows Back with the frame.
    int SetHided(int hidden) override;
    int DePress(int id) override;
};

// The quit box's question (main text table entries): plain, and when going
// to the main menu undoes buildings bought since the stage's save.
constexpr int QUIT_QUESTION_TEXT = 69;
constexpr int QUIT_UNDO_QUESTION_TEXT = 56;
