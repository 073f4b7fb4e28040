// One step of the physics engine: integration and cut-offs, the swept move,
// constraint relaxation, contacts and their bookkeeping, a settling pile.
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "framework/core/main_loop.h"
#include "puzzle/physics/phys_engine.h"
#include "small_box_pile.h"
#include "support/test_env.h"

namespace {

struct Lone {
    TPhysEngine e;
    TPhysGroupPtr g = TPhysEngine_Group::Create(&e);
    TPhysParticlePtr p = TPhysEngine_Particle::Create(g, 0, 0, &e);
};

TEST(PhysStep, FreeFallGainsSpeedEachStep) {
    Lone w;
    w.e.Update();
    EXPECT_FLOAT_EQ(w.p->y, 0.25f);
    w.e.Update();
    EXPECT_FLOAT_EQ(w.p->y, 0.75f);
    EXPECT_FLOAT_EQ(w.p->x, 0);
    // Gravity is divided by the mass.
    Lone heavy;
    heavy.p->mass = 2;
    heavy.e.Update();
    EXPECT_FLOAT_EQ(heavy.p->y, 0.125f);
}

TEST(PhysStep, SlowComponentsStopPerAxis) {
    struct Case {
        const char* what;
        bool cleared, touched;
        float vx, moved;
    } cases[] = {
        {"free, below the stop limit", false, false, 0.04f, 0},
        {"free, after clearing", true, false, 0.04f, 0},
        {"free, fast enough", false, false, 0.12f, 0.12f},
        {"after contact, new engine keeps 0.07", false, true, 0.07f, 0.07f * 0.625f},
        {"after contact, cleared engine stops 0.07", true, true, 0.07f, 0},
    };
    for (const auto& c : cases) {
        Lone w;
        if (c.cleared) {
            w.e.ClearWorld();
            w.g = TPhysEngine_Group::Create(&w.e);
            w.p = TPhysEngine_Particle::Create(w.g, 0, 0, &w.e);
        }
        w.e.GRAVITY = 0;
        w.p->ox = -c.vx;
        w.p->oy = 0.03f;  // a slow upward drift, always cut
        if (c.touched) {
            w.p->col_occured = 1;
            w.p->col_friction = 0.5f;
        }
        w.e.Update();
        EXPECT_NEAR(w.p->x, c.moved, 1e-6) << c.what;
        EXPECT_FLOAT_EQ(w.p->y, 0) << c.what;
        EXPECT_EQ(w.p->col_occured, 0) << c.what;
    }
}

TEST(PhysStep, TouchingAStaticAveragesItsFrictionIntoTheNextStep) {
    Lone w;
    w.e.GRAVITY = 0;
    TPhysEngine_Static::Create(-100, 100, 100, 100, 0.5f, 2, 1, &w.e);
    w.p->Position(0, 80);
    w.p->Move(0, 15);
    ASSERT_EQ(w.p->col_occured, 1);
    EXPECT_FLOAT_EQ(w.p->col_friction, 0.25f);
    w.p->ox = w.p->x - 1;
    w.p->oy = w.p->y;
    w.e.Update();
    EXPECT_NEAR(w.p->x - w.p->ox, 0.5f, 1e-6);
}

TEST(PhysStep, SweptMoveIsCutAfterFiftyRadii) {
    struct Case {
        float radius, dx;
        float moved;
        int fall;
    } cases[] = {
        {8, 800, 400, 1}, {8, 15, 15, 0}, {8, 16, 16, 1}, {8, 0, 0, 0},
        {0, 30, 30, 1},  // no radius: one-unit steps instead of a division by zero
        {0.001f, 1e6f, 0.05f, 1},
    };
    for (const auto& c : cases) {
        Lone w;
        w.p->radius = c.radius;
        w.p->Move(c.dx, 0);
        EXPECT_NEAR(w.p->x, c.moved, 1e-3) << c.radius << " " << c.dx;
        EXPECT_EQ(w.g->fall, c.fall) << c.radius << " " << c.dx;
    }
}

TEST(PhysStep, SweptMoveStopsExactlyOnTheStatic) {
    struct Case {
        const char* what;
        float startY, dy, endY;
        int contact;
    } cases[] = {
        {"pushed out to r + R", 80, 15, 90, 1},
        {"centre lands on the segment: leaves the way it came", 92, 8, 90, 1},
        {"a zero move tests nothing", 95, 0, 95, 0},
    };
    for (const auto& c : cases) {
        Lone w;
        auto s = TPhysEngine_Static::Create(-100, 100, 100, 100, 1, 2, 1, &w.e);
        s->path = 3;
        w.p->Position(0, c.startY);
        w.p->Move(0, c.dy);
        EXPECT_FLOAT_EQ(w.p->y, c.endY) << c.what;
        EXPECT_FLOAT_EQ(w.p->x, 0) << c.what;
        EXPECT_EQ(w.p->col_occured, c.contact) << c.what;
    }
    // Pressed in deeper than a third of the contact distance: a moving static stops.
    Lone w;
    auto s = TPhysEngine_Static::Create(-100, 100, 100, 100, 1, 2, 1, &w.e);
    s->path = 1;
    w.p->Position(0, 97);
    w.p->Move(0, 1);
    EXPECT_EQ(s->blocked, 1);
    EXPECT_FLOAT_EQ(w.p->y, 90);
}

TEST(PhysStep, DustyParticlesAskForDustOnFastHitsAndParasiteSurfacesMarkBoxes) {
    Lone w;
    std::vector<std::pair<int, int>> puffs;
    w.e.DustHook = [&](int x, int y, int under) {
        EXPECT_EQ(under, 0);
        puffs.push_back({x, y});
    };
    auto s = TPhysEngine_Static::Create(-100, 100, 100, 100, 1, 2, 1, &w.e);
    w.p->dusty = 1;
    w.p->Position(0.5f, 87);
    w.p->Move(0, 5);  // a hit in one sub-step: no dust
    EXPECT_EQ(w.p->col_occured, 1);
    EXPECT_TRUE(puffs.empty());
    w.p->Position(0.5f, 70);
    w.p->Move(0, 30);  // four sub-steps, the last two inside the static
    EXPECT_EQ(puffs, (std::vector<std::pair<int, int>>{{0, 90}, {0, 90}}));

    s->Parazite = 1;
    w.g->class_ = 2;
    w.p->Position(0, 87);
    w.p->Move(0, 5);
    EXPECT_EQ(w.g->ParaziteOnBoard, 2);
}

// Two particles of one group joined by a link of length 10.
struct Link {
    TPhysEngine e;
    TPhysGroupPtr g = TPhysEngine_Group::Create(&e);
    TPhysParticlePtr a, b;
    TPhysConstraintPtr c;
    explicit Link(float d) {
        e.GRAVITY = 0;
        a = TPhysEngine_Particle::Create(g, 0, 0, &e);
        b = TPhysEngine_Particle::Create(g, 10, 0, &e);
        c = TPhysEngine_Constraint::Create(g, a, b, &e);
        b->Position(d, 0);
    }
};

TEST(PhysStep, ConstraintTypesCorrectOnlyTheirOwnSide) {
    struct Case {
        int type;
        float d, massA;
        float ax, bx;
    } cases[] = {
        {TPhysEngine::PULL, 8, 1, 0, 8},       {TPhysEngine::PUSH, 12, 1, 0, 12},
        {TPhysEngine::PULL, 12, 1, 1, 11},     {TPhysEngine::PUSH, 8, 1, -1, 9},
        {TPhysEngine::PULLPUSH, 12, 1, 1, 11}, {TPhysEngine::PULLPUSH, 8, 1, -1, 9},
        {7, 12, 1, 0, 12},
        // The heavier end moves by its larger share.
        {TPhysEngine::PULLPUSH, 12, 3, 1.5f, 11.5f},
        // Two massless ends: nothing to share, nothing moves.
        {TPhysEngine::PULLPUSH, 12, 0, 0, 12},
    };
    for (const auto& c : cases) {
        Link l(c.d);
        l.c->ctype = c.type;
        l.a->mass = c.massA;
        if (c.massA == 0) l.b->mass = 0;
        l.e.Update();
        EXPECT_NEAR(l.a->x, c.ax, 1e-5) << c.type << " " << c.d << " " << c.massA;
        EXPECT_NEAR(l.b->x, c.bx, 1e-5) << c.type << " " << c.d << " " << c.massA;
    }
    Link off(12);
    off.e.ITERATIONS = 0;
    off.e.Update();
    EXPECT_FLOAT_EQ(off.b->x, 12);
}

TEST(PhysStep, LinksSideBySideCorrectAsEachDoesAlone) {
    // Links that share no particle are relaxed four at a time: every kind,
    // side by side in one world, ends where it ends alone (see above), and
    // a stretched sticky link among them lets go.
    struct Case {
        int type;
        float d, massA;
        float ax, bx;
        bool sticky;
    } cases[] = {
        {TPhysEngine::PULL, 8, 1, 0, 8, false},        {TPhysEngine::PUSH, 12, 1, 0, 12, false},
        {TPhysEngine::PULL, 12, 1, 1, 11, false},      {TPhysEngine::PUSH, 8, 1, -1, 9, false},
        {TPhysEngine::PULLPUSH, 12, 3, 1.5f, 11.5f, false}, {7, 12, 1, 0, 12, false},
        {TPhysEngine::PULLPUSH, 12, 0, 0, 12, false},  {TPhysEngine::PULLPUSH, 16, 1, 3, 13, true},
        {TPhysEngine::PULLPUSH, 8, 1, -1, 9, false},
    };
    TPhysEngine e;
    e.GRAVITY = 0;
    std::vector<TPhysParticlePtr> a, b;
    std::vector<TPhysConstraintPtr> links;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const float y = 1000.0f * static_cast<float>(i);
        auto g = TPhysEngine_Group::Create(&e);
        a.push_back(TPhysEngine_Particle::Create(g, 0, y, &e));
        b.push_back(TPhysEngine_Particle::Create(g, 10, y, &e));
        links.push_back(TPhysEngine_Constraint::Create(g, a.back(), b.back(), &e));
        links.back()->ctype = c.type;
        links.back()->temporary = c.sticky;
        a.back()->mass = c.massA;
        if (c.massA == 0) b.back()->mass = 0;
        b.back()->Position(c.d, y);
    }
    e.Update();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_NEAR(a[i]->x, c.ax, 1e-5) << i;
        EXPECT_NEAR(b[i]->x, c.bx, 1e-5) << i;
        EXPECT_EQ(links[i]->p1 == nullptr, c.sticky) << i << ": only the stretched sticky link lets go";
    }
    EXPECT_EQ(e.Constraints.Count(), std::size(cases) - 1);
}

