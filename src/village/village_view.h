// What of the village is on view: the drawing skips pictures that would land
// wholly outside the clip rectangle.
#pragma once

#include "platform/graphics.h"

// True: the village is drawn without its short cuts (every picture, every
// copy through the general path), for tests and the frame benchmark to hold
// the short cuts against. False in the game.
extern bool gVillagePlainDrawing;

// Whether frame `frame` of img drawn at (x, y) under the current origin,
// scale and handle could touch the clip rectangle (rotation ignored: callers
// pass only unrotated drawings). Always true while drawing plainly.
bool ImageOnView(const TImagePtr& img, float x, float y);
// The same for a picture of size w x h whose handle is (hx, hy), drawn at
// scale (sx, sy), with `margin` more pixels around it.
bool BoxOnView(float x, float y, float w, float h, float hx, float hy, float sx, float sy, float margin = 0);
