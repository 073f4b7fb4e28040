// The scenery behind the puzzle (the tiled sky, the clouds drifting across
// it and the background picture) kept composed in one opaque canvas: each
// frame copies the canvas to the screen and redraws only where a cloud moved
// by a whole pixel or changed. On renderers that place pictures between
// pixels the scenery is drawn directly every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics.h"

struct TScreenBox {
    int x = 0, y = 0, w = 0, h = 0;
};

class TComposedScenery {
public:
    // drawAll draws the whole scenery in order (still and moving parts);
    // drawMovers draws only the moving parts, as drawAll draws them. stillKey
    // changes whenever a still part changes (another picture, another place).
    void Draw(const std::function<void()>& drawAll, const std::function<void()>& drawMovers, uint64_t stillKey);
    // As above, with everything drawn moved by (shiftX, shiftY) whole pixels
    // (left out of stillKey): a change of shift moves the canvas along.
    void Draw(const std::function<void()>& drawAll, const std::function<void()>& drawMovers, uint64_t stillKey,
              int shiftX, int shiftY);
    // Forgets the canvas: the next Draw composes everything anew.
    void Reset();
    // The screen boxes redrawn by the last Draw (for tests and benchmarks);
    // one box covering the screen when everything was.
    const std::vector<TScreenBox>& LastRedrawn() const { return redrawn_; }
    // False when the last Draw drew directly (no canvas).
    bool LastComposed() const { return composed_; }

private:
    bool Scroll(int dx, int dy);

    TImagePtr canvas_, spare_;
    int shiftX_ = 0, shiftY_ = 0;
    uint64_t generation_ = 0;
    uint64_t stillKey_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<TDrawnImage> movers_;
    std::vector<TScreenBox> redrawn_;
    bool composed_ = false;
};

// The puzzle screen's scenery: the sky tiled from the corner, the clouds of
// the back layer and the background picture, with `over` drawn over the
// background in the same canvas: the level's back pictures and the frame's
// back layer, which lie under everything else. What it draws is compared frame by frame like the clouds
// and redrawn only where it changed (a drawing the record cannot follow, a
// textured polygon say, has everything drawn directly that frame).
void DrawPuzzleScenery(const TImagePtr& sky, const TImagePtr& back, const std::function<void()>& over);
void ResetPuzzleScenery();
// Off: every composed scenery is drawn directly, frame after frame, as it
// was before there were canvases (tests and benchmarks compare). On at start.
void SetComposedScenery(bool on);
TComposedScenery& PuzzleScenery();
