#include "puzzle/level/static_path.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "framework/core/geometry.h"
#include "framework/text/log.h"
#include "platform/graphics.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/physics/phys_crowd.h"
#include "puzzle/world/world.h"

std::shared_ptr<TStaticPath> gStaticPath;
int gStaticNodeCount = 0;
TStaticNodePtr gSelectedNode;
TStaticNodePtr gHoverNode;
int gPathLeftDown = 0, gPathRightDown = 0, gPathLeftReleased = 0, gPathRightReleased = 0;

namespace {

constexpr int kRecordSize = 32;

// The pointer lies within the node's pick radius on both axes.
bool UnderPointer(const TStaticNode& n, int x, int y) {
    return std::fabs(static_cast<float>(x - n.x)) < n.radius && std::fabs(static_cast<float>(y - n.y)) < n.radius;
}

// The last waypoint under the pointer, or null.
TStaticNodePtr LastUnderPointer(TList<TStaticNode>& list, int x, int y) {
    TStaticNodePtr found;
    for (auto l = list.FirstLink(); l; l = l->NextLink())
        if (UnderPointer(*l->Value(), x, y)) found = l->Value();
    return found;
}

// Whether the centre of s's group lies on the leg from its waypoint to the
// next, within half a step of it: heading for the next waypoint, the group
// then comes within a step of it.
bool OnItsLeg(const TPhysEngine_Static& s) {
    if (!s.Node || !s.NextNode) return true;
    const double ex = s.NextNode->x - s.Node->x, ey = s.NextNode->y - s.Node->y;
    const double px = s.ox - s.Node->x, py = s.oy - s.Node->y, len2 = ex * ex + ey * ey;
    const double t = len2 > 0 ? std::clamp((px * ex + py * ey) / len2, 0.0, 1.0) : 0.0;
    const double qx = px - ex * t, qy = py - ey * t, within = s.Node->speed / 2.0;
    return qx * qx + qy * qy <= within * within;
}

}  // namespace

TStaticNodePtr TStaticNode::Create(int x, int y, float speed, int turn, int id) {
    auto n = std::make_shared<TStaticNode>();
    n->x = x;
    n->y = y;
    n->speed = speed;
    n->turn = turn;
    n->id = id;
    n->radius = 10;
    n->_id = ++gStaticNodeCount;
    return n;
}

int TStaticNode::CreateConnection(const TStaticNodePtr& a, const TStaticNodePtr& b) {
    if (!a || !b) return 0;
    a->nxt = b;
    b->prev = a;
    gSelectedNode = b;
    return 0;
}

int TStaticNode::Draw() {
    const bool hovered = gHoverNode.get() == this;
    const bool selected = gSelectedNode.get() == this;
    SetBlend(ALPHABLEND);
    const float shadow = hovered ? 2.0f : 1.0f;
    SetColor(40, 40, 40);
    SetAlpha(0.5f);
    DrawOval(x - radius + shadow, y - radius + shadow, 2 * radius, 2 * radius);
    SetAlpha(0.9f);
    if (selected)
        SetColor(0, 0, 200);
    else if (hovered)
        SetColor(250, 0, 0);
    else
        SetColor(200, 0, 0);
    const float offset = hovered ? 1.0f : 0.0f;
    DrawOval(x - radius + offset, y - radius + offset, 2 * radius, 2 * radius);
    SetColor(255, 255, 255);
    SetAlpha(1);
    return 0;
}

std::shared_ptr<TStaticPath> TStaticPath::Create() { return std::make_shared<TStaticPath>(); }

int TStaticPath::Clear() {
    Waypoints.Clear();
    firsts_.clear();
    straysLogged_ = false;
    gStaticNodeCount = 0;
    return 0;
}

void TStaticPath::IndexWaypoints() {
    firsts_.clear();
    for (auto l = Waypoints.FirstLink(); l; l = l->NextLink()) firsts_.emplace(l->Value()->id, l->Value());
}

TStaticNodePtr TStaticPath::FirstWaypoint(int id) const {
    const auto found = firsts_.find(id);
    return found == firsts_.end() ? nullptr : found->second;
}

