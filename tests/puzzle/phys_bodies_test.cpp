// The physics engine's bodies: names, constraint order, removal, placement,
// rotation, statics and force fields.
#include <algorithm>
#include <cmath>

#include "framework/core/main_loop.h"
#include "framework/text/log.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/physics/phys_engine.h"
#include "support/test_env.h"

namespace {

std::vector<std::string> Names(const TPhysGroupPtr& g) {
    std::vector<std::string> out;
    for (TPhysParticlePtr p = g->frstp; p; p = p->nxt) out.push_back(p->name);
    return out;
}

TEST(PhysBodies, ParticlesAndConstraintsGetUniqueNamesInCreationOrder) {
    TPhysEngine e;
    auto g = TPhysEngine_Group::Create(&e);
    auto a = TPhysEngine_Particle::Create(g, 0, 0, &e);
    auto b = TPhysEngine_Particle::Create(g, 10, 0, &e);
    auto c = TPhysEngine_Particle::Create(g, 20, 0, &e);
    EXPECT_EQ(Names(g), (std::vector<std::string>{"particle", "particle(2)", "particle(3)"}));
    b->Remove();
    auto d = TPhysEngine_Particle::Create(g, 30, 0, &e);
    EXPECT_EQ(d->name, "particle(2)");
    EXPECT_EQ(Names(g), (std::vector<std::string>{"particle", "particle(3)", "particle(2)"}));
    EXPECT_EQ(TPhysEngine_Particle::Find(g, "particle(3)"), c);

    auto k1 = TPhysEngine_Constraint::Create(g, a, c, &e);
    auto k2 = TPhysEngine_Constraint::Create(g, a, d, &e);
    EXPECT_EQ(k1->name, "constraint");
    EXPECT_EQ(k2->name, "constraint(2)");
    EXPECT_EQ(TPhysEngine_Constraint::Find(g, "constraint(2)"), k2);
    // Groups keep the name they are given, repeated or not.
    auto g2 = TPhysEngine_Group::Create(&e);
    EXPECT_EQ(g2->name, "group");
    EXPECT_EQ(TPhysEngine_Group::Find("group", &e), g);
}

// Names a file gives (kept as they stand) and renames count for the next
// unique name; a name given up is free again.
TEST(PhysBodies, UniqueNamesKnowEveryNameTheGroupCarries) {
    TPhysEngine e;
    auto g = TPhysEngine_Group::Create(&e);
    auto a = TPhysEngine_Particle::Create(g, 0, 0, &e);
    auto b = TPhysEngine_Particle::Create(g, 0, 0, &e);
    a->SetName("particle(3)");
    b->SetName("particle(3)");  // a file may repeat a name
    auto c = TPhysEngine_Particle::Create(g, 0, 0, &e);
    EXPECT_EQ(c->name, "particle");
    EXPECT_EQ(TPhysEngine_Particle::Create(g, 0, 0, &e)->name, "particle(2)");
    EXPECT_EQ(TPhysEngine_Particle::Create(g, 0, 0, &e)->name, "particle(4)");
    a->Remove();
    EXPECT_EQ(TPhysEngine_Particle::Create(g, 0, 0, &e)->name, "particle(5)") << "b still carries particle(3)";
    b->Rename("bob");
    EXPECT_EQ(b->name, "bob");
    EXPECT_EQ(TPhysEngine_Particle::Create(g, 0, 0, &e)->name, "particle(3)");
    EXPECT_EQ(TPhysEngine_Particle::Create(g, 0, 0, &e)->name, "particle(6)");
    // A name that looks numbered is a base of its own too.
    auto d = TPhysEngine_Particle::Create(g, 0, 0, &e);
    d->Rename("bob(2)");
    EXPECT_EQ(d->name, "bob(2)");
    d->Rename("bob");
    EXPECT_EQ(d->name, "bob(3)") << "its own name counts while it looks";
    EXPECT_EQ(Names(g).size(), 8u);
}

// Thousands of particles in one group: each new one is appended and named
// without walking the chain, so the chain stays in creation order and every
// name is unique.
TEST(PhysBodies, ALargeGroupKeepsOrderAndUniqueNames) {
    TPhysEngine e;
    auto g = TPhysEngine_Group::Create(&e);
    std::vector<TPhysParticlePtr> made;
    for (int i = 0; i < 4000; ++i) made.push_back(TPhysEngine_Particle::Create(g, float(i), 0, &e));
    made[3999]->Remove();
    made[1]->Remove();
    made.push_back(TPhysEngine_Particle::Create(g, 1, 0, &e));
    EXPECT_EQ(made.back()->name, "particle(2)");
    std::vector<std::string> names = Names(g);
    ASSERT_EQ(names.size(), 3999u);
    EXPECT_EQ(names.back(), "particle(2)") << "appended after the removed last one";
    EXPECT_EQ(names[1], "particle(3)");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

TEST(PhysBodies, CreatorsRefuseMissingPartsAndDuplicateLinks) {
    TPhysEngine e;
    auto g = TPhysEngine_Group::Create(&e);
    auto other = TPhysEngine_Group::Create(&e);
    auto a = TPhysEngine_Particle::Create(g, 0, 0, &e);
    auto b = TPhysEngine_Particle::Create(g, 10, 0, &e);
    EXPECT_FALSE(TPhysEngine_Group::Create(nullptr));
    EXPECT_FALSE(TPhysEngine_Particle::Create(nullptr, 0, 0, &e));
    EXPECT_FALSE(TPhysEngine_Particle::Create(g, 0, 0, nullptr));
    EXPECT_FALSE(TPhysEngine_Constraint::Create(g, a, a, &e));
    EXPECT_FALSE(TPhysEngine_Constraint::Create(g, a, nullptr, &e));
    ASSERT_TRUE(TPhysEngine_Constraint::Create(g, a, b, &e));
    EXPECT_FALSE(TPhysEngine_Constraint::Create(g, b, a, &e));
    EXPECT_FALSE(TPhysEngine_Constraint::Create(other, b, a, &e));
    EXPECT_EQ(e.Constraints.Count(), 1u);
}

// Links made between steps are placed through the step's own copies of the
// list; made before any step, through the list itself: the same order.
TEST(PhysBodies, ConstraintsAreListedLongestFirstByTheirCreationLength) {
    for (bool stepping : {false, true}) {
        TPhysEngine e;
        e.GRAVITY = 0;
        auto g = TPhysEngine_Group::Create(&e);
        auto origin = TPhysEngine_Particle::Create(g, 0, 0, &e);
        std::vector<TPhysConstraintPtr> made;
        for (float len : {10.0f, 30.0f, 20.0f, 30.0f}) {
            made.push_back(TPhysEngine_Constraint::Create(g, origin, TPhysEngine_Particle::Create(g, len, 0, &e), &e));
            if (stepping) e.Update();
        }
        EXPECT_EQ(e.Constraints.ToVector(), (std::vector<TPhysConstraintPtr>{made[1], made[3], made[2], made[0]}))
            << stepping;
        // A later change of length leaves the order alone.
        made[0]->length = 100;
        g->Scale(2);
        auto shortest = TPhysEngine_Constraint::Create(g, made[1]->p2, made[2]->p2, &e);  // 10 long
        EXPECT_EQ(e.Constraints.ToVector(),
                  (std::vector<TPhysConstraintPtr>{made[1], made[3], made[2], made[0], shortest}))
            << stepping;
    }
}

// A body grows no larger than a scene may hold it: a box of the largest
// size a level gives, made a boss by the brownie (half as large again), keeps
// its largest particle within a scene's radius, its links in proportion.
TEST(PhysBodies, ABodyGrowsNoLargerThanASceneMayHoldIt) {
    TTempDir logDir;
    LogOpen(logDir.Path());
    TPhysEngine e;
    auto g = TPhysEngine_Group::Create(&e);
    auto centre = TPhysEngine_Particle::Create(g, 0, 0, &e);
    auto corner = TPhysEngine_Particle::Create(g, 32, 32, &e);
    centre->radius = 48;
    corner->radius = 16;
    auto link = TPhysEngine_Constraint::Create(g, centre, corner, &e);
    link->length = 64;
    g->Scale(kPackBoxScale.hi);
    EXPECT_FLOAT_EQ(centre->radius, 48 * kPackBoxScale.hi);
    g->Scale(1.5f);
    EXPECT_FLOAT_EQ(centre->radius, kPackRadius.hi);
    EXPECT_FLOAT_EQ(corner->radius, kPackRadius.hi / 3);
    EXPECT_FLOAT_EQ(link->length, kPackRadius.hi * 4 / 3);
    g->Scale(0.5f);  // shrinking is never held back
    EXPECT_FLOAT_EQ(centre->radius, kPackRadius.hi / 2);
    LogClose();
    EXPECT_NE(ReadFileText(logDir.File("log.xml")).find("would outgrow a scene"), std::string::npos);
}

TEST(PhysBodies, RemovingAParticleTakesEveryLinkThroughIt) {
    TPhysEngine e;
    auto g1 = TPhysEngine_Group::Create(&e);
    auto g2 = TPhysEngine_Group::Create(&e);
    auto a = TPhysEngine_Particle::Create(g1, 0, 0, &e);
    auto b = TPhysEngine_Particle::Create(g1, 10, 0, &e);
    auto c = TPhysEngine_Particle::Create(g2, 20, 0, &e);
    TPhysEngine_Constraint::Create(g1, a, b, &e);
    auto across = TPhysEngine_Constraint::Create(g2, c, b, &e);  // lives in the other group
    TPhysEngine_Constraint::Create(g1, a, c, &e);
    b->Remove();
    EXPECT_EQ(e.Constraints.Count(), 1u);
    EXPECT_FALSE(g2->frstc);
    EXPECT_FALSE(across->p1);
    EXPECT_EQ(Names(g1), std::vector<std::string>{"particle"});
    EXPECT_EQ(e.Particles.Count(), 2u);
    // The pair (a, b) is free again for a new particle.
    auto b2 = TPhysEngine_Particle::Create(g1, 10, 0, &e);
    EXPECT_TRUE(TPhysEngine_Constraint::Create(g1, a, b2, &e));

    g1->Remove();
    EXPECT_EQ(e.Groups.Count(), 1u);
    EXPECT_EQ(e.Particles.Count(), 1u);
    EXPECT_TRUE(e.Constraints.IsEmpty());
}

TEST(PhysBodies, NewAndClearedEnginesSwapTheStopLimits) {
    TPhysEngine e;
    EXPECT_FLOAT_EQ(e.STOPLIMIT, 0.1f);
    EXPECT_FLOAT_EQ(e.COLSTOPLIMIT, 0.05f);
    auto g = TPhysEngine_Group::Create(&e);
    TPhysEngine_Particle::Create(g, 0, 0, &e);
    TPhysEngine_Static::Create(0, 0, 1, 1, 1, 1, 1, &e);
    TForce::Create(0, 0, 10, 1, 100, &e, 1);
    e.GRAVITY = 5;
    e.GRAVITYX = 3;
    e.RANGEWIDTH = 40;
    e.ITERATIONS = 4;
    e.ClearWorld();
    EXPECT_FLOAT_EQ(e.STOPLIMIT, 0.05f);
    EXPECT_FLOAT_EQ(e.COLSTOPLIMIT, 0.1f);
    EXPECT_FLOAT_EQ(e.GRAVITY, 100);
    EXPECT_EQ(e.ITERATIONS, 1);
    EXPECT_FLOAT_EQ(e.GRAVITYX, 3);
    EXPECT_EQ(e.RANGEWIDTH, 40);
    EXPECT_EQ(e.Forces.Count(), 1u);
    EXPECT_TRUE(e.Groups.IsEmpty() && e.Particles.IsEmpty() && e.Statics.IsEmpty());
}

TEST(PhysBodies, GroupPlacementKeepsOrStopsTheMotion) {
    TPhysEngine e;
    auto g = TPhysEngine_Group::Create(&e);
    auto a = TPhysEngine_Particle::Create(g, 0, 0, &e);
    auto b = TPhysEngine_Particle::Create(g, 20, 11, &e);
    a->ox = -3;  // moving 3 to the right
    g->Position(100, 100, 0);
    EXPECT_EQ(g->centerx, 10);
    EXPECT_EQ(g->centery, 5);  // 5.5 truncated
    EXPECT_FLOAT_EQ(a->x, 90);
    EXPECT_FLOAT_EQ(a->x - a->ox, 3);
    g->Position(0, 0, 1);
    EXPECT_FLOAT_EQ(a->x - a->ox, 0);
    EXPECT_FLOAT_EQ(b->y, 6);

    b->mass = 0;
    g->Move(5, 0);
    EXPECT_FLOAT_EQ(a->x, -10 + 5);
    EXPECT_FLOAT_EQ(b->x, 10);
}

TEST(PhysBodies, TurnAndRotateSpinAboutTheStoredCentre) {
    TPhysEngine e;
    auto g = TPhysEngine_Group::Create(&e);
    auto a = TPhysEngine_Particle::Create(g, 110, 100, &e);
    auto b = TPhysEngine_Particle::Create(g, 90, 100, &e);
    g->Rotate(90);  // no centre yet: measured as (100, 100)
    EXPECT_NEAR(a->x, 100, 1e-3);
    EXPECT_NEAR(a->y, 110, 1e-3);
    EXPECT_FLOAT_EQ(a->x, a->ox);
    // A stored centre is used as it stands, even when stale.
    g->centerx = 90;
    g->centery = 100;
    g->Turn(180);
    EXPECT_NEAR(a->x, 80, 1e-3);
    EXPECT_NEAR(a->y, 90, 1e-3);
    EXPECT_NEAR(a->x - a->ox, -20, 1e-3) << "a turn keeps its motion as velocity";
    EXPECT_NEAR(b->x, 80, 1e-3);
    EXPECT_NEAR(b->y, 110, 1e-3);
}

TEST(PhysBodies, StaticsKeepTheirBoundingBoxAndMoveFromTheirReference) {
    TPhysEngine e;
    auto s = TPhysEngine_Static::Create(10, 40, 30, 20, 0.5f, 6, 1, &e);
    EXPECT_FLOAT_EQ(s->minx, 4);
    EXPECT_FLOAT_EQ(s->maxx, 36);
    EXPECT_FLOAT_EQ(s->miny, 14);
    EXPECT_FLOAT_EQ(s->maxy, 46);
    s->Position(5, 7);  // ox, oy are 0
    EXPECT_FLOAT_EQ(s->x1, 15);
    EXPECT_FLOAT_EQ(s->y2, 27);
    EXPECT_FLOAT_EQ(s->miny, 21);
    auto loose = TPhysEngine_Static::Create(0, 0, 1, 1, 1, 1, 0, &e);
    EXPECT_EQ(e.Statics.Count(), 1u);
    s->Remove();
    EXPECT_TRUE(e.Statics.IsEmpty());
}

TEST(PhysBodies, ForceFieldsPushOutwardsInWholeDegrees) {
    TPhysEngine e;
    auto f = TForce::Create(100, 100, 100, 10, 500, &e, 0);
    struct Case {
        int px, py, underwater;
        float fx, fy;
    } cases[] = {
        {150, 100, 0, 5, 0},
        {200, 100, 0, 0, 0},  // on the rim: nothing
        {150, 100, 1, 2.5f, 0},
        {100, 50, 0, 0, -5},
        {150, 101, 0, 10 * std::cos(1 * 3.14159265f / 180) * std::sqrt(2501.0f) / 100,
         10 * std::sin(1 * 3.14159265f / 180) * std::sqrt(2501.0f) / 100},  // 1.15 degrees counts as 1
    };
    for (const auto& c : cases) {
        float fx = 0, fy = 0;
        f->Force(c.px, c.py, fx, fy, c.underwater);
        EXPECT_NEAR(fx, c.fx, 1e-5) << c.px << "," << c.py;
        EXPECT_NEAR(fy, c.fy, 1e-5) << c.px << "," << c.py;
    }
}

TEST(PhysBodies, ForcesExpireAfterTheirLifeUnlessConstant) {
    const int saved = gTime;
    gTime = 1000;
    TPhysEngine e;
    auto brief = TForce::Create(0, 0, 10, 1, 200, &e, 0);
    auto lasting = TForce::Create(0, 0, 10, 1, 200, &e, 1);
    gTime = 1200;
    e.UpdateForces();
    EXPECT_EQ(e.Forces.Count(), 2u);
    gTime = 1201;
    e.UpdateForces();
    EXPECT_EQ(e.Forces.ToVector(), std::vector<TForcePtr>{lasting});
    EXPECT_EQ(brief->death, 1);
    gTime = saved;
}

}  // namespace
