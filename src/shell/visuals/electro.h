// Jittering electric arcs: the claw's sparks, box arcs, the ray and the
// village portal. Arcs keep their own list, which the effects protocol
// updates and clears.
#pragma once

#include <memory>

#include "platform/list.h"

// One vertex of an arc: a resting position and its current jitter offset.
class TElectroVector {
public:
    virtual ~TElectroVector() = default;
    int Static = 0;  // 1: never jitters (the two ends)
    int x = 0, y = 0;
    int _x = 0, _y = 0;
    static std::shared_ptr<TElectroVector> Create(int x, int y, int isStatic);
};
using TElectroVectorPtr = std::shared_ptr<TElectroVector>;

class TElectro;
using TElectroPtr = std::shared_ptr<TElectro>;

class TElectro {
public:
    virtual ~TElectro() = default;

    TList<TElectroVector> Vertices;  // from the start point to the end point
    float radius = 7.0f;             // jitter amplitude in pixels
    int hided = 0;                   // 1: skipped by UpdateElectro and DrawElectro
    float width = 1.0f;              // multiplier of the stroke widths
    int ray = 0;                     // 1: Draw uses the ray style

    virtual int hide();
    virtual int unhide();
    // Lays the vertices out again along the line, keeping their jitter. The
    // step is the distance over the vertex count, so the last vertex stops
    // about one step short of (x2, y2). Nothing on an arc with no vertices.
    virtual int Position(int x1, int y1, int x2, int y2);
    virtual int Move(int dx, int dy);
    // Jitters the free vertices (1 in 3 each update) and now and then puts a
    // small white flash on one (1 in 100).
    virtual int Update();
    // White core with a bluish halo, or the ray style when `ray` is set.
    virtual int Draw();
    virtual int Draw2();
    // Red, additive.
    virtual int EvilDraw();
    virtual int PortalDraw();
    // Update with the sparks placed against the village's scroll.
    virtual int PortalUpdate();
    virtual int Remove() { return 0; }

    // segments + 2 vertices: segments + 1 evenly spaced from (x1, y1), then
    // (x2, y2); the first and the last are static. Fewer than one segment
    // gives just the two ends.
    static TElectroPtr Create(int x1, int y1, int x2, int y2, int segments);
    static int UpdateElectro();
    static int DrawElectro();
    // Empties every arc's vertices (owners may still hold the arcs), then the list.
    static int Clear();

private:
    int Jitter(float sparkShiftX);
};

extern TList<TElectro> gElectroList;

// No arc left. Part of ResetShellGlobals().
void ResetElectroGlobals();
