// Sticky links on a crowded scene, a body's chain of links as links come and
// go, and the contact record the box logic walks.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "puzzle/physics/phys_engine.h"
#include "support/test_env.h"

namespace {

size_t StickyLinks(const TPhysEngine& e) {
    size_t n = 0;
    for (const auto& c : e.Constraints) n += c->temporary;
    return n;
}

size_t MostStickyOnOne(const TPhysEngine& e) {
    size_t most = 0;
    for (const auto& p : e.Particles) {
        size_t n = 0;
        for (const auto& c : e.Constraints) n += c->temporary && (c->p1 == p || c->p2 == p);
        most = std::max(most, n);
    }
    return most;
}

// One-particle sticky bodies: every pair at 17 apart (radii 8) is in
// sticky range, so each scene offers more links than the engine allows.
TEST(PhysLinks, ACrowdOfStickyParticlesKnitsABoundedWeb) {
    struct Case {
        const char* what;
        bool star;  // a big particle ringed by 16 small ones; else a triangular lattice
        size_t mostOnOne;
    } cases[] = {
        {"triangular lattice: six neighbours each, two links per particle at most", false, 6},
        {"a ring of sixteen round one big particle: it holds twelve", true, TPhysEngine::kMaxStickyLinks},
    };
    for (const auto& c : cases) {
        TPhysEngine e;
        e.GRAVITY = 0;
        auto add = [&](float x, float y, float radius) {
            auto g = TPhysEngine_Group::Create(&e);
            auto p = TPhysEngine_Particle::Create(g, x, y, &e);
            p->radius = radius;
            p->sticky = 1;
        };
        if (c.star) {
            add(500, 500, 48);
            for (int k = 0; k < 16; ++k) {
                const float a = 6.2831853f * static_cast<float>(k) / 16;
                add(500 + 57 * std::cos(a), 500 + 57 * std::sin(a), 8);
            }
        } else {
            for (int row = 0; row < 8; ++row)
                for (int col = 0; col < 8; ++col)
                    add(100 + 17 * static_cast<float>(col) + (row % 2 ? 8.5f : 0),
                        100 + 17 * 0.8660254f * static_cast<float>(row), 8);
        }
        const size_t particles = e.Particles.Count();
        e.Update();  // the first step measures the bodies' circles
        for (int i = 0; i < 5; ++i) {
            e.Update();
            EXPECT_LE(StickyLinks(e), 2 * particles) << c.what;
        }
        EXPECT_GT(StickyLinks(e), 0u) << c.what;
        EXPECT_LE(MostStickyOnOne(e), c.mostOnOne) << c.what;
        if (c.star) { EXPECT_EQ(MostStickyOnOne(e), TPhysEngine::kMaxStickyLinks) << c.what; }
        // Still longest first.
        float previous = 1e9f;
        for (const auto& k : e.Constraints) {
            EXPECT_LE(k->length, previous) << c.what;
            previous = k->length;
        }
    }
}

// Links that let go or are removed leave room for new ones: a particle
// that held its twelve holds twelve again, round after round.
TEST(PhysLinks, AParticleWhoseLinksWentSticksAgain) {
    TPhysEngine e;
    e.GRAVITY = 0;
    std::vector<TPhysParticlePtr> ring;
    auto add = [&](float x, float y, float radius) {
        auto p = TPhysEngine_Particle::Create(TPhysEngine_Group::Create(&e), x, y, &e);
        p->radius = radius;
        p->sticky = 1;
        return p;
    };
    auto centre = add(500, 500, 48);
    for (int k = 0; k < 16; ++k) ring.push_back(add(0, 0, 8));
    auto place = [&](float distance) {
        centre->Position(500, 500);
        for (int k = 0; k < 16; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 16;
            ring[k]->Position(500 + distance * std::cos(a), 500 + distance * std::sin(a));
            ring[k]->sticky = 1;
        }
    };
    for (int round = 0; round < 4; ++round) {
        place(57);
        for (int i = 0; i < 3; ++i) e.Update();
        EXPECT_EQ(MostStickyOnOne(e), TPhysEngine::kMaxStickyLinks) << "round " << round;
        if (round % 2 == 0) {
            std::vector<TPhysConstraintPtr> links(e.Constraints.begin(), e.Constraints.end());
            for (const auto& c : links) c->Remove();
        } else {
            place(90);  // stretched far beyond their length: they let go
            for (const auto& p : ring) p->sticky = 0;  // and make no new ones
            e.Update();
        }
        EXPECT_EQ(StickyLinks(e), 0u) << "round " << round;
    }
}

// A lattice offers about three sticky links per particle; the engine lets
// three stand for every two sticky particles, so the links never outnumber
// twice the particles however the scene is crushed.
TEST(PhysLinks, StickyLinksStandAtMostThreeToTwoParticles) {
    TPhysEngine e;
    e.GRAVITY = 0;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            auto g = TPhysEngine_Group::Create(&e);
            auto p = TPhysEngine_Particle::Create(g, 100 + 17 * static_cast<float>(col) + (row % 2 ? 8.5f : 0),
                                                  100 + 17 * 0.8660254f * static_cast<float>(row), &e);
            p->radius = 8;
            p->sticky = 1;
        }
    size_t most = 0;
    for (int i = 0; i < 8; ++i) {
        e.Update();
        EXPECT_LE(StickyLinks(e), 64u * 3 / 2) << "step " << i;
        most = std::max(most, StickyLinks(e));
    }
    EXPECT_EQ(most, 64u * 3 / 2);  // the bound is what stops the lattice
}

