// Physics scene files: world files (settings, groups with their particles and
// constraints, statics) and group files (one body), read one tag per line or
// as an XML tree, and written for authoring.
//
// A constraint end is a particle name, or "name@group" for a particle of an
// earlier group of the world. Sources are only ever read: a path is opened
// read-only, since scene files ship with the game.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "framework/core/string_fields.h"
#include "framework/text/log.h"
#include "framework/text/xml.h"
#include "platform/files.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/level/tag_line.h"
#include "puzzle/physics/phys_crowd.h"
#include "puzzle/physics/phys_engine.h"

namespace {

// An attribute lookup: "" for a missing or empty attribute. The
// one-tag-per-line reader also says which attributes it cannot read back
// (a value holding a blank reads as missing there).
struct TAttrs {
    std::function<std::string(const char* name)> get;
    std::function<bool(const char* name)> unreadable;
    std::string operator()(const char* name) const { return get(name); }
    bool Unreadable(const char* name) const { return unreadable && unreadable(name); }
};

void Report(const std::string& text, int kind = LOG_ERROR) { LogWrite(text, kind, "Physics"); }

// Applies a value only when the attribute is present.
template <class Apply>
void With(const TAttrs& attrs, const char* name, Apply apply) {
    const std::string v = attrs(name);
    if (!v.empty()) apply(v);
}

// A number applied only when the attribute is present and readable: one
// written with a blank keeps its default, with a log line (quiet: the caller
// has said so already).
template <class Apply>
void WithNumber(const TAttrs& attrs, const char* name, const char* what, Apply apply, bool quiet = false) {
    if (attrs.Unreadable(name)) {
        if (!quiet)
            Report("[TPhysEngine WARNING : Load] The " + std::string(what) +
                       " is written with a blank: its default is kept",
                   LOG_WARNING);
        return;
    }
    With(attrs, name, apply);
}

void ReadFlag(const TAttrs& attrs, const char* name, int& flag) {
    With(attrs, name, [&](const std::string& v) {
        const std::string lower = LowerCase(v);
        if (lower == "true") flag = 1;
        else if (lower == "false") flag = 0;
    });
}

// A coordinate of a particle or a static: one that is not a number is
// taken as 0 and one far off the screen is brought within
// kPackMaxCoordinate, each with a log line, so that what the engine moves
// and the game draws stays within the integers they work in.
float Coordinate(const std::string& text, const char* what) {
    const float v = StringToFloat(text);
    if (std::fabs(v) <= kPackMaxCoordinate) return v;
    const float kept = std::isnan(v) ? 0.0f : std::copysign(kPackMaxCoordinate, v);
    Report("[TPhysEngine WARNING : Load] The " + std::string(what) + " coordinate " + text + " is out of range: " +
               std::to_string(kept) + " is used",
           LOG_WARNING);
    return kept;
}

// A coordinate attribute into `into` when present; one written with a blank
// keeps what `into` holds, with a log line.
void ReadCoordinate(const TAttrs& attrs, const char* name, const char* what, float& into) {
    if (attrs.Unreadable(name)) {
        Report("[TPhysEngine WARNING : Load] The " + std::string(what) + " coordinate is written with a blank: " +
                   std::to_string(into) + " is used",
               LOG_WARNING);
        return;
    }
    With(attrs, name, [&](const std::string& v) { into = Coordinate(v, what); });
}

// A number of a scene, applied through `apply` when the attribute is
// present. False, with a log line, for one outside `range` or no number at
// all: the scene is refused whole, before the engine runs it. A radius of
// 1e38 would throw the claw past every place the game can draw. One written
// with a blank is not read (a blank ends a value: "100 " would read as 10):
// it keeps its default, with a log line.
template <class Apply>
bool Bounded(const TAttrs& attrs, const char* name, const char* what, TPackRange range, Apply apply) {
    if (attrs.Unreadable(name)) {
        Report("[TPhysEngine WARNING : Load] The " + std::string(what) +
                   " is written with a blank: its default is kept",
               LOG_WARNING);
        return true;
    }
    const std::string v = attrs(name);
    if (v.empty()) return true;
    const float f = StringToFloat(v);
    if (f >= range.lo && f <= range.hi) {
        apply(f);
        return true;
    }
    char bounds[64];
    std::snprintf(bounds, sizeof bounds, "%g..%g", static_cast<double>(range.lo), static_cast<double>(range.hi));
    Report("[TPhysEngine ERROR : Load] The " + std::string(what) + " " + v + " is outside " + bounds + ": refused");
    return false;
}

// A world the engine can run: its gravity, time step and relaxation passes
// lie within their ranges. One that does not is refused before the engine
// is touched.
bool RunnableSettings(const TAttrs& a) {
    auto keep = [](float) {};
    return Bounded(a, "gravity", "world's gravity", kPackGravity, keep) &&
           Bounded(a, "timestep", "world's time step", kPackTimestep, keep) &&
           Bounded(a, "iterations", "world's iterations", kPackIterations, keep);
}

// A level's world pulls its boxes down: its gravity is above zero and the
// speed it adds each step, gravity times the time step squared, lies within
// kPackLevelPull, counted with the settings a cleared engine keeps where the
// file gives none. A world at either end plays: the ends are compared with
// the float rounding of the product allowed for (1000 at a step of 0.01
// gives 0.099999994).
bool LevelPull(const TAttrs& a) {
    float gravity = TPhysEngine::kDefaultGravity, timestep = TPhysEngine::kDefaultTimestep;
    WithNumber(a, "gravity", "", [&](const std::string& v) { gravity = StringToFloat(v); }, true);
    WithNumber(a, "timestep", "", [&](const std::string& v) { timestep = StringToFloat(v); }, true);
    const float pull = gravity * timestep * timestep;
    constexpr float kRounding = 1e-5f;
    if (gravity > 0 && pull >= kPackLevelPull.lo * (1 - kRounding) && pull <= kPackLevelPull.hi * (1 + kRounding))
        return true;
    char text[200];
    std::snprintf(text, sizeof text,
                  "[TPhysEngine ERROR : LoadWorld] Gravity %g at a time step of %g adds %g a step, outside %g..%g: "
                  "refused",
                  static_cast<double>(gravity), static_cast<double>(timestep), static_cast<double>(pull),
                  static_cast<double>(kPackLevelPull.lo), static_cast<double>(kPackLevelPull.hi));
    Report(text);
    return false;
}

void ReadWorldSettings(TPhysEngine& e, const TAttrs& a) {
    // The blanks were told of when the settings were checked.
    WithNumber(a, "gravity", "", [&](const std::string& v) { e.GRAVITY = StringToFloat(v); }, true);
    WithNumber(a, "iterations", "", [&](const std::string& v) {
        e.ITERATIONS = static_cast<uint8_t>(PhysTrunc(StringToFloat(v)) & 0xFF);
    }, true);
    WithNumber(a, "timestep", "", [&](const std::string& v) { e.TIMESTEP = StringToFloat(v); }, true);
}

void ReadGroupHeader(TPhysEngine_Group& g, const TAttrs& a) {
    With(a, "name", [&](const std::string& v) { g.name = v; });
    ReadFlag(a, "collisions", g.docollisions);
    ReadFlag(a, "selfcollision", g.selfcollision);
}

// False (logged) when a number of the particle is out of range.
bool ReadParticle(TPhysEngine& e, const TPhysGroupPtr& g, const TAttrs& a) {
    TPhysParticlePtr p = TPhysEngine_Particle::Create(g, 0, 0, &e);
    if (!p) return true;
    With(a, "name", [&](const std::string& v) { p->SetName(v); });
    ReadCoordinate(a, "x", "particle x", p->x);
    ReadCoordinate(a, "y", "particle y", p->y);
    const bool ok = Bounded(a, "mass", "particle's mass", kPackMass, [&](float v) { p->mass = v; }) &&
                    Bounded(a, "friction", "particle's friction", kPackFriction, [&](float v) { p->friction = v; }) &&
                    Bounded(a, "radius", "particle's radius", kPackRadius, [&](float v) { p->radius = v; });
    WithNumber(a, "static", "particle's pin", [&](const std::string& v) { p->static_ = StringToInt(v); });
    p->ox = p->x;
    p->oy = p->y;
    return ok;
}

// inWorld: "name@group" reaches into an earlier group of the engine; in a
// group file the whole text is looked up in the group itself.
TPhysParticlePtr ResolveEnd(const TPhysEngine& e, const TPhysGroupPtr& g, const std::string& ref, bool inWorld) {
    const size_t at = ref.find('@');
    if (inWorld && at != std::string::npos)
        return TPhysEngine_Particle::Find(TPhysEngine_Group::Find(ref.substr(at + 1), &e), ref.substr(0, at));
    return TPhysEngine_Particle::Find(g, ref);
}

// False (logged) when a number of the constraint is out of range.
bool ReadConstraint(TPhysEngine& e, const TPhysGroupPtr& g, const TAttrs& a, bool inWorld) {
    const std::string r1 = a("particle1"), r2 = a("particle2");
    if (!inWorld && (r1.find('@') != std::string::npos || r2.find('@') != std::string::npos))
        Report("[TPhysEngine WARNING : LoadGroup] Constraint pointing to a particle in another group!", LOG_WARNING);
    TPhysConstraintPtr c = TPhysEngine_Constraint::Create(g, ResolveEnd(e, g, r1, inWorld),
                                                          ResolveEnd(e, g, r2, inWorld), &e);
    if (!c) return true;
    With(a, "name", [&](const std::string& v) { c->SetName(v); });
    With(a, "type", [&](const std::string& v) {
        c->ctype = v == "pull" ? TPhysEngine::PULL : v == "push" ? TPhysEngine::PUSH : TPhysEngine::PULLPUSH;
    });
    return Bounded(a, "length", "constraint's length", kPackLength, [&](float v) { c->length = v; }) &&
           Bounded(a, "stiffness", "constraint's stiffness", kPackStiffness, [&](float v) { c->stiffness = v; });
}

// False (logged) when a number of the static is out of range.
bool ReadStatic(TPhysEngine& e, const TAttrs& a) {
    TPhysStaticPtr s = TPhysEngine_Static::Create(0, 0, 0, 0, 1, 1, 1, &e);
    ReadCoordinate(a, "x1", "static x1", s->x1);
    ReadCoordinate(a, "y1", "static y1", s->y1);
    ReadCoordinate(a, "x2", "static x2", s->x2);
    ReadCoordinate(a, "y2", "static y2", s->y2);
    const bool ok =
        Bounded(a, "friction", "static's friction", kPackFriction, [&](float v) { s->friction = v; }) &&
        Bounded(a, "radius", "static's radius", kPackRadius, [&](float v) { s->radius = v; });
    WithNumber(a, "path", "static's path", [&](const std::string& v) { s->path = StringToInt(v); });
    WithNumber(a, "obstacle", "static's obstacle", [&](const std::string& v) { s->obstacle = StringToInt(v); });
    WithNumber(a, "hp", "static's hit points", [&](const std::string& v) {
        s->hp = WithinPackRange(StringToInt(v), -kPackMaxObstacleHp, kPackMaxObstacleHp, "obstacle hit points");
    });
    WithNumber(a, "parazite", "static's parasite",
               [&](const std::string& v) { s->Parazite = static_cast<uint8_t>(StringToInt(v) & 0xFF); });
    s->Update();
    return ok;
}

// What a scene file builds, counted against the pack limits as its tags are
// met: Admit is false (and logged) from the first tag past a limit.
class TSceneBudget {
public:
    bool Admit(const std::string& tag) {
        if (tag == "particle") return Take(particles_, kPackMaxParticles, "particles");
        if (tag == "constraint") return Take(constraints_, kPackMaxConstraints, "constraints");
        if (tag == "group") return Take(groups_, kPackMaxGroups, "groups");
        if (tag == "static") return Take(statics_, kPackMaxStatics, "statics");
        return true;
    }
    // The root's children and theirs: as deep as the readers look.
    bool AdmitTree(const nxXMLnodePtr& root) {
        for (nxXMLnodePtr c = root->firstchild; c; c = c->NextNode) {
            if (!Admit(LowerCase(c->Tag))) return false;
            for (nxXMLnodePtr g = c->firstchild; g; g = g->NextNode)
                if (!Admit(LowerCase(g->Tag))) return false;
        }
        return true;
    }

private:
    static bool Take(int& count, int limit, const char* what) {
        if (++count <= limit) return true;
        LogPackLimit(what, limit);
        return false;
    }
    int particles_ = 0, constraints_ = 0, groups_ = 0, statics_ = 0;
};

TAttrs LineAttrs(const std::string& line) {
    return {[line](const char* name) { return GetLineAttribute(line, name); },
            [line](const char* name) { return LineAttributeUnreadable(line, name); }};
}

TAttrs NodeAttrs(const nxXMLnodePtr& node) {
    return {[node](const char* name) { return XMLGetAttr(node, name, ""); }, nullptr};
}

// The children of a node, in document order.
template <class Visit>
void ForEachChild(const nxXMLnodePtr& node, Visit visit) {
    for (nxXMLnodePtr c = node->firstchild; c; c = c->NextNode) visit(c, LowerCase(c->Tag));
}

// False (logged) at the first body whose numbers are out of range; the
// rest is not read.
bool ReadGroupBody(TPhysEngine& e, const TPhysGroupPtr& g, const nxXMLnodePtr& node, bool inWorld) {
    bool ok = true;
    ForEachChild(node, [&](const nxXMLnodePtr& child, const std::string& tag) {
        if (!ok) return;
        if (tag == "particle") {
            if (g) ok = ReadParticle(e, g, NodeAttrs(child));
        } else if (tag == "constraint") {
            if (g) ok = ReadConstraint(e, g, NodeAttrs(child), inWorld);
            else if (!inWorld) ReadConstraint(e, nullptr, NodeAttrs(child), false);  // only the warning
        }
    });
    return ok;
}

std::string Num(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%#.9g", static_cast<double>(v));
    return buf;
}

std::string Attr(const char* name, const std::string& value) { return std::string(" ") + name + "=\"" + value + "\""; }

const char* TypeName(int ctype) {
    switch (ctype) {
        case TPhysEngine::PULLPUSH: return "pull-push";
        case TPhysEngine::PULL: return "pull";
        case TPhysEngine::PUSH: return "push";
        default: return "unknown";
    }
}

const char* Flag(int v) { return v == 1 ? "true" : "false"; }

std::string GroupTag(const TPhysEngine_Group& g) {
    return "<group" + Attr("name", g.name) + Attr("collisions", Flag(g.docollisions)) +
           Attr("selfcollision", Flag(g.selfcollision)) + ">";
}

std::string ParticleTag(const TPhysEngine_Particle& p, bool withStatic) {
    std::string s = "<particle" + Attr("name", p.name) + Attr("x", Num(p.x)) + Attr("y", Num(p.y)) +
                    Attr("mass", Num(p.mass)) + Attr("friction", Num(p.friction)) + Attr("radius", Num(p.radius));
    if (withStatic) s += Attr("static", std::to_string(p.static_));
    return s + "/>";
}

// qualify: an end in another group is written "name@group".
std::string ConstraintTag(const TPhysEngine_Constraint& c, const TPhysEngine_Group* owner, bool qualify) {
    auto end = [&](const TPhysParticlePtr& p) {
        if (!p) return std::string();
        TPhysGroupPtr g = p->grp.lock();
        if (qualify && g && g.get() != owner) return p->name + "@" + g->name;
        return p->name;
    };
    return "<constraint" + Attr("name", c.name) + Attr("particle1", end(c.p1)) + Attr("particle2", end(c.p2)) +
           Attr("length", Num(c.length)) + Attr("stiffness", Num(c.stiffness)) + Attr("type", TypeName(c.ctype)) +
           "/>";
}

// The shared opening of the writers: ".xml" for a path without a dot, no
// overwriting unless asked. False (reported) when nothing may be written.
bool WriteScene(std::string path, int overwrite, const char* what,
                const std::function<void(std::vector<std::string>&)>& lines) {
    if (path.find('.') == std::string::npos) path += ".xml";
    if (FileType(path) != FILETYPE_NONE && overwrite == 0) {
        Report(std::string("[TPhysEngine ERROR : ") + what +
               "] Path already exists, and overwrite = False was specified!");
        return false;
    }
    std::vector<std::string> text;
    lines(text);
    const bool ok = WriteFileAtomic(path, [&](TStream& s) {
        for (const auto& l : text) WriteLine(s, l);
    }).ok;
    if (!ok) Report(std::string("[TPhysEngine ERROR : ") + what + "] Failed to create/overwrite the specified path!");
    return ok;
}

const char* kNoWorldTag = "[TPhysEngine ERROR : LoadWorld] The file does not begin with a world tag!";
const char* kNoWorldSource = "[TPhysEngine ERROR : LoadWorld] Failed to load the specified path!";

}  // namespace

