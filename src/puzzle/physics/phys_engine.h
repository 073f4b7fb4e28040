// The puzzle's own 2-D physics: a Verlet engine of circular particles held
// together by distance constraints, grouped into bodies, colliding with each
// other and with static capsule segments, pushed by radial force fields.
//
// The engine is game-neutral: it reads only the game clock `gTime` and reaches
// the game through one injected hook (`DustHook`). The gameplay fields the box
// logic needs (class, contact lists, parasite timers) live in the group record
// and are written by the step only where the contact bookkeeping says so.
//
// Ownership: the engine's five lists hold every live object; a group holds its
// particles and constraints through its `frstp`/`nxt` and `frstc`/`nxt`
// chains. Back-references (`Physics`, `grp`) never own. Build, move and remove
// bodies through the operations below: the step keeps flat copies of the lists
// for its inner loops and refreshes them when an operation changes a list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/list.h"
#include "platform/stream.h"
#include "puzzle/physics/phys_contacts.h"
#include "puzzle/physics/phys_names.h"
#include "puzzle/physics/phys_pairs.h"
#include "puzzle/physics/phys_pool.h"

class TPhysEngine;
class TPhysEngine_Particle;
class TPhysEngine_Constraint;
class TPhysEngine_Group;
class TPhysEngine_Static;
class TForce;
struct TPhysChain;  // a group's chains of particles and constraints
class TStaticNode;  // a waypoint of a moving static's path
using TPhysParticlePtr = std::shared_ptr<TPhysEngine_Particle>;
using TPhysConstraintPtr = std::shared_ptr<TPhysEngine_Constraint>;
using TPhysGroupPtr = std::shared_ptr<TPhysEngine_Group>;
using TPhysStaticPtr = std::shared_ptr<TPhysEngine_Static>;
using TForcePtr = std::shared_ptr<TForce>;

// A link's place among the engine's links: longest first (by the length at
// creation), equal lengths in the order they were listed.
struct TPhysListPlace {
    float order;
    uint64_t seq;
    bool Before(const TPhysListPlace& o) const {
        if (order > o.order) return true;
        if (order < o.order) return false;
        return seq < o.seq;  // equal, or a length that is not a number
    }
};

// How many times any link's length, stiffness, type or sticky flag has been
// written, in every world. A step keeps what its links hold their ends to
// from one step to the next, and reads the links again only when this has
// moved. It only ever counts up: a world compares it with the value it saw.
inline uint64_t gPhysLinkFieldWrites = 0;

// One of those link fields: read like the plain value, every write counted.
template <class T>
class TPhysLinkField {
public:
    TPhysLinkField(T v = T()) : v_(v) {}
    TPhysLinkField(const TPhysLinkField&) = default;
    TPhysLinkField& operator=(const TPhysLinkField& o) { return *this = o.v_; }
    TPhysLinkField& operator=(T v) {
        v_ = v;
        ++gPhysLinkFieldWrites;
        return *this;
    }
    TPhysLinkField& operator*=(T f) { return *this = v_ * f; }
    TPhysLinkField& operator+=(T d) { return *this = v_ + d; }
    TPhysLinkField& operator-=(T d) { return *this = v_ - d; }
    operator T() const { return v_; }

private:
    T v_;
};

// Asked for a dust puff at (x, y); under is the puff's under-drawing flag.
using TDustHook = std::function<void(int x, int y, int under)>;