int TStaticPath::NextStep(const TPhysStaticPtr& s) {
    if (!s || !s->Node) return 0;
    auto pick = [&s] { return (s->turn ? s->Node->prev : s->Node->nxt).lock(); };
    s->NextNode = pick();
    if (!s->NextNode) {
        // End of the path: run back the other way.
        s->turn = s->turn ? 0 : 1;
        s->NextNode = pick();
    }
    return 0;
}

// Sends s back along its path with the given direction flag. Between a path
// end and its neighbour the other side of the node it left is empty, so
// NextStep would keep it going; it then heads back to the node it left.
// A group always heads from its node towards the next, wherever it stands:
// where the leg NextStep picks does not pass under its centre (it stood past
// its node, or that leg turns off at an angle), it would run off its path
// for good, and heads back along the leg it was on instead.
void TStaticPath::TurnBack(const TPhysStaticPtr& s, int turn) {
    const TStaticNodePtr from = s->Node, ahead = s->NextNode;
    s->turn = turn;
    NextStep(s);
    if (ahead && s->NextNode == ahead && s->Node != ahead) {
        s->NextNode = s->Node;
        s->Node = ahead;
    }
    if (ahead && !OnItsLeg(*s)) {
        s->Node = ahead;
        s->NextNode = from;
    }
}

int TStaticPath::BlockStatic(const TPhysStaticPtr& s) {
    if (!s) return 0;
    const int back = s->turn ? 0 : 1;
    if (s->Physics && s->path != 0) {
        for (auto l = s->Physics->Statics.FirstLink(); l; l = l->NextLink()) {
            const TPhysStaticPtr& o = l->Value();
            if (o == s || o->path != s->path) continue;
            o->blocked = 0;
            if (o->Node) TurnBack(o, back);
        }
    }
    if (s->Node) TurnBack(s, back);
    s->blocked = 0;
    return 0;
}

int TStaticPath::MoveStatic(const TPhysStaticPtr& s, float dt) {
    if (!s) return 0;
    if (!s->Node) {
        // First visit: the group's centre lands on the path's first waypoint.
        s->Node = FirstWaypoint(s->path);
        if (!s->Node) return 0;
        s->turn = s->Node->turn;
        NextStep(s);
        s->Position(static_cast<float>(s->Node->x), static_cast<float>(s->Node->y));
        return 0;
    }
    if (s->blocked) BlockStatic(s);
    const TStaticNodePtr next = s->NextNode;
    if (!next) return 0;  // a lone waypoint: nowhere to go
    const TStaticNodePtr& node = s->Node;
    const float a = std::atan2(static_cast<float>(next->y) - static_cast<float>(node->y),
                               static_cast<float>(next->x) - static_cast<float>(node->x));
    const float step = node->speed * dt;
    const float mx = step * std::cos(a), my = step * std::sin(a);
    s->Move(mx, my);
    // The arrival window is one frame's step wide at least, so a slow frame
    // (dt above 1) cannot carry the group over it and on past the waypoint.
    const float window = node->speed * std::max(dt, 1.0f);
    if (std::fabs(next->y - s->oy) < window && std::fabs(next->x - s->ox) < window) {
        s->Node = next;
        if (next->turn) s->turn = s->turn ? 0 : 1;
        // The group lands on the waypoint itself: left a step past it, it
        // would carry that step sideways into the next leg and, at a right
        // angle, never come within the window of the next waypoint.
        s->Move(next->x - (s->ox + mx), next->y - (s->oy + my));
        NextStep(s);
    }
    return 0;
}

int TStaticPath::Update(float dt) {
    if (!gWorld || !gWorld->Physics) return 0;
    return Update(*gWorld->Physics, dt);
}

namespace {

// The centre of each path's statics: the mean of their midpoints.
std::map<int, std::pair<float, float>> PathCentres(const TPhysEngine& engine) {
    std::map<int, std::pair<double, double>> sums;
    std::map<int, int> counts;
    for (auto l = engine.Statics.FirstLink(); l; l = l->NextLink()) {
        const TPhysEngine_Static& s = *l->Value();
        if (s.path == 0) continue;
        auto& sum = sums[s.path];
        sum.first += (s.x1 + s.x2) / 2.0;
        sum.second += (s.y1 + s.y2) / 2.0;
        ++counts[s.path];
    }
    std::map<int, std::pair<float, float>> centres;
    for (const auto& [path, sum] : sums)
        centres[path] = {static_cast<float>(sum.first / counts[path]), static_cast<float>(sum.second / counts[path])};
    return centres;
}

}  // namespace