TEST(PhysStep, ALinkRemovedBetweenStepsHoldsNoLonger) {
    // The step keeps its links from one step to the next while none is
    // made or dropped; one dropped between steps must not pull in the next.
    Link l(10);
    for (int i = 0; i < 3; ++i) l.e.Update();
    l.b->Position(14, 0);
    l.c->Remove();
    l.e.Update();
    EXPECT_FLOAT_EQ(l.a->x, 0);
    EXPECT_FLOAT_EQ(l.b->x, 14);
}

TEST(PhysStep, ALinkChangedBetweenStepsIsRelaxedAsItNowStands) {
    // A link at rest for a few steps, then changed by its owner: the next
    // step measures it as it now is.
    struct Case {
        const char* change;
        float ax, ay, bx;
    } cases[] = {
        {"longer", -1, 0, 11},       // 10 apart, held to 12: each end gives 1
        {"softer", -0.5f, 0, 10.5f}, // half as stiff: half the correction
        {"pull only", 0, 0, 10},     // squeezed, and a PULL link lets that be
        {"replaced", 0, -1, 10},     // another link, to a third particle
    };
    for (const Case& k : cases) {
        Link l(10);
        auto third = TPhysEngine_Particle::Create(l.g, 0, 10, &l.e);
        for (int i = 0; i < 3; ++i) l.e.Update();
        const std::string change = k.change;
        l.c->length = 12;
        if (change == "softer") l.c->stiffness = 0.5f;
        if (change == "pull only") l.c->ctype = TPhysEngine::PULL;
        if (change == "replaced") {
            l.c->Remove();
            TPhysEngine_Constraint::Create(l.g, third, l.a, &l.e)->length = 12;
        }
        l.e.Update();
        EXPECT_NEAR(l.a->x, k.ax, 1e-5) << change;
        EXPECT_NEAR(l.a->y, k.ay, 1e-5) << change;
        EXPECT_NEAR(l.b->x, k.bx, 1e-5) << change;
    }
}

