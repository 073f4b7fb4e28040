// The table of stuck particle pairs, against a plain multiset: any order of
// the two ends, repeats, erasures that close gaps in a probe run, growth.
#include <cstdint>
#include <map>
#include <random>
#include <utility>

#include "puzzle/physics/phys_pairs.h"
#include "support/test_env.h"

namespace {

TEST(PhysPairs, AgreesWithAMultisetThroughAddsErasesAndGrowth) {
    // Few distinct ends, 64 bytes apart like pooled particles: the pairs
    // repeat, and the runs of neighbouring slots grow long.
    static char ends[40 * 64];
    auto end = [](unsigned k) { return static_cast<const void*>(ends + 64 * k); };
    auto key = [](const void* a, const void* b) {
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    };
    TPhysPairSet set;
    std::map<std::pair<const void*, const void*>, int> want;
    size_t count = 0;
    std::mt19937 rng(7);
    for (int step = 0; step < 60000; ++step) {
        const void* a = end(rng() % 40);
        const void* b = end(rng() % 40);
        const unsigned op = rng() % 10;
        if (step == 30000) {  // emptied at once, then filled again
            set.Clear();
            want.clear();
            count = 0;
        }
        if (op < 5) {
            set.Add(a, b);
            ++want[key(a, b)];
            ++count;
        } else if (op < 9) {
            set.Erase(b, a);  // either order finds it
            auto it = want.find(key(a, b));
            if (it != want.end()) {
                --count;
                if (--it->second == 0) want.erase(it);
            }
        }
        ASSERT_EQ(set.Has(a, b), want.count(key(a, b)) != 0) << "step " << step;
        ASSERT_EQ(set.Size(), count) << "step " << step;
        if (step % 997 != 0) continue;
        for (unsigned i = 0; i < 40; ++i)
            for (unsigned j = 0; j < 40; ++j) {
                ASSERT_EQ(set.Has(end(i), end(j)), want.count(key(end(i), end(j))) != 0)
                    << "step " << step << ": " << i << ", " << j;
            }
    }
}

}  // namespace