// However links come and go (made, removed, let go, with their particle or
// their body, detached and attached again, a cleared world), the web knits
// back to exactly the bound after each change, and no link more: the engine
// keeps count of its standing sticky links without walking them.
TEST(PhysLinks, EveryWayALinkComesOrGoesKeepsTheWebAtItsBound) {
    TPhysEngine e;
    e.GRAVITY = 0;
    std::vector<TPhysGroupPtr> bodies;
    auto knit = [&] {
        bodies.clear();
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                bodies.push_back(TPhysEngine_Group::Create(&e));
                auto p = TPhysEngine_Particle::Create(bodies.back(), 100 + 17 * static_cast<float>(col) + (row % 2 ? 8.5f : 0),
                                                      100 + 17 * 0.8660254f * static_cast<float>(row), &e);
                p->radius = 8;
                p->sticky = 1;
            }
    };
    auto bound = [&] {
        size_t n = 0;
        for (const auto& p : e.Particles) n += p->sticky != 0;
        return n * 3 / 2;
    };
    // Links standing beyond the bound stay, and none is added.
    auto settle = [&](const char* what) {
        const size_t standing = StickyLinks(e);
        for (int i = 0; i < 4; ++i) e.Update();
        EXPECT_EQ(StickyLinks(e), std::max(standing, bound())) << what;
    };
    auto linksOf = [&](const TPhysEngine_Particle* p) {
        std::vector<TPhysConstraintPtr> out;
        for (const auto& c : e.Constraints)
            if (c->p1.get() == p || c->p2.get() == p) out.push_back(c);
        return out;
    };
    knit();
    settle("knitted");
    std::vector<TPhysConstraintPtr> some(e.Constraints.begin(), e.Constraints.end());
    some.resize(10);
    for (const auto& c : some) c->Remove();
    settle("links removed");
    ASSERT_FALSE(linksOf(bodies[9]->frstp.get()).empty());
    bodies[9]->Detach();
    settle("a body detached");
    bodies[9]->Attach();
    settle("attached again");
    ASSERT_FALSE(linksOf(bodies[20]->frstp.get()).empty());
    bodies[20]->frstp->Remove();
    settle("a particle removed");
    bodies[30]->Remove();
    settle("a body removed");
    // Carried off without pulling its neighbours along: its links let go.
    TPhysEngine_Particle* off = bodies[40]->frstp.get();
    ASSERT_FALSE(linksOf(off).empty());
    for (const auto& c : linksOf(off)) c->stiffness = 0;
    off->Position(900, 900);
    settle("links let go");
    EXPECT_TRUE(linksOf(off).empty());
    e.ClearWorld();
    e.GRAVITY = 0;
    knit();
    settle("knitted again after a clear");
}