namespace {

// A network of more legs than this is counted over the hull of its
// waypoints: cheaper, and it holds every leg (a shipped path has 3).
constexpr size_t kCountedLegs = 64;

// Where the statics of a path whose centre stands at `centre` may be
// carried, as shifts from it: every leg between linked waypoints reached
// from the path's first, either way (a squeeze turns a group back on its
// leg), or that first waypoint alone.
TStaticTravel PathTravel(const TStaticNodePtr& first, const std::pair<float, float>& centre) {
    std::vector<const TStaticNode*> reached{first.get()};
    std::set<const TStaticNode*> seen{first.get()};
    std::set<std::pair<const TStaticNode*, const TStaticNode*>> legs;
    for (size_t i = 0; i < reached.size(); ++i)
        for (const auto& link : {reached[i]->nxt, reached[i]->prev}) {
            const TStaticNodePtr m = link.lock();
            if (!m) continue;
            legs.insert(std::minmax(reached[i], static_cast<const TStaticNode*>(m.get())));
            if (seen.insert(m.get()).second) reached.push_back(m.get());
        }
    auto shift = [&centre](const TStaticNode* n) {
        return TStaticTravel::TShift{static_cast<float>(n->x) - centre.first, static_cast<float>(n->y) - centre.second};
    };
    TStaticTravel travel;
    if (legs.size() > kCountedLegs) {
        travel.pieces.emplace_back();
        for (const TStaticNode* n : reached) travel.pieces.back().push_back(shift(n));
    } else {
        for (const auto& [a, b] : legs) travel.pieces.push_back({shift(a), shift(b)});
        if (legs.empty()) travel.pieces.push_back({shift(first.get())});
    }
    return travel;
}

}  // namespace

bool TStaticPath::CrowdedAlongPaths(const TPhysEngine& engine) const {
    std::map<int, TStaticTravel> travels;
    for (const auto& [path, centre] : PathCentres(engine))
        if (const TStaticNodePtr first = FirstWaypoint(path)) travels[path] = PathTravel(first, centre);
    return StaticsCrowded(engine, [&travels](const TPhysEngine_Static& s) -> const TStaticTravel* {
        const auto found = s.path != 0 ? travels.find(s.path) : travels.end();
        return found == travels.end() ? nullptr : &found->second;
    });
}

int TStaticPath::Update(TPhysEngine& engine, float dt) {
    // Every group's centre is taken before any of its statics moves.
    const auto centres = PathCentres(engine);
    for (auto l = engine.Statics.FirstLink(); l; l = l->NextLink()) {
        TPhysEngine_Static& s = *l->Value();
        if (s.path == 0) continue;
        const auto& c = centres.at(s.path);
        s.ox = c.first;
        s.oy = c.second;
    }
    // A squeezed static turns its group back before any of the group moves,
    // so the group keeps its shape.
    for (auto l = engine.Statics.FirstLink(); l; l = l->NextLink())
        if (l->Value()->path != 0 && l->Value()->blocked && l->Value()->Node) BlockStatic(l->Value());
    int strays = 0, firstStray = 0;
    for (auto l = engine.Statics.FirstLink(); l; l = l->NextLink()) {
        const TPhysStaticPtr& s = l->Value();
        if (s->path == 0) continue;
        MoveStatic(s, dt);
        if (!s->Node && strays++ == 0) firstStray = s->path;
    }
    if (strays > 0 && !straysLogged_) {
        straysLogged_ = true;
        LogWrite("[TStaticPath WARNING : Update] " + std::to_string(strays) +
                     " statics follow paths without a waypoint (the first: path " + std::to_string(firstStray) +
                     "): they stay where they are",
                 LOG_WARNING);
    }
    return 0;
}