TEST(PhysStep, ALinkToAnotherWorldsParticleCorrectsBothEnds) {
    // This world moves its own end; the other end keeps its share of the
    // correction for its own world's step.
    TPhysEngine other;
    auto og = TPhysEngine_Group::Create(&other);
    auto far = TPhysEngine_Particle::Create(og, 10, 0, &other);
    Link l(10);
    ASSERT_TRUE(TPhysEngine_Constraint::Create(l.g, l.a, far, &l.e));
    far->Position(12, 0);
    l.e.Update();
    EXPECT_NEAR(l.a->x, 1, 1e-5);
    EXPECT_FLOAT_EQ(far->x, 12);
    EXPECT_NEAR(far->tx, -1, 1e-5);
}

TEST(PhysStep, BreakablePinsLetGoAtOnePointSixTimesTheLength) {
    for (float d : {15.0f, 16.0f}) {
        Link l(d);
        l.a->static_ = 1;
        l.a->breakable = 1;
        l.e.SatisfyConstraints();
        EXPECT_EQ(l.a->static_, d >= 16 ? 0 : 1) << d;
        if (d < 16) {
            EXPECT_FLOAT_EQ(l.a->x, 0) << "a pin never moves";
        }
    }
}

// Two one-particle bodies side by side, d apart, each in its own group.
struct Pair {
    TPhysEngine e;
    TPhysGroupPtr g1 = TPhysEngine_Group::Create(&e), g2 = TPhysEngine_Group::Create(&e);
    TPhysParticlePtr p1, p2;
    explicit Pair(float d) {
        e.GRAVITY = 0;
        p1 = TPhysEngine_Particle::Create(g1, 100, 100, &e);
        p2 = TPhysEngine_Particle::Create(g2, 100 + d, 100, &e);
        e.Update();  // the first step only measures the bounding circles
    }
};

