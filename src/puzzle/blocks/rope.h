// Ropes: physics groups whose constraints form a chain, drawn as one
// continuous textured strip that bends smoothly at the joints.
#pragma once

#include <vector>

#include "platform/graphics.h"
#include "puzzle/physics/phys_engine.h"

// One segment of the strip: the corners A and C beside the segment's first
// particle, B and D beside its second, and the angles (degrees) its two ends
// are cut at.
struct TRopeSegment {
    float ax, ay, bx, by, cx, cy, dx, dy;
    float start, end;
};

// Half the strip's width.
constexpr float kRopeHalfWidth = 4;

// The strip of the group's constraint chain, in chain order. A joint is cut
// at the mean of its two segments' angles, taken the short way round, so a
// chain crossing the +-180 degree line does not fold over.
std::vector<TRopeSegment> RopeSegments(const TPhysEngine_Group& group);

// Draws the chain with frame 0 of texture stretched once over every segment,
// and the tip image (or nothing) at the end, turned to the last angle. The
// drawing state is left at alpha blending, no scale or turn, alpha 1, white.
int DrawRope(const TPhysGroupPtr& group, const TImagePtr& texture, const TImagePtr& tip);
