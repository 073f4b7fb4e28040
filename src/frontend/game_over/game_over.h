// The game-over sign: it comes down over the lost level with RETRY, which
// plays the stage again, and SKIP, which passes over the level for one of
// the player's three skips. SKIP is locked with no skips left, on the two
// levels that end a village's story (31 and 67) and for a level started
// from level select; the picture beside it tells how many skips are left.
#pragma once

#include <memory>

#include "framework/widgets/button_widget.h"
#include "framework/widgets/widget.h"
#include "platform/graphics.h"

class TWidgetUpdater;

class TGameOver : public TWidget {
public:
    enum { Button_RETRY_ID = 1, Button_SKIP_ID = 2 };
    // The layout on the sign's board (its parchment runs from y 74 to 563):
    // the message (scaled 0.7, centred), the buttons under it, and the skips
    // left centred under SKIP, all inside the parchment.
    static constexpr int kTextY = 436;
    static constexpr int kRetryX = 200, kSkipX = 404, kButtonsY = 470;
    static constexpr int kSkipsLeftX = kSkipX + 70, kSkipsLeftY = 538;

    TImagePtr Image;
    TImagePtr Text1;
    TImagePtr Text2;  // the skips left; null while SKIP is locked
    std::shared_ptr<TWidgetUpdater> Updater;
    int PressedID = 0;  // the last button that acted
    TButtonWidgetPtr BUTTON_RETRY, BUTTON_SKIP;

    int Update(float dt) override;
    int Draw() override;
    int SetPosition(int x, int y) override;
    int DePress(int id) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    virtual int StartShow();
    virtual int StartHiding();

    // Whether SKIP is locked for the current player and level.
    static bool SkipLocked();

private:
    bool done_ = false;  // handed over to the game
};

// Stops the critical line's warning and slides the sign down from above the
// screen. Returns 0.
int ShowGameOver();