TEST(PhysStep, StickyParticlesLinkOnContactAndLetGoWhenStretched) {
    Pair w(17);
    w.p1->sticky = w.p2->sticky = 1;
    w.e.Update();
    ASSERT_EQ(w.e.Constraints.Count(), 1u);
    TPhysConstraintPtr link = w.e.Constraints.First();
    EXPECT_EQ(link->temporary, 1);
    EXPECT_FLOAT_EQ(link->length, 17);
    EXPECT_EQ(w.g1->frstc, link);
    w.p2->Position(100 + 21.4f, 100);
    w.e.SatisfyConstraints();
    EXPECT_EQ(w.e.Constraints.Count(), 1u);
    w.p1->Position(100, 100);
    w.p2->Position(100 + 21.6f, 100);
    w.e.SatisfyConstraints();
    EXPECT_TRUE(w.e.Constraints.IsEmpty());
    EXPECT_FALSE(w.g1->frstc);

    Pair apart(20);  // more than 3 beyond contact
    apart.p1->sticky = apart.p2->sticky = 1;
    apart.e.Update();
    EXPECT_TRUE(apart.e.Constraints.IsEmpty());
}

TEST(PhysStep, ContactsAreBookedForTheBoxLogic) {
    const int saved = gTime;
    gTime = 5000;
    struct Case {
        int class1, class2, boss2;
        size_t list3, list, bonus, list2;
        int parazite, class1After;
    } cases[] = {
        {3, 3, 0, 2, 2, 0, 0, 0, 3},   {3, 4, 0, 2, 0, 0, 0, 0, 3},   {3, 9, 0, 2, 0, 1, 0, 0, 3},
        {3, 8, 0, 2, 0, 0, 1, 1, 3},   {3, 11, 6, 2, 0, 0, 1, 3, 3},  {3, 11, 2, 2, 0, 0, 1, 1, 3},
        {0, 3, 0, 0, 0, 0, 0, 0, 0},   {100, 0, 0, 0, 0, 0, 0, 0, 200},
    };
    for (const auto& c : cases) {
        Pair w(10);
        w.g1->class_ = c.class1;
        w.g2->class_ = c.class2;
        w.g2->boss_class = c.boss2;
        w.g1->Released = w.g2->Released = 1;
        w.g1->Active = 1;
        w.g1->fall = 1;
        w.e.Update();
        const std::string what = std::to_string(c.class1) + " on " + std::to_string(c.class2);
        EXPECT_EQ(w.g1->CollideList3.Count(), c.list3) << what;
        EXPECT_EQ(w.g1->CollideList.Count(), c.list) << what;
        EXPECT_EQ(w.g1->CollideListBonus.Count(), c.bonus) << what;
        EXPECT_EQ(w.g1->CollideList2.Count(), c.list2) << what;
        EXPECT_EQ(w.g1->ParaziteOnBoard, c.parazite) << what;
        EXPECT_EQ(w.g1->class_, c.class1After) << what;
        EXPECT_EQ(w.g1->ActiveStartTime, c.list3 ? 5000 : 0) << what;
        EXPECT_EQ(w.g1->fall, c.class1 && c.class2 ? 0 : 1) << what;
        EXPECT_TRUE(w.g2->CollideList2.IsEmpty()) << what;
        if (c.list3) {
            EXPECT_EQ(w.g1->CollideList3.First(), w.g2) << what;
        }
    }
    // A body that touches nothing keeps what the box logic left in its lists.
    Pair far(100);
    far.g1->class_ = far.g2->class_ = 3;
    far.g1->CollideList3.AddLast(far.g2);
    far.e.Update();
    EXPECT_EQ(far.g1->CollideList3.Count(), 1u);
    EXPECT_TRUE(far.g2->CollideList3.IsEmpty());
    gTime = saved;
}

