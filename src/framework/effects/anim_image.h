// Frame animations: the frames of an animation-strip resource played at a
// fixed number of milliseconds per frame of the game clock, looping or once.
// The strip is shared with its resource; an animation holds only its
// playing state. A horizontally mirrored strip is built on first use and
// then shared by every animation of that resource.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics.h"

class TAnimImage;
using TAnimImagePtr = std::shared_ptr<TAnimImage>;

class TAnimImage {
public:
    int Frame = 0;       // current frame, 0-based
    int Frames = 0;      // frames of the strip
    int UpdTime = 0;     // gTime of the last step
    int AnimSpeed = 0;   // ms per frame; 0 or less never steps
    int FrameWidth = 0, FrameHeight = 0;
    TImagePtr Image;     // the strip, normal or mirrored
    int OneShoot = 0;    // play once, then pause
    int Paused = 0;
    int Mirrored = 0;    // Image is the mirrored strip
    std::string ResName;

    // An animation of the loaded strip `id` at `speed` ms per frame (-1: the
    // strip's own speed), at frame 0 from now. When the strip is not loaded
    // the animation has no image and 0 frames and draws nothing.
    static TAnimImagePtr Load2(const std::string& id, int speed);
    // 1 once the last frame is reached.
    int CheckComplete() const;
    // Steps, then draws the current frame with the image's handle under the
    // current drawing state. A one-shot animation driven only by Draw stays
    // on its last frame.
    void Draw(float x, float y);
    // Steps without drawing. A one-shot animation driven by Update ends
    // resting on its first frame.
    void Update();

private:
    // At most one frame per call, strictly after AnimSpeed ms, no catching up.
    void Step(bool rewindAtEnd);
};

void DrawAnim(const TAnimImagePtr& anim, float x, float y);
// Switches between the strip and its mirrored copy. Returns the animation
// when it had to build the mirrored copy, else null.
TAnimImagePtr ToggleAnimMirror(const TAnimImagePtr& anim);
