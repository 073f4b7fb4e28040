// Taking a body out of the engine and putting it back whole (boxes waiting
// on a parked trolley).
#include "puzzle/physics/phys_engine.h"
#include "support/test_env.h"

namespace {

TPhysGroupPtr Triangle(TPhysEngine& e, float x) {
    auto g = TPhysEngine_Group::Create(&e);
    auto a = TPhysEngine_Particle::Create(g, x, 0, &e);
    auto b = TPhysEngine_Particle::Create(g, x + 30, 0, &e);
    auto c = TPhysEngine_Particle::Create(g, x, 10, &e);
    TPhysEngine_Constraint::Create(g, a, b, &e);
    TPhysEngine_Constraint::Create(g, a, c, &e);
    return g;
}

std::vector<float> Lengths(const TPhysEngine& e) {
    std::vector<float> out;
    for (const auto& c : e.Constraints) out.push_back(c->length);
    return out;
}

TEST(PhysDetach, ADetachedBodyIsOutOfEveryListAndComesBackWhole) {
    TPhysEngine e;
    auto other = Triangle(e, 100);
    auto g = Triangle(e, 0);
    e.Update();  // the flat copies are built
    g->Detach();
    g->Detach();  // harmless when repeated
    EXPECT_EQ(e.Groups.Count(), 1u);
    EXPECT_EQ(e.Particles.Count(), 3u);
    EXPECT_EQ(e.Constraints.Count(), 2u);
    const float y = g->frstp->y;
    for (int i = 0; i < 5; ++i) e.Update();
    EXPECT_EQ(g->frstp->y, y) << "a detached body does not fall";
    ASSERT_TRUE(g->frstp->nxt);
    ASSERT_TRUE(g->frstc);

    g->Attach();
    g->Attach();
    EXPECT_EQ(e.Groups.Count(), 2u);
    EXPECT_EQ(e.Particles.Count(), 6u);
    // Longest first still.
    EXPECT_EQ(Lengths(e), (std::vector<float>{30, 30, 10, 10}));
    e.Update();
    EXPECT_GT(g->frstp->y, y) << "back in, it falls again";
    // A body removed while detached leaves nothing behind.
    g->Detach();
    g->Remove();
    g->Attach();
    EXPECT_EQ(e.Groups.Count(), 1u);
    EXPECT_EQ(e.Particles.Count(), 3u);
    e.Update();
}

TEST(PhysDetach, ARemovedStaticGoesBackOnce) {
    TPhysEngine e;
    auto s = TPhysEngine_Static::Create(0, 100, 200, 100, 0.1f, 1, 1, &e);
    s->Remove();
    EXPECT_EQ(e.Statics.Count(), 0u);
    s->Add();
    s->Add();
    EXPECT_EQ(e.Statics.Count(), 1u);
}

}  // namespace