// A circle. Velocity per step is (x - ox, y - oy).
class TPhysEngine_Particle : public std::enable_shared_from_this<TPhysEngine_Particle> {
public:
    // What the step's inner loops read comes first, close together.
    float x = 0, y = 0;
    float ox = 0, oy = 0;
    float tx = 0, ty = 0;  // constraint corrections gathered during a step
    float mass = 0;
    float friction = 0;
    float radius = 0;
    int inactive = 0;
    int col_occured = 0;
    float col_friction = 0;
    int static_ = 0;  // pinned: never integrated, never moved by constraints or contacts
    int breakable = 0;
    int sticky = 0;
    // Then the rest a step reads or writes: with the fields above, two
    // cache lines (the engine's pool starts them on a line).
private:
    friend class TPhysEngine;
    uint32_t slot_ = 0;  // its entry in the engine's relaxation arrays, during a step
    uint32_t contact_ = 0;  // its entry in the engine's contact arrays, during the collisions
    uint32_t stickyLinks_ = 0;  // how many of its links are sticky
public:
    TPhysParticlePtr nxt;
    int underwater = 0;
    int dusty = 0;
private:
    // The other end of each of the engine's constraints through it, in the
    // order they were made (the links themselves are in links_, alike).
    std::vector<const TPhysEngine_Particle*> partners_;
    bool gone_ = false;  // taken out of its engine
    bool named_ = false;  // its name is in its group's index
public:
    // What the step leaves alone.
    int WaterDrop = 0;
    TPhysEngine* Physics = nullptr;
    std::string name;
    std::weak_ptr<TPhysEngine_Group> grp;
    float sticky_strength = 4.0f;

    // Null when group or engine is null; otherwise a particle of mass 1,
    // friction 0.75 and radius 8 at rest at (x, y), last in the group's chain,
    // named "particle", "particle(2)", ...
    static TPhysParticlePtr Create(const TPhysGroupPtr& group, float x, float y, TPhysEngine* engine);
    // First particle of the group's chain with exactly that name.
    static TPhysParticlePtr Find(const TPhysGroupPtr& group, const std::string& name);
    // The swept move against the statics (sub-steps of at most one radius).
    int Move(float dx, float dy);
    // Takes name, else name(2), name(3), ... whichever its group lacks.
    int Rename(const std::string& newName);
    // Takes name as it stands, repeated or not (a file's own name).
    void SetName(const std::string& newName);
    int Position(float px, float py);  // placed there, standing still
    int Translate(float dx, float dy); // moved without collision, stopped
    // Removes every constraint through it, unlinks it from its group and the engine.
    int Remove();
    int Del();

private:
    friend class TPhysEngine_Constraint;
    friend class TPhysEngine_Group;  // Detach and Attach
    friend struct TPhysChain;
    // Joins it to other through link, and parts them again; sticky: the link's.
    void AddLink(TPhysEngine_Constraint* link, const TPhysEngine_Particle* other, bool sticky);
    void DropLink(const TPhysEngine_Constraint* link, bool sticky);
    std::vector<TPhysEngine_Constraint*> links_;  // the engine's constraints through it
    TList<TPhysEngine_Particle>::LinkPtr listLink_;
    std::weak_ptr<TPhysEngine_Particle> prev_;  // the one before it in its group's chain
};

class TPhysEngine_Constraint : public std::enable_shared_from_this<TPhysEngine_Constraint> {
public:
    // What a step reads of every link comes first, close together.
    TPhysLinkField<int> ctype = 0;  // PULLPUSH, PULL or PUSH
    TPhysLinkField<float> length = 0;
    TPhysLinkField<float> stiffness = 0;
    TPhysLinkField<uint8_t> temporary = 0;  // a sticky link made on contact

private:
    bool gone_ = false;
    bool sticky_ = false;  // made by the step on contact, from the engine's pool
    // Its place among the engine's links: longest first (by the length at
    // creation), equal lengths in the order they were listed.
    float order_ = 0;
    uint64_t seq_ = 0;
    // Its ends' entries in the engine's relaxation arrays at the last step,
    // checked before use: the step need not visit the particles to find them.
    uint32_t slot1_ = 0, slot2_ = 0;

public:
    TPhysParticlePtr p1, p2;
    TPhysEngine* Physics = nullptr;
    std::string name;
    TPhysConstraintPtr nxt;
    std::weak_ptr<TPhysEngine_Group> grp;

