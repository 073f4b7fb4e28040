/*
 * Turns a group's linked constraints into one quad per segment, each ending at the angle the next
 * one starts at, so neighbours that share a particle meet edge to edge. RopeSegments only
 * computes, reading the particles' current positions on each call; DrawRope calls it every time
 * and keeps nothing between draws.
 */
#include "puzzle/blocks/rope.h"

#include <cmath>

#include "framework/core/geometry.h"
#include "framework/core/graphics_state.h"
#include "framework/effects/textured_poly.h"

namespace {

float SegmentAngle(const TPhysEngine_Constraint& c) {
    return std::atan2(c.p2->y - c.p1->y, c.p2->x - c.p1->x) / kDegToRad;
}

// The mean of two angles the short way round; the plain mean when they lie
// within 180 degrees of each other.
float JointAngle(float a, float b) {
    float d = b - a;
    // From 170 to -170, d is -340 and becomes 20, giving 180; the plain mean would be 0 and turn
    // the cut backwards.
    if (d > 180) d -= 360;
    else if (d < -180) d += 360;
    return a + d / 2;
}

}  // namespace

std::vector<TRopeSegment> RopeSegments(const TPhysEngine_Group& group) {
    std::vector<const TPhysEngine_Constraint*> chain;
    for (const TPhysEngine_Constraint* c = group.frstc.get(); c; c = c->nxt.get())
        if (c->p1 && c->p2) chain.push_back(c);
    std::vector<TRopeSegment> out;
    out.reserve(chain.size());
    const float w = kRopeHalfWidth;
    float start = chain.empty() ? 0 : SegmentAngle(*chain[0]);
    for (size_t i = 0; i < chain.size(); ++i) {
        const TPhysEngine_Particle& p1 = *chain[i]->p1;
        const TPhysEngine_Particle& p2 = *chain[i]->p2;
        const float own = SegmentAngle(*chain[i]);
        const float end = i + 1 < chain.size() ? JointAngle(own, SegmentAngle(*chain[i + 1])) : own;
        const float ss = std::sin(start * kDegToRad), cs = std::cos(start * kDegToRad);
        const float se = std::sin(end * kDegToRad), ce = std::cos(end * kDegToRad);
        TRopeSegment s;
        // The offset is at right angles to the cut: at angle 0, A lies 4 above the particle and C
        // 4 below.
        s.ax = p1.x + w * ss;
        s.ay = p1.y - w * cs;
        s.bx = p2.x + w * se;
        s.by = p2.y - w * ce;
        s.cx = p1.x - w * ss;
        s.cy = p1.y + w * cs;
        s.dx = p2.x - w * se;
        s.dy = p2.y + w * ce;
        s.start = start;
        s.end = end;
        out.push_back(s);
        start = end;
    }
    return out;
}

int DrawRope(const TPhysGroupPtr& group, const TImagePtr& texture, const TImagePtr& tip) {
    if (!group) return 0;
    const std::vector<TRopeSegment> segments = RopeSegments(*group);
    SetBlend(ALPHABLEND);
    SetScale(1, 1);
    SetRotation(0);
    SetAlpha(1);
    SetColor(255, 255, 255);
    std::vector<float> quad(16);
    for (const TRopeSegment& s : segments) {
        // Each corner is x, y, u, v, going round the outline as B, A, C, D; u runs from the first
        // particle to the second.
        const float v[16] = {s.bx, s.by, 1, 0, s.ax, s.ay, 0, 0, s.cx, s.cy, 0, 1, s.dx, s.dy, 1, 1};
        quad.assign(v, v + 16);
        DrawTexturedPoly(texture, quad, 0);
    }
    if (tip && !segments.empty()) {
        PushGraphicsState();
        SetRotation(segments.back().end);
        SetBlend(ALPHABLEND);
        DrawImage(tip, segments.back().cx, segments.back().cy, 0);
        PopGraphicsState();
    }
    return 0;
}