int TPhysEngine::LoadWorldOld(const TStreamPtr& source) {
    if (!source) {
        Report(kNoWorldSource);
        return 0;
    }
    const std::string first = ReadTagLine(*source);
    if (GetLineTag(first) != "world") {
        Report(kNoWorldTag);
        CloseStream(source);
        return 0;
    }
    // This reader reads levels' worlds: their boxes must fall.
    if (!RunnableSettings(LineAttrs(first)) || !LevelPull(LineAttrs(first))) {
        CloseStream(source);
        return 0;
    }
    ClearWorld();
    ReadWorldSettings(*this, LineAttrs(first));
    TPhysGroupPtr group;
    TSceneBudget budget;
    for (std::string line = ReadTagLine(*source); !line.empty(); line = ReadTagLine(*source)) {
        const std::string tag = GetLineTag(line);
        if (!budget.Admit(tag)) {
            ClearWorld();
            CloseStream(source);
            return 0;
        }
        bool ok = true;
        if (tag == "group") {
            group = TPhysEngine_Group::Create(this);
            ReadGroupHeader(*group, LineAttrs(line));
        } else if (tag == "particle") {
            if (group) ok = ReadParticle(*this, group, LineAttrs(line));
        } else if (tag == "constraint") {
            if (group) ok = ReadConstraint(*this, group, LineAttrs(line), true);
        } else if (tag == "static") {
            ok = ReadStatic(*this, LineAttrs(line));
        }
        if (!ok) {
            ClearWorld();
            CloseStream(source);
            return 0;
        }
    }
    CloseStream(source);
    if (StaticsCrowded(*this)) {
        ClearWorld();
        return 0;
    }
    return 1;
}