    // Null when an argument is null, p1 = p2, or the engine already links the
    // two particles; otherwise a stiff PULLPUSH link at their current distance,
    // placed among the engine's constraints longest first.
    static TPhysConstraintPtr Create(const TPhysGroupPtr& group, const TPhysParticlePtr& p1,
                                     const TPhysParticlePtr& p2, TPhysEngine* engine);
    static TPhysConstraintPtr Find(const TPhysGroupPtr& group, const std::string& name);
    // True when the engine already has a constraint between a and b.
    static bool Joined(const TPhysEngine_Particle& a, const TPhysEngine_Particle& b);
    int Rename(const std::string& newName);
    void SetName(const std::string& newName);  // as the particle's
    // Allowed while a relaxation pass visits it; the pass goes on with the next.
    int Remove();
    int Del();

private:
    friend class TPhysEngine;
    friend class TPhysEngine_Group;  // Detach and Attach
    friend struct TPhysChain;
    bool ListedBefore(const TPhysEngine_Constraint& o) const {
        return TPhysListPlace{order_, seq_}.Before({o.order_, o.seq_});
    }
    TList<TPhysEngine_Constraint>::LinkPtr listLink_;
    std::weak_ptr<TPhysEngine_Constraint> prev_;  // the one before it in its group's chain
    bool named_ = false;  // its name is in its group's index
};

// A body: a chain of particles and constraints plus the box logic's record.
class TPhysEngine_Group : public std::enable_shared_from_this<TPhysEngine_Group> {
public:
    // What the collisions read and write of every body they meet comes
    // first: with the flag below, one cache line (the engine's pool starts
    // it on a line); the step's other reads fill the next.
    int docollisions = 0;  // non-zero: collides; exactly 1: others collide with it
    int class_ = 0;  // 0 scenery; a box's colour class; 100 turns into 200 on first contact
    int Released = 0;
    int fall = 0;
    int Active = 0;
    int ActiveStartTime = 0;
    int boss_class = 0;
    int selfcollision = 0;
    TPhysContactList CollideList3;      // boxes of any class touched

private:
    bool gone_ = false;  // out of its engine (removed, or detached until Attach)

public:
    TPhysContactList CollideList;       // same-class released boxes touched
    float radius = 0;      // bounding circle of the last step
    int centerx = 0, centery = 0;
    TPhysParticlePtr frstp;
    int ParaziteOnBoard = 0;
    int ParaziteOnBoardTime = 0;
    int ParaziteUpdTime = 0;
    TPhysContactList CollideList2;      // parasites or bosses touched
    TPhysContactList CollideListBonus;  // bonus boxes touched
    int water = 0;
    int fall2 = 0;
    int inClosedList = 0, inOpenList = 0;
    TPhysEngine* Physics = nullptr;
    std::string name;
    TPhysConstraintPtr frstc;
    int CollidedObjects = 0;
    int Death = 0;

    int Del();
    // Null when engine is null; a colliding group named "group", last in the engine.
    static TPhysGroupPtr Create(TPhysEngine* engine);
    static TPhysGroupPtr Find(const std::string& name, const TPhysEngine* engine);
    int Move(float dx, float dy);  // swept move of every particle of positive mass
    int Reset();                   // stops every particle
    int Rename(const std::string& newName);
    // Centres the box around the particle centres on (x, y); with stop the
    // body stands still, otherwise it keeps its velocity.
    int Position(float px, float py, int stop);
    int Translate(float dx, float dy);
    int Remove();
    // Takes the group, its particles and its constraints out of the engine's
    // lists, keeping the body whole, so Attach can put it back. Nothing when
    // it is not listed.
    int Detach();
    // Lists a detached body again: the group and particles last, the
    // constraints at their length's place. Nothing when it is listed.
    int Attach();
    int Save(const std::string& path, int overwrite);
    int Scale(float f);       // lengths and radii; positions follow in the next steps
    int Turn(float angle);    // rotation by swept moves, kept as velocity
    int Rotate(float angle);  // rotation by placement, stopped

private:
    friend class TPhysEngine;
    friend class TPhysEngine_Particle;  // the chains' tails and names
    friend class TPhysEngine_Constraint;
    void StoreCentre();
    int Spin(float angle, bool swept);
    TList<TPhysEngine_Group>::LinkPtr listLink_;
    bool detached_ = false;  // out of the lists by Detach, whole, until Attach or Remove
    std::weak_ptr<TPhysEngine_Particle> lastp_;  // the chains' last members
    std::weak_ptr<TPhysEngine_Constraint> lastc_;
    TPhysNameIndex pnames_, cnames_;  // the names the chains carry
};

