// What of the village is on view, for its drawing: pictures that would land
// wholly outside the clip rectangle are skipped, and the screen leaves out
// what its opaque scenery paints over.
#pragma once

#include "platform/graphics.h"

// The village screen draws through one view (TVillageMode::View). A view
// made without short cuts draws every picture and every pass whole: tests
// and the frame benchmark set one on the screen to hold the game's picture
// against.
class TVillageDrawView {
public:
    explicit TVillageDrawView(bool shortCuts = true) : shortCuts_(shortCuts) {}
    bool ShortCuts() const { return shortCuts_; }
    // Whether frame 0 of img drawn at (x, y) under the current origin, scale
    // and handle could touch the clip rectangle (rotation ignored: callers
    // pass only unrotated drawings). Always true without short cuts.
    bool ImageOnView(const TImagePtr& img, float x, float y) const;
    // The same for a picture of size w x h whose handle is (hx, hy), drawn
    // at scale (sx, sy), with `margin` more pixels around it.
    bool BoxOnView(float x, float y, float w, float h, float hx, float hy, float sx, float sy,
                   float margin = 0) const;

private:
    bool shortCuts_;
};
