// Moving static paths: static segments of the puzzle world that carry a
// non-zero `path` id travel together along a network of waypoints, back and
// forth, and turn back when a body gets squeezed against them. The level's
// waypoints come from its "_path.dat" member.
//
// The editor operations (mouse, keys, Draw, Save) serve authoring tools; the
// game never calls them.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/list.h"
#include "platform/stream.h"
#include "puzzle/physics/phys_engine.h"

class TStaticNode;
using TStaticNodePtr = std::shared_ptr<TStaticNode>;

// A waypoint.
class TStaticNode {
public:
    int x = 0, y = 0;
    int selectionX = 0, selectionY = 0;  // pointer offset while the editor drags it
    float speed = 0;   // distance per frame of statics leaving it; also the arrival tolerance
    int turn = 0;      // non-zero: statics arriving here reverse
    float radius = 0;  // editor pick radius (10 from Create)
    int id = 0;        // path id
    int _id = 0;       // number in the file
    // Links within the network; the path object's list owns the nodes.
    std::weak_ptr<TStaticNode> nxt, prev;
    int nxt_id = 0, prev_id = 0;  // as read from the file

    static TStaticNodePtr Create(int x, int y, float speed, int turn, int id);
    // a.nxt = b, b.prev = a; b becomes the editor's selection.
    static int CreateConnection(const TStaticNodePtr& a, const TStaticNodePtr& b);
    int Draw();
};

class TStaticPath {
public:
    TList<TStaticNode> Waypoints;

    static std::shared_ptr<TStaticPath> Create();
    // Empties the list and restarts the node numbering.
    int Clear();
    // The first listed waypoint of path id, where its statics start; null
    // when the path has none.
    TStaticNodePtr FirstWaypoint(int id) const;
    // Picks the waypoint the static heads for next, bouncing at path ends.
    int NextStep(const TPhysStaticPtr& s);
    // Turns the whole group of s back.
    int BlockStatic(const TPhysStaticPtr& s);
    // One frame of travel for s. A static whose path has no waypoint stays
    // where the world put it.
    int MoveStatic(const TPhysStaticPtr& s, float dt);
    // Moves every path static of the puzzle world's engine.
    int Update(float dt);
    // Moves every path static of engine. The first frame that meets statics
    // whose path has no waypoint logs them, once until the next Load.
    int Update(TPhysEngine& engine, float dt);
    // Whether more than kPackMaxStaticsAtOneSpot statics of engine may reach
    // one spot where boxes play (logged), each path's statics counted at
    // every place their path may carry them: from its first waypoint, where
    // their first frame puts their centre, along every leg linked to it.
    // Statics spread over the field, or paths of their own, may gather there.
    bool CrowdedAlongPaths(const TPhysEngine& engine) const;
    // A new waypoint (radius 10) appended to the list.
    TStaticNodePtr CreateNode(int x, int y, float speed, int turn, int id);

    int Input_MOUSEDOWN(int button, int x, int y);
    int Input_MOUSEUP(int button, int x, int y);
    int Input_MOUSEMOVE(int x, int y);
    int Input_KEYDOWN(int key, int x, int y);
    // Writes the waypoints as a path file. 0 when written, -1 (logged) when not.
    int Save(const std::string& path);
    // Reads a path file, replacing the waypoints. 1 when read; 0 (logged,
    // no waypoints) for no stream, a first line other than "path", a file
    // shorter than its count promises or one of more than kPackMaxWaypoints
    // waypoints. Closes the stream.
    int Load(const TStreamPtr& stream);
    int InputNode();
    int Draw();

private:
    void TurnBack(const TPhysStaticPtr& s, int turn);
    // Fills firsts_ from the list.
    void IndexWaypoints();

    // The first waypoint of each path id, kept with the list: a static
    // looks its start up here, not by walking every waypoint each frame.
    std::map<int, TStaticNodePtr> firsts_;
    bool straysLogged_ = false;  // statics without a waypoint were logged
};

extern std::shared_ptr<TStaticPath> gStaticPath;
extern int gStaticNodeCount;
extern TStaticNodePtr gSelectedNode;
extern TStaticNodePtr gHoverNode;
extern int gPathLeftDown, gPathRightDown, gPathLeftReleased, gPathRightReleased;

// Puts the path globals back to their start values.
void ResetStaticPathGlobals();