// A segment thickened by radius: a capsule of the scenery.
class TPhysEngine_Static : public std::enable_shared_from_this<TPhysEngine_Static> {
public:
    int path = 0;
    std::shared_ptr<TStaticNode> Node, NextNode;  // current and next waypoint of its path
    int turn = 0;
    int blocked = 0;
    float ox = 0, oy = 0;
    int obstacle = 0;
    int hp = 0;
    TPhysEngine* Physics = nullptr;
    uint8_t Parazite = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float minx = 0, maxx = 0, miny = 0, maxy = 0;
    float dx = 0, dy = 0;
    float radius = 0;
    float friction = 0;
    int RayApply = 0, RayTime = 0;

    // Null when engine is null; added to the engine (and so to collisions)
    // only when add is non-zero.
    static TPhysStaticPtr Create(float x1, float y1, float x2, float y2, float friction, float radius,
                                 int add, TPhysEngine* engine);
    int Move(float mx, float my);
    int Position(float px, float py);  // Move by (px - ox, py - oy)
    int Update();                      // bounding box from the end points and radius
    int Remove();
    // Puts a removed static back, last in its engine's list; nothing when listed.
    int Add();

private:
    friend class TPhysEngine;
    TList<TPhysEngine_Static>::LinkPtr listLink_;
    bool gone_ = false;
};

// A radial push field, strongest at its rim.
class TForce {
public:
    TPhysEngine* Physics = nullptr;
    int x = 0, y = 0;
    float strength = 0;
    float radius = 0;
    int birth = 0;
    int life = 0;
    int death = 0;
    int constant = 0;

    int Update();
    int Force(int px, int py, float& fx, float& fy, int underwater) const;
    static TForcePtr Create(int x, int y, float radius, float strength, int life, TPhysEngine* engine,
                            int constant);
};

class TPhysEngine {
public:
    enum { PULLPUSH = 0, PULL = 1, PUSH = 2 };
    // The most sticky links one particle holds at a time: a corner meets
    // a few neighbours at most, and a crushed pile cannot knit itself into
    // an ever denser web.
    static constexpr size_t kMaxStickyLinks = 12;
    enum { SLEEPSTOPPED = 1, SLEEPOUTOFRANGE = 2 };
    // The gravity and time step of a new engine and of a cleared one: a
    // scene file that gives none runs with these.
    static constexpr float kDefaultGravity = 100;
    static constexpr float kDefaultTimestep = 0.05f;

    float GRAVITY = kDefaultGravity;
    float GRAVITYX = 0;
    float GRAVITYY = 0;
    uint8_t ITERATIONS = 1;
    float TIMESTEP = kDefaultTimestep;
    float STOPLIMIT = 0.1f;
    int SLEEPMODE = 0;
    int RANGECENTERX = 0, RANGECENTERY = 0;
    int RANGEWIDTH = 0, RANGEHEIGHT = 0;
    float COLSTOPLIMIT = 0.05f;
    float PHYSICSTIME = 0;
    TList<TPhysEngine_Constraint> Constraints;  // longest first
    TList<TPhysEngine_Group> Groups;
    TList<TPhysEngine_Particle> Particles;
    TList<TPhysEngine_Static> Statics;
    TList<TForce> Forces;
    float TimeStepOld = 0;
    float TimeStepCoef = 0;
    // From this many statics on, the swept moves of a step ask a grid of
    // the statics for the nearby ones instead of testing every one; the
    // result is the same either way.
    size_t StaticGridFrom = 9;

