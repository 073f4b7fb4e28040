// The credits: the team's names scroll up over one of two backgrounds that
// take turns every 20 seconds, with a blinking hint below. A key or a click
// fades them out to the main menu.
#pragma once

#include <memory>

#include "framework/widgets/widget.h"
#include "platform/graphics.h"

class TCredits : public TWidget {
public:
    TImagePtr Backs[2];
    TImagePtr Back;  // the background shown
    TImagePtr Text;  // the scrolling text, as a picture
    float y = 500;   // top of the text
    float dy = -0.4f;
    int PressedID = 0;
    int hiding = 0;  // 1 once the closing fade has started
    float alpha = 0;  // the hint's strength
    float alpha_speed = 0.02f;
    int alpha_state = 0;  // 0 rising, 1 falling
    int ChangeTime = 0;   // gTime of the last change of background

    int Update(float dt) override;
    int Draw() override;
    // Any button that reports here closes the credits.
    int DePress(int id) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    // Takes the credits off the screen, once.
    virtual int Close();
    virtual int StartShow();
    // Asks the director for the main menu behind a fade to black.
    virtual int StartHiding();

private:
    bool closed_ = false;
};

// Opens the credits over the whole screen. Returns 0.
int ShowCredits();