// Chains are public: a body's chain may run on into another's particle.
// That particle is still one: a push it takes in one body's contacts is
// where the other body's contacts find it, in the same step.
TEST(PhysStep, AParticleInTwoChainsIsPushedAsOne) {
    Pair w(10);
    w.p2->nxt = w.p1;  // g2's chain: p2, then g1's p1
    w.g2->selfcollision = 1;
    w.e.Update();
    // g1 meets g2: p1 and p2 push apart by 3 each; p1 then meets itself,
    // moved 3 from where its row began, and takes that push both ways.
    // g2's own contacts and its visit to g1 find the two exactly touching.
    EXPECT_FLOAT_EQ(w.p1->x, 97);
    EXPECT_FLOAT_EQ(w.p2->x, 113);
    EXPECT_FLOAT_EQ(w.p1->ox, 100);
    EXPECT_FLOAT_EQ(w.p2->ox, 110);
    w.p2->nxt = nullptr;
}

TEST(PhysStep, MasslessOverlapsStayFinite) {
    Pair w(4);
    w.p1->mass = w.p2->mass = 0;
    w.e.Update();
    EXPECT_TRUE(std::isfinite(w.p1->x) && std::isfinite(w.p2->x));
    EXPECT_FLOAT_EQ(w.p2->x - w.p1->x, 4);
}