    // Where dusty particles that hit the scenery fast ask for a puff; empty: none.
    // Called during the collisions, when the particles' own positions are not
    // yet written back: it must not read or move the engine's bodies.
    TDustHook DustHook;

    TPhysEngine() = default;
    TPhysEngine(const TPhysEngine&) = delete;
    TPhysEngine& operator=(const TPhysEngine&) = delete;
    ~TPhysEngine();

    int Del();
    // Scene defaults (note the two stop limits: 0.05 and 0.1), then empties
    // the constraint, group, particle and static lists. Forces stay.
    int ClearWorld();
    // Scene files: see phys_scene.cpp.
    TPhysGroupPtr LoadGroup(const TStreamPtr& source, const std::string& name);
    TPhysGroupPtr LoadGroup(const std::string& path, const std::string& name);
    int LoadWorldOld(const TStreamPtr& source);
    int LoadWorldOld(const std::string& path);
    int LoadWorld(const TStreamPtr& source);
    int LoadWorld(const std::string& path);
    int SaveWorld(const std::string& path, int overwrite);
    // One fixed step; dt is not used.
    int Update(float dt = 1.0f);
    int UpdateForces();
    int ParticleCollisions();
    // The particles, links, bodies and statics made by this world and still
    // alive (held by anyone), and the memory kept for them.
    size_t PoolLive() const { return pool_->Live(); }
    size_t PoolBytes() const { return pool_->Bytes(); }
    int SatisfyConstraints(float dt = 1.0f);
    int Verlet(float dt = 1.0f);

private:
    friend class TPhysEngine_Particle;
    friend class TPhysEngine_Constraint;
    friend class TPhysEngine_Group;
    friend class TPhysEngine_Static;
    friend class TForce;

