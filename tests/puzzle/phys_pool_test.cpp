// The memory a world's objects live in: blocks reused, objects that outlive
// their world kept whole, and the memory given back once nothing is left.
#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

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

// Blocks of more than two lines take whole lines, all at the same place in
// a line (16 bytes in, so that a pooled object's own fields start a line),
// over many chunks, each whole and apart from the others.
TEST(PhysPool, LargeBlocksTakeWholeLinesAtOnePlaceInALine) {
    TPhysPool pool;
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 600; ++i) {  // more than four chunks
        blocks.push_back(static_cast<unsigned char*>(pool.Take(200)));
        std::memset(blocks.back(), i & 0xff, 200);
    }
    std::set<uintptr_t> places;
    for (size_t i = 0; i < blocks.size(); ++i) {
        places.insert(reinterpret_cast<uintptr_t>(blocks[i]) % 64);
        for (int k = 0; k < 200; ++k) ASSERT_EQ(blocks[i][k], i & 0xff) << "block " << i << " byte " << k;
    }
    EXPECT_EQ(places, (std::set<uintptr_t>{16}));
    std::vector<unsigned char*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(sorted[i] - sorted[i - 1], 256);
    // Smaller blocks stay packed at 16 bytes.
    void* a = pool.Take(120);
    void* b = pool.Take(120);
    EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 128);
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
