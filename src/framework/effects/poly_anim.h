// Animated polygons: textured polygons whose vertices sway on small ellipses
// around their rest positions (scenery in the levels, villages and the main
// menu). Every animated polygon lives in one global list, drawn by layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/geometry.h"
#include "platform/graphics.h"
#include "platform/list.h"

class TPoint;
using TPointPtr = std::shared_ptr<TPoint>;

// One vertex of an animated polygon.
class TPoint {
public:
    float ox = 0, oy = 0;  // rest position, relative to the polygon
    float x = 0, y = 0;    // current position
    float u = 0, v = 0;    // texture coordinates
    TVector velocity;      // current sway offset
    TVector scale;         // sway amplitude in x and y
    float anim_speed = 0;  // degrees per dt
    float angle = 0;       // sway phase in degrees

    static TPointPtr Create();
    // x, y := rest position + velocity.
    void Update(float dt);
};

class TPolyAnim;
using TPolyAnimPtr = std::shared_ptr<TPolyAnim>;

class TPolyAnim {
public:
    TList<TPoint> Points;     // vertices in file order
    std::vector<float> xyuv;  // vertex array, rebuilt by every Update
    std::vector<float> xy;    // current outline (x, y pairs), for the debug drawing
    float x = 0, y = 0;       // polygon position
    int layer = 0;
    TImagePtr Image;

    // Reads a polygon-animation file (a loose file or an archive member) and
    // appends its polygons to gPolyAnimList; a missing file adds nothing.
    static void Load(const std::string& path);
    // A new polygon without points, appended to gPolyAnimList.
    static TPolyAnimPtr Create();
    // Update(dt) on every polygon.
    static void UpdateAnim(float dt);
    // Draws every polygon of that layer, in list order.
    static void DrawAnim(int layer);
    static void DebugDrawAnim();
    // Empties every polygon and the list. Screens call it before loading
    // their own files.
    static void ClearPoly();

    TPointPtr AddPoint(const TPointPtr& point);
    // Moves each point one step along its ellipse and rebuilds xyuv and xy.
    void Update(float dt);
    void Draw();
    // The current outline, filled in translucent blue.
    void DebugDraw();
};

// Null until the first polygon is created.
extern std::shared_ptr<TList<TPolyAnim>> gPolyAnimList;

// No polygon animation running. Part of ResetFrameworkGlobals().
void ResetPolyAnimGlobals();