TStaticNodePtr TStaticPath::CreateNode(int x, int y, float speed, int turn, int id) {
    TStaticNodePtr n = TStaticNode::Create(x, y, speed, turn, id);
    Waypoints.AddLast(n);
    firsts_.emplace(id, n);  // a path's first waypoint stays its first
    return n;
}

int TStaticPath::Input_MOUSEDOWN(int button, int x, int y) {
    if (button == 1) gPathLeftDown = 1;
    if (button == 2) gPathRightDown = 1;
    if (gPathLeftDown) {
        gSelectedNode = LastUnderPointer(Waypoints, x, y);
        if (gSelectedNode) {
            gSelectedNode->selectionX = x - gSelectedNode->x;
            gSelectedNode->selectionY = y - gSelectedNode->y;
        }
    }
    return 0;
}

int TStaticPath::Input_MOUSEUP(int button, int x, int y) {
    if (button == 1) {
        gPathLeftReleased = 1;
        gPathLeftDown = 0;
    }
    if (button == 2) {
        gPathRightReleased = 1;
        gPathRightDown = 0;
    }
    if (gPathRightReleased && gSelectedNode) {
        const TStaticNodePtr from = gSelectedNode;
        for (auto l = Waypoints.FirstLink(); l; l = l->NextLink())
            if (l->Value() != from && UnderPointer(*l->Value(), x, y)) TStaticNode::CreateConnection(from, l->Value());
    }
    return 0;
}

int TStaticPath::Input_MOUSEMOVE(int x, int y) {
    gHoverNode = LastUnderPointer(Waypoints, x, y);
    if (gPathLeftDown && gSelectedNode) {
        gSelectedNode->x = x - gSelectedNode->selectionX;
        gSelectedNode->y = y - gSelectedNode->selectionY;
    }
    return 0;
}

int TStaticPath::Input_KEYDOWN(int key, int x, int y) {
    if (key == 46 && gSelectedNode) {
        const TStaticNodePtr gone = gSelectedNode;
        int number = 0;
        for (auto l = Waypoints.FirstLink(); l; l = l->NextLink()) {
            TStaticNode& n = *l->Value();
            if (n.nxt.lock() == gone) n.nxt.reset();
            if (n.prev.lock() == gone) n.prev.reset();
            n._id = ++number;
        }
        gStaticNodeCount = number;
        Waypoints.Remove(gone);
        IndexWaypoints();
        if (gHoverNode == gone) gHoverNode.reset();
        gSelectedNode.reset();
    } else if (key == 32 && gPathLeftReleased) {
        gSelectedNode = CreateNode(x, y, 1, 0, 1);
    }
    return 0;
}

int TStaticPath::Save(const std::string& path) {
    TStreamPtr s = WriteStream(path);
    if (!s) {
        LogWrite("[TStaticPath ERROR : Save] Cannot create " + path, LOG_ERROR);
        return -1;
    }
    int result = 0;
    try {
        const char head[] = "path\r\n";
        if (s->Write(head, 6) != 6) throw TStreamError("short write");
        WriteInt(*s, static_cast<int32_t>(Waypoints.Count()));
        for (auto l = Waypoints.FirstLink(); l; l = l->NextLink()) {
            const TStaticNode& n = *l->Value();
            const TStaticNodePtr nxt = n.nxt.lock(), prev = n.prev.lock();
            WriteInt(*s, n._id);
            WriteInt(*s, n.id);
            WriteInt(*s, n.x);
            WriteInt(*s, n.y);
            WriteInt(*s, n.turn);
            WriteFloat(*s, n.speed);
            WriteInt(*s, nxt ? nxt->_id : 0);
            WriteInt(*s, prev ? prev->_id : 0);
        }
        if (!s->Flush()) throw TStreamError("flush failed");
    } catch (const TStreamError&) {
        LogWrite("[TStaticPath ERROR : Save] Cannot write " + path, LOG_ERROR);
        result = -1;
    }
    CloseStream(s);
    return result;
}