    // Flat copies of the lists for the inner loops, rebuilt when a list changed.
    struct Flat {
        uint64_t rev = ~0ull;
        size_t count = 0;
    };
    void FlattenParticles();
    void FlattenConstraints();
    // A dropped sticky link nobody else holds goes back to the pool.
    void RecycleLink(TPhysConstraintPtr& gone);
    // The flat copies cut to the live entries gathered at their fronts.
    void KeepFlatLinks(size_t own, size_t sticky);
    void FlattenGroups();
    void FlattenStatics();
    void InsertConstraint(const TPhysConstraintPtr& c);  // numbered, then placed
    void PlaceConstraint(const TPhysConstraintPtr& c);
    // Lists the sticky links the contacts made this step, all at once.
    void ListNewStickyLinks();
    // A sticky link between two touching particles of different bodies,
    // listed in group's chain: no name, its object taken from the pool; dx,
    // dy: from p1 to p2 as they stand, which gives its length.
    void MakeStickyLink(const TPhysGroupPtr& group, TPhysEngine_Particle& p1, TPhysEngine_Particle& p2, float dx,
                        float dy);
    // Whether a and b may be joined by a sticky link: not linked yet, and
    // each holding fewer than kMaxStickyLinks of them. Asked of every pair
    // within sticky range, which mostly sticks already: the pairs table
    // answers those without reading the particles.
    bool MayStick(const TPhysEngine_Particle& a, const TPhysEngine_Particle& b) const {
        return !stuck_.Has(&a, &b) && a.stickyLinks_ < kMaxStickyLinks && b.stickyLinks_ < kMaxStickyLinks &&
               !TPhysEngine_Constraint::Joined(a, b);
    }
    // The particle pairs of the sticky links standing (each link's once).
    TPhysPairSet stuck_;
    // What the relaxation reads and writes of a particle, for every particle
    // a link reaches, side by side in one flat array (a pile's fit in the
    // first-level cache where the particles themselves do not); the
    // corrections are written back once the passes are done.
    struct TRelaxEnd {
        float x, y, tx, ty, mass;
        int inactive;
    };
    std::vector<TRelaxEnd> relax_;
    std::vector<TPhysEngine_Particle*> relaxWho_;  // the particle of each entry
    std::vector<TPhysParticlePtr> relaxKeep_;      // those not listed here, held for the step
    // A link as a rebuild of the rows reads it: its ends as entries of
    // relax_, what it holds them to, and its row in linkEnds_.
    struct TRelaxRow {
        uint32_t a, b;
        float length, stiffness;
        uint32_t row;
        uint8_t correct;    // 0 always, 1 only stretched, 2 only squeezed, 3 never
        uint8_t temporary;
    };
    // The links of a step in list order: each one's ends as entries of
    // relax_, and the particles and link behind them (for the rare breaking
    // of a pin, and for a sticky link letting go).
    struct TLinkEnds {
        uint32_t a, b;
        TPhysEngine_Particle* pa;
        TPhysEngine_Particle* pb;
        TPhysEngine_Constraint* link;
    };
    std::vector<TLinkEnds> linkEnds_;
    std::vector<TRelaxRow> listRows_;  // the rows as a build reads them, in list order
    // Reads what link c holds its ends to into row.
    static void ReadLink(const TPhysEngine_Constraint& c, TRelaxRow& row);
    // The rows again, in waves: a pass meets every particle's links in list
    // order, but links that share no particle do not wait for each other,
    // so the rows of one wave (sharing no particle) are taken one after the
    // other without waiting on each other's results. Each particle's
    // corrections are gathered in exactly the order of the list. One array
    // per field, so that four rows of a wave are read at once; the flags
    // of a row are the bits of one byte.
    struct TWaveRows {
        std::vector<uint32_t> a, b, row;
        std::vector<float> length, stiffness;
        // Corrected always, only stretched, only squeezed (none: never);
        // a sticky link; not let go yet this step.
        enum : uint8_t { kAlways = 1, kPull = 2, kPush = 4, kTemporary = 8, kLive = 16 };
        std::vector<uint8_t> flags;
        void Resize(size_t n);
        void Set(size_t at, const TRelaxRow& r);        // all of it
        // What the link holds its ends to, read afresh: live again.
        void SetFields(size_t at, const TRelaxRow& r);
    };
    TWaveRows wave_;
    std::vector<uint32_t> waveOf_, waveCount_, slotWave_;
    std::vector<uint32_t> wavePlace_;  // each row of linkEnds_ in wave_
    std::vector<uint32_t> waveEnds_;   // where each wave's rows end in wave_
    void OrderRowsInWaves();
    // What the rows were built from: the links of both flat copies, the
    // particles' flat copy and the last listing number. While all are the
    // same (a settled pile makes and drops no link for many steps), the
    // rows and their waves stand. What a link holds its ends to (which its
    // owner may change between steps) is read again only once some link's
    // field was written. A link's ends are set when it is made.
    struct TRowsMadeFrom {
        bool valid = false;
        uint64_t links = 0;  // flatLinksRev_ then
        Flat particles;
        uint64_t seq = 0;
        // gPhysLinkFieldWrites when the rows last read their links (a build
        // reads them too); false once a link let go in a pass.
        uint64_t fieldWrites = 0;
        bool read = false;
    };
    TRowsMadeFrom rowsFrom_;
    bool RowsStand() const;
    void BuildRows(bool compact);  // compact: drop the removed links from the flat copies too
    void RefreshRows();
    // The entry of relax_ for p: hint when it is p's, else looked up (and
    // added when p is not in the flat copy); hint then becomes the entry.
    uint32_t RelaxSlot(TPhysEngine_Particle* p, uint32_t& hint) {
        if (hint < relaxWho_.size() && relaxWho_[hint] == p) return hint;
        return hint = FindRelaxSlot(p);
    }
    uint32_t FindRelaxSlot(TPhysEngine_Particle* p);
    // Gathers one link's correction; true when the link is stretched so far
    // that it lets go (a sticky one).
    bool RelaxLink(uint32_t k);  // row k of wave_
    // Rows k .. k + 3 of one wave at once; the bit of each whose link lets go.
    uint32_t RelaxFour(uint32_t k);
    void LetGo(uint32_t k);          // row k of wave_ lets go
    void Overstretched(uint32_t k);  // row k of wave_ is stretched to 1.6 times its length
    void SweptMove(TPhysEngine_Particle& p, float dx, float dy);
    // The swept move of a particle whose position is held at `at` (the
    // particle itself, or its contact entry during the collisions); what
    // the move writes besides the position goes to the particle.
    template <class At>
    void SweptMove(At& at, TPhysEngine_Particle& p, float dx, float dy);
    // Whether a move of n sub-steps of sx, sy from (x, y), of radius r,
    // stays clear of every static's box all the way (then no sub-step
    // needs testing); false when it may not.
    bool PathClear(float x, float y, float r, int n, float sx, float sy) const;
    // One static's test in a sub-step of a swept move (n sub-steps of sx,
    // sy); true when it pushed the particle.
    template <class At>
    bool HitStatic(At& at, TPhysEngine_Particle& p, TPhysEngine_Static& s, int n, float sx, float sy);
    // The statics by place for the swept moves of a step: each cell lists,
    // in list order, the statics whose box widened by `reach` (the largest
    // particle radius) reaches into it. Built at a step's start when the
    // statics changed; used while `rev` matches the statics' list.
    struct TStaticGrid {
        bool on = false;
        uint64_t rev = 0;
        float reach = 0;
        float x0 = 0, y0 = 0, inv = 0;  // the grid's corner; 1 / cell size
        int w = 0, h = 0;
        std::vector<float> boxes;       // the statics' boxes it was built from
        std::vector<uint32_t> start, items;
    };
    TStaticGrid grid_;
    void PrepareStaticGrid();
    // The statics listed in the cell holding (x, y); none outside the grid.
    void GridCell(float x, float y, const uint32_t*& first, const uint32_t*& last) const;
    // Between the entries a and b of contacts_; dx, dy: from a's position
    // at the start of its row to b; d their length.
    void ContactPush(uint32_t a, uint32_t b, float dx, float dy, float d);
    // The visit of group groups_[i] to groups_[j]; Shared: see contactOf_.
    template <bool Shared>
    void CollideGroups(uint32_t i, uint32_t j);
    // The contacts within group groups_[i].
    template <bool Shared>
    void CollideWithin(uint32_t i);
    template <bool Shared>
    void CollideAll();
    void BroadPhase();
    void UpdateCircles();
    bool circlesFromContacts_ = false;  // the contact entries hold the bodies as they stand
    // Keeps an object removed during a step alive until the step ends, so
    // the flat copies never point at freed memory.
    void Bury(std::shared_ptr<void> obj) {
        if (stepping_) graveyard_.push_back(std::move(obj));
    }

