// The playthrough's hand on the mouse and keyboard: clicks and key presses
// spread over frames and fed through the real input path, as a person makes
// them (the pointer moves to the place, the button goes down a frame later
// and up a frame after that).
#pragma once

#include <deque>
#include <memory>

class TWidget;

class TPointer {
public:
    // The pointer moved to (x, y) and the left (1) or right (2) button clicked there.
    void Click(int x, int y, int button = 1);
    // The middle of a widget clicked once it has stood still for a few
    // frames (dialogs slide in); false (and nothing queued) for a widget that
    // is missing, hidden or disabled.
    bool Click(const std::shared_ptr<TWidget>& w);
    // A key pressed and released, by its virtual-key code.
    void Key(int code);
    // Feeds this frame's share of what is queued; call once before each frame.
    void BeforeFrame();
    // Whether something queued has not been fed yet, or the last of it was
    // fed less than `settle` frames ago (the screen has not answered yet).
    bool Busy() const { return !queue_.empty() || quiet_ < settle; }
    int settle = 12;

private:
    struct TStep {
        int kind;  // 0 move, 1 down, 2 up, 3 key, 4 wait for the widget to stand still
        int a, b, c;
        std::weak_ptr<TWidget> widget;  // with follows: a and b are its middle at the step
        bool follows = false;
    };
    std::deque<TStep> queue_;
    int quiet_ = 1000;  // frames since the last step was fed
    int stillFrames_ = 0;
    float lastX_ = -1, lastY_ = -1;
};
