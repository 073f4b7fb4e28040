// The picture that ends the game. It fades in from black after the
// village's finale; a click, once it is fully in, fades it to black, and
// then the final score goes to the high scores, the progress is erased
// (the record that the game was completed stays) and saved, and the
// credits roll.
#pragma once

#include "framework/widgets/widget.h"
#include "platform/graphics.h"

class TGameComplete : public TWidget {
public:
    TImagePtr Image;  // null when the picture could not be read: black
    int hiding = 0;   // 1 once the fade to black has begun

    int Update(float dt) override;
    int Draw() override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    virtual int StartShow();
    virtual int StartHiding();

private:
    bool done_ = false;
};

// The picture's file.
extern const char* const kGameCompletePicture;

// Opens the picture over the whole screen and starts its fade-in. Returns 0.
int ShowGameComplete();