    uint64_t revParticles_ = 0, revConstraints_ = 0, revGroups_ = 0, revStatics_ = 0;
    Flat flatParticles_, flatConstraints_, flatGroups_, flatStatics_;
    std::vector<TPhysEngine_Particle*> particles_;
    // The links in list order, the bodies' own in constraints_ and the
    // sticky ones apart in sticky_ (a relaxation pass merges the two back
    // into list order). Removed links stay (flagged gone_) until the next
    // relaxation drops them, so insertions can search both by length.
    std::vector<TPhysConstraintPtr> constraints_, sticky_;
    uint64_t flatLinksRev_ = 0;  // counts every change of the two copies
    // Each entry's place in the list, side by side with the flat copies, so
    // that finding where a link goes reads no links.
    using TListPlace = TPhysListPlace;
    static TListPlace PlaceOf(const TPhysEngine_Constraint& c) { return {c.order_, c.seq_}; }
    std::vector<TListPlace> ownPlaces_, stickyPlaces_;
    size_t goneConstraints_ = 0;
    uint64_t constraintSeq_ = 0;  // the last listing number given
    // Sticky links dropped, kept for reuse (nothing else holds them); made
    // this step and not listed yet; a merge's scratch.
    std::vector<TPhysConstraintPtr> stickyFree_, stickyNew_, stickyMerge_;
    std::vector<TListPlace> stickyMergePlaces_;
    std::vector<std::pair<TListPlace, uint32_t>> stickyOrder_;  // the new ones' sorting
    // Particle pairs within touching range and sticky links made, this
    // step; and how many sticky links may stand at once (see the step).
    size_t touchingPairs_ = 0, stickyMade_ = 0, stickyRoom_ = 0;
    // True while the flat copies mirror the Constraints list.
    bool ConstraintsInStep() const {
        return flatConstraints_.rev == revConstraints_ &&
               constraints_.size() + sticky_.size() == Constraints.Count() + goneConstraints_;
    }
    std::vector<TPhysGroupPtr> groups_;
    std::vector<TPhysEngine_Static*> statics_;
    // Candidate group pairs of the broad phase: for group i, the indices of
    // the groups its circle overlaps, in list order.
    std::vector<uint32_t> pairStart_, pairList_;
    std::vector<float> sweepLo_, sweepHi_;
    std::vector<char> sweepWild_;
    std::vector<const TForce*> forces_;
    std::vector<uint32_t> sweepOrder_;
    bool sweepAlongY_ = false, sweepFresh_ = false;
    std::vector<uint64_t> pairScratch_;
    std::vector<uint32_t> pairFill_;
    std::vector<uint32_t> pairByOther_, pairOwners_;  // the pairs bucketed by candidate
    // Per group of groups_, during the collisions: a box holding every one
    // of its particles widened by the particle's reach (see Reach), grown
    // whenever a contact moves one. Two groups whose boxes are apart have
    // no particle pair within reach, and a particle outside a group's box
    // is within reach of none of its particles.
    struct TReachBox {
        float minx, miny, maxx, maxy;
    };
    std::vector<TReachBox> reach_;
    // Grows group's box by the entry k of the contact arrays.
    void GrowReach(uint32_t group, uint32_t k);

