// Saving and restoring the drawing state around a piece of drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/stack.h"
#include "platform/graphics.h"

class TGraphicsState {
public:
    int Blend = 0;
    float Rotation = 0, ScaleX = 1, ScaleY = 1, alpha = 1;
    int r = 0, g = 0, b = 0;
    int vpx = 0, vpy = 0, vpw = 0, vph = 0;  // viewport
    float OrX = 0, OrY = 0;                   // origin
    float SuperOrX = 0, SuperOrY = 0;         // always 0
    TImageFontPtr font;
};
using TGraphicsStatePtr = std::shared_ptr<TGraphicsState>;

extern LIFO<TGraphicsState> gGraphicsStateStack;
// No state saved. Part of ResetFrameworkGlobals().
void ResetGraphicsStateGlobals();

// Records blend, rotation, scale, alpha, colour, viewport, origin and image
// font. Match every push with one pop in the same drawing routine. The
// drawing handle is not part of the saved state.
void PushGraphicsState();
// Restores the last saved state; nothing when none is saved.
void PopGraphicsState();

// The shapes in collision layer `layer` (1..31) under the point (x, y) of
// the screen, whatever origin, scale and handle the last drawing left; the
// drawing state is as it was afterwards.
std::vector<TCollisionId> PickInScreenSpace(float x, float y, int layer);
