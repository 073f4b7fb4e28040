/*
 * Turns clicks and key presses into injected input spread over frames. Click and Key only append
 * steps to a queue; each BeforeFrame call then injects at most one, in order. A step tied to a
 * widget looks up its position when it runs.
 */
#include "playthrough/pointer.h"

#include "framework/widgets/widget.h"
#include "platform/event_inject.h"

namespace {
constexpr int kStillFrames = 5;  // a widget is clicked once it has not moved for this many frames
}  // namespace

void TPointer::Click(int x, int y, int button) {
    queue_.push_back({0, x, y, 0, {}, false});
    queue_.push_back({1, x, y, button, {}, false});
    queue_.push_back({2, x, y, button, {}, false});
}

bool TPointer::Click(const std::shared_ptr<TWidget>& w) {
    if (!w || !w->Visible || !w->Enable || w->_width <= 0 || w->_height <= 0) return false;
    // The wait step goes first, holding back move, press and release until the widget rests.
    queue_.push_back({4, 0, 0, 0, w, true});
    for (int kind = 0; kind < 3; ++kind) queue_.push_back({kind, 0, 0, 1, w, true});
    return true;
}

void TPointer::Key(int code) { queue_.push_back({3, code, 0, 0, {}, false}); }

void TPointer::BeforeFrame() {
    if (queue_.empty()) {
        ++quiet_;
        return;
    }
    TStep s = queue_.front();
    if (s.follows) {
        const auto w = s.widget.lock();
        if (!w || !w->Visible) {
            // The widget went: the rest of its click with it.
            while (!queue_.empty() && queue_.front().follows) queue_.pop_front();
            return;
        }
        if (s.kind == 4) {
            // Coming to rest at a new spot counts 0, then 1 to 5 on later calls; the move follows
            // on the seventh.
            stillFrames_ = w->_x == lastX_ && w->_y == lastY_ ? stillFrames_ + 1 : 0;
            lastX_ = w->_x;
            lastY_ = w->_y;
            if (stillFrames_ >= kStillFrames) {
                stillFrames_ = 0;
                queue_.pop_front();
            }
            return;
        }
        // Centre, recomputed per step: x 100 and width 41 give 120.
        s.a = static_cast<int>(w->_x) + w->_width / 2;
        s.b = static_cast<int>(w->_y) + w->_height / 2;
    }
    queue_.pop_front();
    switch (s.kind) {
        case 0: InjectMouseMove(s.a, s.b); break;
        case 1: InjectMouseButton(s.c, true, s.a, s.b); break;
        case 2: InjectMouseButton(s.c, false, s.a, s.b); break;
        default: InjectKeyPress(s.a); break;
    }
    // Waiting or dropped steps don't reset this count.
    quiet_ = 0;
}