// Bodies whose particles are out of each other's reach skip the particle
// tests; a body pushed during the step is measured where the push left it.
// Here A pushes B's top particle into the touch range of C within one step,
// though B's and C's particles started out of each other's reach.
TEST(PhysLinks, ABodyPushedDuringTheStepStillTouchesWhatItReaches) {
    TPhysEngine e;
    e.GRAVITY = 0;
    auto body = [&](std::initializer_list<std::pair<float, float>> at) {
        auto g = TPhysEngine_Group::Create(&e);
        g->class_ = 1;
        g->Released = 1;
        for (auto [x, y] : at) TPhysEngine_Particle::Create(g, x, y, &e)->radius = 16;
        return g;
    };
    auto a = body({{90, 0}});
    auto b = body({{100, 0}, {100, 200}});  // tall: its circle reaches C's
    auto c = body({{160, 0}});
    e.Update();  // measures the circles; nothing overlaps yet in them
    for (auto& g : {a, b, c}) g->CollideList3.Clear();
    e.Update();
    EXPECT_GT(b->frstp->x, 105.0f);  // pushed toward C
    const auto lists = [](const TPhysGroupPtr& g) {
        std::vector<TPhysGroupPtr> out;
        for (const TPhysGroupPtr& k : g->CollideList3) out.push_back(k);
        return out;
    };
    EXPECT_EQ(lists(c), (std::vector<TPhysGroupPtr>{b, b}));
}

// A body's chain of links stays whole whichever link leaves it, and a new
// link goes last even after the last one left.
TEST(PhysLinks, LinksLeaveTheirBodysChainFromAnyPlace) {
    TPhysEngine e;
    auto g = TPhysEngine_Group::Create(&e);
    std::vector<TPhysParticlePtr> p;
    for (int i = 0; i < 7; ++i) p.push_back(TPhysEngine_Particle::Create(g, 10 * static_cast<float>(i), 0, &e));
    std::vector<TPhysConstraintPtr> c;
    for (int i = 0; i + 1 < 7; ++i) c.push_back(TPhysEngine_Constraint::Create(g, p[i], p[i + 1], &e));
    auto chain = [&] {
        std::vector<TPhysEngine_Constraint*> out;
        for (auto k = g->frstc; k; k = k->nxt) out.push_back(k.get());
        return out;
    };
    c[2]->Remove();  // the middle
    c[0]->Remove();  // the first
    c[5]->Remove();  // the last
    EXPECT_EQ(chain(), (std::vector<TPhysEngine_Constraint*>{c[1].get(), c[3].get(), c[4].get()}));
    auto added = TPhysEngine_Constraint::Create(g, p[0], p[6], &e);
    EXPECT_EQ(chain(), (std::vector<TPhysEngine_Constraint*>{c[1].get(), c[3].get(), c[4].get(), added.get()}));
    c[4]->Remove();
    added->Remove();
    EXPECT_EQ(chain(), (std::vector<TPhysEngine_Constraint*>{c[1].get(), c[3].get()}));
    EXPECT_EQ(e.Constraints.Count(), 2u);

    // A link still held after its body dropped its chains leaves cleanly.
    TPhysConstraintPtr kept = c[3];
    g->Del();
    c.clear();
    kept->Remove();
    EXPECT_FALSE(g->frstc);
}

// The box logic walks a body's contacts while it clears records: entries
// booked during the walk are visited, a cleared record ends the walk.
TEST(PhysLinks, AWalkOfContactsSeesAppendsAndStopsAtAClear) {
    TPhysEngine e;
    auto a = TPhysEngine_Group::Create(&e), b = TPhysEngine_Group::Create(&e), c = TPhysEngine_Group::Create(&e);
    TPhysContactList list;
    list.AddLast(a);
    list.AddLast(b);
    std::vector<TPhysGroupPtr> seen;
    for (const TPhysGroupPtr& g : list) {
        seen.push_back(g);
        if (g == a) list.AddLast(c);
    }
    EXPECT_EQ(seen, (std::vector<TPhysGroupPtr>{a, b, c}));
    seen.clear();
    for (const TPhysGroupPtr& g : list) {
        list.Clear();
        seen.push_back(g);  // still whole after the clear
    }
    EXPECT_EQ(seen, (std::vector<TPhysGroupPtr>{a}));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.First());
}

}  // namespace