// Bodies carried far beyond the screen on both sides (a world member asks
// for them there, is kept within reach, and they are moved on): their
// centres saturate at the ends of int, and the broad phase's distance between
// them must not overflow (the sanitizer pass stops here otherwise).
TEST(PhysStep, BodiesAtTheEndsOfTheNumberRangeStayApart) {
    TPhysEngine e;
    ASSERT_EQ(e.LoadWorldOld(FixturePath("world/edge_of_int_world.xml")), 1);
    TPhysEngine_Group::Find("east", &e)->Translate(3e9f, 0);
    TPhysEngine_Group::Find("west", &e)->Translate(-3e9f, 0);
    TForce::Create(100, 100, 50, 10, 1000, &e, 1);  // a blast measures its distance to every particle
    for (int i = 0; i < 3; ++i) e.Update();
    const TPhysGroupPtr east = TPhysEngine_Group::Find("east", &e), west = TPhysEngine_Group::Find("west", &e);
    ASSERT_TRUE(east && west);
    EXPECT_EQ(east->centerx, std::numeric_limits<int>::max());
    EXPECT_EQ(west->centerx, std::numeric_limits<int>::min());
    EXPECT_TRUE(east->CollideList3.IsEmpty());
    EXPECT_TRUE(west->CollideList3.IsEmpty());
}

TEST(PhysStep, ABoxPileSettlesWithoutPenetration) {
    TPhysEngine e;
    TSmallPileLayout layout;
    layout.boxes = 24;
    layout.columns = 6;
    layout.left = 0;
    layout.right = 400;
    BuildSmallBoxPile(e, layout);
    for (int i = 0; i < 280; ++i) e.Update();
    std::vector<std::pair<float, float>> before;
    for (const auto& p : e.Particles) before.push_back({p->x, p->y});
    for (int i = 0; i < 20; ++i) e.Update();

    // Resting particles carry their last push-out as velocity, so "at rest"
    // is measured as travel over the last 20 steps.
    const float floorTop = layout.floorY - 8;
    float deepest = 0, travel = 0;
    size_t k = 0;
    for (const auto& p : e.Particles) {
        deepest = std::max(deepest, p->y + p->radius - floorTop);
        deepest = std::max(deepest, layout.left + 8 - (p->x - p->radius));
        deepest = std::max(deepest, p->x + p->radius - (layout.right - 8));
        travel = std::max(travel, std::hypot(p->x - before[k].first, p->y - before[k].second));
        ++k;
    }
    const auto groups = e.Groups.ToVector();
    for (size_t i = 0; i < groups.size(); ++i)
        for (size_t j = i + 1; j < groups.size(); ++j)
            for (auto a = groups[i]->frstp; a; a = a->nxt)
                for (auto b = groups[j]->frstp; b; b = b->nxt)
                    deepest = std::max(deepest, a->radius + b->radius -
                                                    std::hypot(a->x - b->x, a->y - b->y));
    EXPECT_LT(deepest, 1.0f);
    EXPECT_LT(travel, 0.5f);

    // Sticky links came and went all along; the list is still longest first.
    float previous = 1e9f;
    size_t sticky = 0;
    for (const auto& c : e.Constraints) {
        EXPECT_LE(c->length, previous);
        previous = c->length;
        sticky += c->temporary;
    }
    EXPECT_GT(sticky, 0u);
}