int TPhysEngine::LoadWorldOld(const std::string& path) { return LoadWorldOld(ReadStream(path)); }

int TPhysEngine::LoadWorld(const TStreamPtr& source) {
    if (!source) {
        Report(kNoWorldSource);
        return 0;
    }
    nxXMLnodePtr root = XMLLoad(source);
    CloseStream(source);
    if (!root || root->Tag != "world") {
        Report(kNoWorldTag);
        return 0;
    }
    if (!TSceneBudget().AdmitTree(root) || !RunnableSettings(NodeAttrs(root))) return 0;
    ClearWorld();
    ReadWorldSettings(*this, NodeAttrs(root));
    bool ok = true;
    ForEachChild(root, [&](const nxXMLnodePtr& child, const std::string& tag) {
        if (!ok) return;
        if (tag == "group") {
            TPhysGroupPtr group = TPhysEngine_Group::Create(this);
            ReadGroupHeader(*group, NodeAttrs(child));
            ok = ReadGroupBody(*this, group, child, true);
        } else if (tag == "static") {
            ok = ReadStatic(*this, NodeAttrs(child));
        }
    });
    if (!ok || StaticsCrowded(*this)) {
        ClearWorld();
        return 0;
    }
    return 1;
}

int TPhysEngine::LoadWorld(const std::string& path) { return LoadWorld(ReadStream(path)); }