namespace {

// Whether the statics can travel to and from the waypoint: it lies within
// reach and its speed is a number in range. Logged when not; the path file
// is then refused whole.
bool WaypointWithinReach(int32_t x, int32_t y, float speed) {
    const bool placed = std::abs(static_cast<int64_t>(x)) <= kPackMaxCoordinate &&
                        std::abs(static_cast<int64_t>(y)) <= kPackMaxCoordinate;
    if (placed && speed >= kPackWaypointSpeed.lo && speed <= kPackWaypointSpeed.hi) return true;
    LogPackRefusal("a waypoint out of reach, at (" + std::to_string(x) + ", " + std::to_string(y) + ") with speed " +
                   std::to_string(speed));
    return false;
}

}  // namespace

int TStaticPath::Load(const TStreamPtr& stream) {
    // The previous level's waypoints never steer this level's statics.
    Clear();
    if (!stream) {
        LogWrite("[TStaticPath WARNING : Load] The level has no path file");
        return 0;
    }
    int result = 1;
    try {
        bool cut = false;
        if (ReadLine(*stream, 16, cut) != "path") {
            LogWrite("[TStaticPath ERROR : Load] The file does not begin with a path line!", LOG_ERROR);
            result = 0;
        } else {
            const int32_t count = ReadInt(*stream);
            const int64_t left = stream->Size() - stream->Pos();
            if (count < 0 || static_cast<int64_t>(count) * kRecordSize > left)
                throw TStreamError("shorter than its count");
            if (count > kPackMaxWaypoints) {
                LogPackLimit("waypoints", kPackMaxWaypoints);
                CloseStream(stream);
                return 0;
            }
            for (int32_t i = 0; i < count; ++i) {
                const int32_t fileId = ReadInt(*stream), id = ReadInt(*stream);
                const int32_t x = ReadInt(*stream), y = ReadInt(*stream), turn = ReadInt(*stream);
                const float speed = ReadFloat(*stream);
                const int32_t nxtId = ReadInt(*stream), prevId = ReadInt(*stream);
                if (!WaypointWithinReach(x, y, speed)) {
                    Clear();
                    CloseStream(stream);
                    return 0;
                }
                TStaticNodePtr n = CreateNode(x, y, speed, turn, id);
                n->_id = fileId;
                n->nxt_id = nxtId;
                n->prev_id = prevId;
            }
            // Links by file number; the last node carrying a number wins.
            std::map<int, TStaticNodePtr> byId;
            for (auto l = Waypoints.FirstLink(); l; l = l->NextLink()) byId[l->Value()->_id] = l->Value();
            for (auto l = Waypoints.FirstLink(); l; l = l->NextLink()) {
                TStaticNode& n = *l->Value();
                if (n.nxt_id != 0 && byId.count(n.nxt_id)) n.nxt = byId[n.nxt_id];
                if (n.prev_id != 0 && byId.count(n.prev_id)) n.prev = byId[n.prev_id];
            }
        }
    } catch (const TStreamError&) {
        LogWrite("[TStaticPath ERROR : Load] The path file is shorter than its count!", LOG_ERROR);
        Clear();
        result = 0;
    }
    CloseStream(stream);
    return result;
}

int TStaticPath::InputNode() { return 0; }

int TStaticPath::Draw() {
    SetBlend(ALPHABLEND);
    for (auto l = Waypoints.FirstLink(); l; l = l->NextLink()) {
        const TStaticNode& n = *l->Value();
        const TStaticNodePtr m = n.nxt.lock();
        if (!m) continue;
        SetColor(200, 0, 0);
        SetAlpha(0.7f);
        DrawLine(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(m->x), static_cast<float>(m->y));
        SetColor(255, 255, 255);
        SetAlpha(1);
    }
    // Each waypoint is drawn once per listed waypoint, as the editor always has.
    for (auto l = Waypoints.FirstLink(); l; l = l->NextLink())
        for (auto k = Waypoints.FirstLink(); k; k = k->NextLink()) l->Value()->Draw();
    return 0;
}

void ResetStaticPathGlobals() {
    if (gStaticPath) gStaticPath->Clear();
    gStaticNodeCount = 0;
    gSelectedNode.reset();
    gHoverNode.reset();
    gPathLeftDown = gPathRightDown = gPathLeftReleased = gPathRightReleased = 0;
}