// The broad phase sweeps along the axis the bodies spread most along: a
// narrow stack along y, the same stack beside a far body (an empty group
// at the origin) along x. Both must find the same pairs, so the same result.
TEST(PhysStep, ATallStackMovesAlikeSweptAlongEitherAxis) {
    TSmallPileLayout layout;
    layout.boxes = 16;
    layout.columns = 2;
    layout.left = 10000;
    layout.right = 10160;
    TPhysEngine tall, wide;
    BuildSmallBoxPile(tall, layout);
    BuildSmallBoxPile(wide, layout);
    TPhysEngine_Group::Create(&wide);
    for (int i = 0; i < 200; ++i) {
        tall.Update();
        wide.Update();
    }
    const auto a = tall.Particles.ToVector(), b = wide.Particles.ToVector();
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k]->x, b[k]->x) << k;
        EXPECT_EQ(a[k]->y, b[k]->y) << k;
    }
    EXPECT_EQ(tall.Constraints.Count(), wide.Constraints.Count());
}

// A walled field of pegs at many angles (a point, level and steep ones)
// with small boxes and loose particles of several radii thrown through it;
// from: the engine's StaticGridFrom.
void BuildPegField(TPhysEngine& e, size_t from) {
    e.StaticGridFrom = from;
    e.ITERATIONS = 3;
    TPhysEngine_Static::Create(0, 900, 900, 900, 1.0f, 8, 1, &e);
    TPhysEngine_Static::Create(0, 0, 0, 900, 0.5f, 8, 1, &e);
    TPhysEngine_Static::Create(900, 0, 900, 900, 0.5f, 8, 1, &e);
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 7; ++col) {
            const float x = 60 + 120 * static_cast<float>(col) + (row % 2 ? 60.0f : 0.0f);
            const float y = 200 + 110 * static_cast<float>(row);
            const float angle = 0.45f * static_cast<float>(row * 7 + col);
            const float half = static_cast<float>((row + col) % 4) * 14;  // 0: a point
            TPhysEngine_Static::Create(x - half * std::cos(angle), y - half * std::sin(angle),
                                       x + half * std::cos(angle), y + half * std::sin(angle),
                                       0.3f + 0.1f * static_cast<float>(col % 3), 3 + static_cast<float>(row % 3) * 4,
                                       1, &e);
        }
    for (int i = 0; i < 12; ++i) AddBoxBody(e, 80 + 62 * static_cast<float>(i), 60 + 25 * static_cast<float>(i % 3), 0.3f);
    for (int i = 0; i < 30; ++i) {
        TPhysGroupPtr g = TPhysEngine_Group::Create(&e);
        TPhysParticlePtr p = TPhysEngine_Particle::Create(g, 30 + 28 * static_cast<float>(i), 20, &e);
        p->radius = 3 + static_cast<float>(i % 5) * 3;
        p->ox = p->x - static_cast<float>(i % 7 - 3) * 4;  // thrown sideways
        p->oy = p->y + (i % 4 == 0 ? 30 : 0);              // some fast enough to cut their moves
    }
}

TEST(PhysStep, ALongMoveLandsWhereItsSubStepsTakenOneByOneLand) {
    // A move of several sub-steps whose path stays clear of every static's
    // box skips the tests on the way; it must end bit for bit where the
    // same sub-steps taken as single moves end, also when the path ends a
    // hair either side of the box (near the origin and far from it).
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0, 1);
    int compared = 0, hits = 0;
    for (float far : {0.0f, 30000.0f})
        for (int k = 0; k < 4000; ++k) {
            TPhysEngine e;
            TPhysEngine_Static::Create(far - 100, far + 100, far + 100, far + 100, 0.5f, 2, 1, &e);
            TPhysGroupPtr g = TPhysEngine_Group::Create(&e);
            TPhysParticlePtr whole = TPhysEngine_Particle::Create(g, 0, 0, &e);
            TPhysParticlePtr steps = TPhysEngine_Particle::Create(g, 0, 0, &e);
            // The box widened by the radius starts at y = far + 90.
            const float x0 = far - 150 + 300 * unit(rng), y0 = far + 85 * unit(rng);
            const float yEnd = far + 90 + (unit(rng) - 0.5f) * 2e-3f * (1 + far / 100);
            const float dx = (unit(rng) - 0.5f) * 200, dy = yEnd - y0;
            const float L = std::sqrt(dx * dx + dy * dy), nf = std::ceil(L / 8);
            const float sx = dx / nf, sy = dy / nf;
            // Only where one sub-step alone is one move of its own.
            if (nf < 2 || nf > 50 || !(std::sqrt(sx * sx + sy * sy) / 8 <= 1)) continue;
            whole->Position(x0, y0);
            steps->Position(x0, y0);
            whole->Move(dx, dy);
            for (int i = 0; i < static_cast<int>(nf); ++i) steps->Move(sx, sy);
            ASSERT_EQ(whole->x, steps->x) << "case " << k << " far " << far;
            ASSERT_EQ(whole->y, steps->y) << "case " << k << " far " << far;
            ASSERT_EQ(whole->col_occured, steps->col_occured) << "case " << k << " far " << far;
            ++compared;
            hits += whole->col_occured;
        }
    EXPECT_GT(compared, 6000);
    EXPECT_GT(hits, 1000);  // the static was met as well as grazed
    EXPECT_LT(hits, compared - 1000);
}

