// The memory a world's objects live in: blocks reused, objects that outlive
// their world kept whole, and the memory given back once nothing is left.
#include <memory>
#include <set>

#include "puzzle/physics/phys_engine.h"
#include "support/test_env.h"

namespace {

TEST(PhysPool, BlocksOfOneSizeAreReusedAndDoNotOverlapOtherSizes) {
    TPhysPool pool;
    void* a = pool.Take(40);
    void* b = pool.Take(40);
    void* c = pool.Take(200);
    EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 48);  // side by side, 16-aligned
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 16, 0u);
    pool.Give(a, 40);
    EXPECT_EQ(pool.Take(40), a);
    EXPECT_EQ(pool.Live(), 3u);
    // Many more than a chunk holds: every block is its own.
    std::set<void*> seen{a, b, c};
    for (int i = 0; i < 2000; ++i) EXPECT_TRUE(seen.insert(pool.Take(40)).second);
}

TEST(PhysPool, ObjectsOutliveTheirWorldAndTheMemoryGoesWithTheLast) {
    TPhysParticlePtr kept;
    std::weak_ptr<TPhysEngine_Group> group;
    {
        TPhysEngine e;
        auto g = TPhysEngine_Group::Create(&e);
        group = g;
        for (int i = 0; i < 300; ++i) TPhysEngine_Particle::Create(g, float(i), 2.0f * float(i), &e);
        kept = TPhysEngine_Particle::Find(g, "particle(300)");
        ASSERT_TRUE(kept);
        e.ClearWorld();
    }
    // The world is gone; the particle someone still holds is intact.
    EXPECT_EQ(kept->x, 299.0f);
    EXPECT_EQ(kept->y, 598.0f);
    EXPECT_EQ(kept->name, "particle(300)");
    kept.reset();  // the last object: the pool and its chunks go with it
}

TEST(PhysPool, AClearedWorldGivesItsChunksBack) {
    TPhysEngine e;
    for (int round = 0; round < 3; ++round) {
        auto g = TPhysEngine_Group::Create(&e);
        TPhysParticlePtr prev;
        for (int i = 0; i < 500; ++i) {
            auto p = TPhysEngine_Particle::Create(g, float(i), 0, &e);
            if (prev) TPhysEngine_Constraint::Create(g, prev, p, &e);
            prev = p;
        }
        prev.reset();
        g.reset();
        e.ClearWorld();
        EXPECT_EQ(e.PoolLive(), 0u) << "round " << round;
        EXPECT_EQ(e.PoolBytes(), 0u) << "round " << round;
    }
}

}  // namespace