TPhysGroupPtr TPhysEngine::LoadGroup(const TStreamPtr& source, const std::string& name) {
    if (!source) {
        Report("[TPhysEngine ERROR : LoadGroup] Failed to load the specified path!");
        return nullptr;
    }
    nxXMLnodePtr root = XMLLoad(source);
    CloseStream(source);
    if (!root || !TSceneBudget().AdmitTree(root)) return nullptr;
    TPhysGroupPtr group;
    const std::string fileName = XMLGetAttr(root, "name", "");
    if (LowerCase(root->Tag) == "group" && (name.empty() || name == fileName)) {
        group = TPhysEngine_Group::Create(this);
        ReadGroupHeader(*group, NodeAttrs(root));
    }
    if (!ReadGroupBody(*this, group, root, false)) {
        if (group) group->Remove();
        return nullptr;
    }
    return group;
}

TPhysGroupPtr TPhysEngine::LoadGroup(const std::string& path, const std::string& name) {
    return LoadGroup(ReadStream(path), name);
}

int TPhysEngine::SaveWorld(const std::string& path, int overwrite) {
    return WriteScene(path, overwrite, "SaveWorld", [&](std::vector<std::string>& out) {
        out.push_back("<world" + Attr("gravity", Num(GRAVITY)) + Attr("iterations", std::to_string(ITERATIONS)) +
                      Attr("timestep", Num(TIMESTEP)) + ">");
        for (const auto& g : Groups) {
            if (g->class_ != 0) continue;  // boxes and other classed bodies belong to the level's own files
            out.push_back("   " + GroupTag(*g));
            for (const TPhysEngine_Particle* p = g->frstp.get(); p; p = p->nxt.get())
                out.push_back("      " + ParticleTag(*p, true));
            for (const TPhysEngine_Constraint* c = g->frstc.get(); c; c = c->nxt.get())
                out.push_back("      " + ConstraintTag(*c, g.get(), true));
            out.push_back("   </group>");
        }
        for (const auto& s : Statics)
            out.push_back("   <static" + Attr("x1", Num(s->x1)) + Attr("y1", Num(s->y1)) + Attr("x2", Num(s->x2)) +
                          Attr("y2", Num(s->y2)) + Attr("radius", Num(s->radius)) +
                          Attr("friction", Num(s->friction)) + Attr("obstacle", std::to_string(s->obstacle)) +
                          Attr("hp", std::to_string(s->hp)) + Attr("parazite", std::to_string(s->Parazite)) +
                          Attr("path", std::to_string(s->path)) + "/>");
        out.push_back("</world>");
    }) ? 1 : 0;
}

int TPhysEngine_Group::Save(const std::string& path, int overwrite) {
    WriteScene(path, overwrite, "SaveGroup", [&](std::vector<std::string>& out) {
        out.push_back(GroupTag(*this));
        for (const TPhysEngine_Particle* p = frstp.get(); p; p = p->nxt.get()) out.push_back("   " + ParticleTag(*p, false));
        for (const TPhysEngine_Constraint* c = frstc.get(); c; c = c->nxt.get())
            out.push_back("   " + ConstraintTag(*c, this, false));
        out.push_back("</group>");
    });
    return 0;
}