    // What the collisions read and write of a particle, for every particle
    // of every group's chain, in chain order, in flat arrays (the particles
    // themselves lie among their cold fields). The positions live here
    // during the collisions and are written back once they are done; what
    // a contact writes besides (the statics' marks, the groups' flags and
    // timers, sticky links) goes to the objects as it happens.
    struct TContactEnd {
        float x, y, ox, oy;
        float radius, mass;
        uint8_t inactive, pinned, sticky;
    };
    std::vector<TContactEnd> contacts_;
    std::vector<TPhysEngine_Particle*> contactWho_;  // the particle of each entry
    // The positions again, and the radii and reaches (see Reach), each in
    // an array of its own: what every pair test reads, four side by side.
    // A push copies the positions it moved here.
    std::vector<float> contactX_, contactY_, contactRadius_, contactReach_;
    std::vector<int32_t> contactIdle_;  // all bits set when inactive
    // Group groups_[i]'s chain is contactFirst_[i] .. contactFirst_[i + 1]
    // - 1 in the arrays; or, when a particle lies in more than one chain
    // (Shared), in contactOf_, which then names each chain member's entry,
    // so the one particle keeps one entry.
    std::vector<uint32_t> contactFirst_, contactOf_;
    // Copies the chains into the entries and measures each group's box
    // (reach_) from them; true when one particle lies in more than one chain.
    bool GatherContacts();
    bool stepping_ = false;
    std::vector<std::shared_ptr<void>> graveyard_;
    // The memory of the world's particles, links, bodies and statics.
    std::shared_ptr<TPhysPool> pool_ = std::make_shared<TPhysPool>();

    // The sticky links in the Constraints list, counted as they are listed
    // and taken out; while the flat copies mirror the list, they are the
    // live entries of sticky_, and the collisions need not walk it.
    size_t stickyListed_ = 0;
    size_t StickyLinksStanding() const;
};

// Truncation toward zero into an int, for the engine's whole-unit centres;
// NaN gives 0 and values beyond the int range are clamped.
int PhysTrunc(float v);
