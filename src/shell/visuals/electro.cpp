/*
 * Builds electric arcs as chains of vertices, shakes them and strokes them as glowing lines. Each
 * vertex keeps its resting place apart from its jitter offset, so Position and Move can shift an
 * arc while Jitter changes only the offsets; StrokeArc adds the two. Create registers arcs in
 * gElectroList, which UpdateElectro and DrawElectro walk, skipping hidden ones. The draw variants
 * differ in their strokes and in how they treat the blend mode.
 */
#include "shell/shell_hooks.h"
#include "shell/visuals/electro.h"

#include "framework/core/color.h"
#include "framework/core/graphics_state.h"
#include "framework/core/helpers.h"
#include "platform/graphics.h"
#include "shell/visuals/flash.h"
#include "shell/visuals/line_steps.h"

TList<TElectro> gElectroList;

namespace {

using line_steps::Direction;
using line_steps::PointAlong;

// One pass over a segment. The width is final: callers have already applied the arc's own
// multiplier where they want it.
struct TStroke {
    int r, g, b;
    float alpha, width;
};

// Each segment stroked three times, narrow and bright first; the line width
// is back at 1 afterwards.
void StrokeArc(const TElectro& arc, const TStroke (&strokes)[3]) {
    SetScale(1, 1);
    for (auto it = arc.Vertices.begin(); it != arc.Vertices.end(); ++it) {
        auto next = it.link()->NextLink();
        // The last vertex has no partner, so an arc with fewer than two vertices draws nothing.
        if (!next) break;
        const TElectroVector& a = **it;
        const TElectroVector& b = *next->Value();
        for (const TStroke& s : strokes) {
            SetColor(s.r, s.g, s.b);
            SetAlpha(s.alpha);
            SetLineWidth(s.width);
            DrawLine(static_cast<float>(a.x + a._x), static_cast<float>(a.y + a._y), static_cast<float>(b.x + b._x),
                     static_cast<float>(b.y + b._y));
        }
    }
    // The line width is not part of the saved drawing state.
    SetLineWidth(1);
}

}  // namespace

std::shared_ptr<TElectroVector> TElectroVector::Create(int x, int y, int isStatic) {
    auto v = std::make_shared<TElectroVector>();
    v->x = x;
    v->y = y;
    v->Static = isStatic;
    return v;
}

int TElectro::hide() {
    hided = 1;
    return 0;
}

int TElectro::unhide() {
    hided = 0;
    return 0;
}

int TElectro::Position(int x1, int y1, int x2, int y2) {
    int n = static_cast<int>(Vertices.Count());
    if (n == 0) return 0;  // emptied by Clear while its owner still holds it
    int a = Direction(x1, y1, x2, y2);
    // Dividing by vertices, not segments, shortens the arc: 10 segments make 12 vertices, so a 240
    // px line gets a step of 20 and the last vertex rests at 220. A line shorter than n pixels
    // gets step 0 and collapses onto its start.
    int step = static_cast<int>(Distance(x1, y1, x2, y2) / n);
    int k = 0;
    for (const TElectroVectorPtr& v : Vertices) PointAlong(x1, y1, a, step, k++, v->x, v->y);
    return 0;
}

int TElectro::Move(int dx, int dy) {
    for (const TElectroVectorPtr& v : Vertices) {
        v->x += dx;
        v->y += dy;
    }
    return 0;
}

int TElectro::Jitter(float sparkShiftX) {
    // Fractions are dropped, so a radius below 1 stops the shaking.
    int r = static_cast<int>(radius);
    for (const TElectroVectorPtr& v : Vertices) {
        if (v->Static) continue;
        // A vertex keeps its old offset in two updates out of three, which makes the arc twitch
        // instead of blur.
        if (Rand(1, 3) == 1) {
            v->_x = Rand(-r, r);
            v->_y = Rand(-r, r);
        }
        // The odds are per free vertex: with 10 of them an arc sparks about once in 10 updates.
        // Static ends never spark.
        if (Rand(1, 100) == 1)
            TFlash::CreateFlash(static_cast<int>(v->x + v->_x + sparkShiftX), v->y + v->_y, 1.5f, 0.2f, gColorWhite,
                                3, 0);
    }
    return 0;
}

int TElectro::Update() { return Jitter(0); }

// A scroll of 150 puts the sparks 150 px to the left of the vertices' own coordinates; the
// vertices themselves are not shifted.
int TElectro::PortalUpdate() { return Jitter(-gShellHooks.VillageScroll()); }

int TElectro::Draw() {
    if (ray) return Draw2();
    const TStroke strokes[3] = {
        {255, 255, 255, 0.9f, 1 * width}, {200, 200, 255, 0.1f, 4 * width}, {200, 200, 255, 0.2f, 6 * width}};
    StrokeArc(*this, strokes);
    return 0;
}

int TElectro::Draw2() {
    const TStroke strokes[3] = {
        {220, 220, 250, 0.6f, 1 * width}, {140, 140, 255, 0.1f, 3 * width}, {140, 140, 255, 0.2f, 4 * width}};
    StrokeArc(*this, strokes);
    return 0;
}

int TElectro::EvilDraw() {
    // Unlike Draw, this sets the additive blend itself and leaves it set, so the caller must save
    // and restore the drawing state.
    SetBlend(LIGHTBLEND);
    const TStroke strokes[3] = {
        {237, 22, 22, 0.9f, 1 * width}, {245, 135, 135, 0.1f, 2 * width}, {245, 135, 135, 0.2f, 4 * width}};
    StrokeArc(*this, strokes);
    return 0;
}

int TElectro::PortalDraw() {
    // These widths are fixed, so the arc's `width` has no effect here, and the blend is whatever
    // the caller has set.
    const TStroke strokes[3] = {{120, 120, 255, 0.4f, 2}, {120, 120, 255, 0.2f, 2}, {120, 120, 255, 0.2f, 4}};
    StrokeArc(*this, strokes);
    return 0;
}

TElectroPtr TElectro::Create(int x1, int y1, int x2, int y2, int segments) {
    auto arc = std::make_shared<TElectro>();
    int a = Direction(x1, y1, x2, y2);
    // Fewer than one segment would divide by zero: such an arc is just its two ends.
    int step = segments > 0 ? static_cast<int>(Distance(x1, y1, x2, y2) / segments) : 0;
    int n = segments > 0 ? segments : 0;
    for (int i = 1; i <= n + 1; ++i) {
        int x, y;
        PointAlong(x1, y1, a, step, i - 1, x, y);
        arc->Vertices.AddLast(TElectroVector::Create(x, y, i == 1));
    }
    // The exact end is added separately to make up for the truncated step: 100 px in 3 segments
    // gives vertices at 0, 33, 66 and 99, then this one at 100.
    arc->Vertices.AddLast(TElectroVector::Create(x2, y2, 1));
    // The list holds the arc too, so an owner dropping its pointer does not end it.
    gElectroList.AddLast(arc);
    return arc;
}

int TElectro::UpdateElectro() {
    for (const TElectroPtr& arc : gElectroList)
        if (!arc->hided) arc->Update();
    return 0;
}

int TElectro::DrawElectro() {
    PushGraphicsState();
    SetBlend(LIGHTBLEND);
    for (const TElectroPtr& arc : gElectroList)
        if (!arc->hided) arc->Draw();
    PopGraphicsState();
    return 0;
}

int TElectro::Clear() {
    // An arc still held by its owner is left harmlessly empty: Position returns early and
    // StrokeArc finds no segment.
    for (const TElectroPtr& arc : gElectroList) arc->Vertices.Clear();
    gElectroList.Clear();
    return 0;
}