TEST(PhysStep, TheStaticGridFindsWhatTestingEveryStaticFinds) {
    // The same field stepped twice, once asking the grid of the statics,
    // once testing every static; a static moves, one goes and one comes on
    // the way. Every position must come out bit for bit the same.
    TPhysEngine grid, every;
    BuildPegField(grid, 0);
    BuildPegField(every, std::numeric_limits<size_t>::max());
    const auto gp = grid.Particles.ToVector(), ep = every.Particles.ToVector();
    ASSERT_EQ(gp.size(), ep.size());
    int hits = 0;
    for (int step = 0; step < 400; ++step) {
        for (TPhysEngine* e : {&grid, &every}) {
            const auto statics = e->Statics.ToVector();
            if (step == 100) statics[10]->Move(35, -20);
            if (step == 160) statics[20]->Remove();
            if (step == 220) TPhysEngine_Static::Create(100, 600, 800, 520, 0.8f, 10, 1, e);
            e->Update();
        }
        for (size_t k = 0; k < gp.size(); ++k) {
            ASSERT_EQ(gp[k]->x, ep[k]->x) << "step " << step << ", particle " << k;
            ASSERT_EQ(gp[k]->y, ep[k]->y) << "step " << step << ", particle " << k;
            ASSERT_EQ(gp[k]->ox, ep[k]->ox) << "step " << step << ", particle " << k;
            ASSERT_EQ(gp[k]->col_occured, ep[k]->col_occured) << "step " << step << ", particle " << k;
            hits += gp[k]->col_occured;
        }
    }
    EXPECT_GT(hits, 1000);  // the field was met, not missed
}

TEST(PhysStep, AStaticsPushCarriesTheParticleToTheGridCellOfTheNext) {
    // A particle left deep in a big round peg is thrown out of it, two grid
    // cells down, onto a ledge listed after the peg; the ledge must still
    // push it back, as it does when every static is tested.
    float y[2];
    for (int grid = 0; grid < 2; ++grid) {
        TPhysEngine e;
        e.StaticGridFrom = grid ? 0 : std::numeric_limits<size_t>::max();
        e.GRAVITY = 0;
        TPhysEngine_Static::Create(0, 0, 0, 0, 1.0f, 40, 1, &e);
        TPhysEngine_Static::Create(-100, 70, 100, 70, 1.0f, 8, 1, &e);
        TPhysGroupPtr g = TPhysEngine_Group::Create(&e);
        TPhysParticlePtr p = TPhysEngine_Particle::Create(g, 0, 5, &e);
        p->radius = 15;
        p->oy = 4.5f;  // falling slowly
        e.Update();
        y[grid] = p->y;
    }
    EXPECT_FLOAT_EQ(y[0], 70 - 23);
    EXPECT_EQ(y[1], y[0]);
}

}  // namespace
