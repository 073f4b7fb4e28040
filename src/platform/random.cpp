/*
 * Rand and Rnd draw from one engine, made on first use with a fixed seed. A hook set for Rand
 * takes over its draws but leaves Rnd's alone.
 */
#include "random.h"

#include <random>
#include <utility>

namespace {

struct TRandomState {
    std::mt19937 engine{0x1234567};
    TRandHook hook;
};

TRandomState& Generator() {
    static TRandomState state;
    return state;
}

}  // namespace

void SeedRnd(uint32_t seed) { Generator().engine.seed(seed); }

void SetRandHook(TRandHook hook) { Generator().hook = std::move(hook); }

int Rand(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    if (Generator().hook) return Generator().hook(lo, hi);
    std::uniform_int_distribution<int> dist(lo, hi);
    return dist(Generator().engine);
}

double Rnd(double a, double b) {
    double u = std::generate_canonical<double, 32>(Generator().engine);
    // Rounding can make the draw exactly 1.0; folding that to 0 keeps u below 1.
    if (u >= 1.0) u = 0.0;
    return a + (b - a) * u;
}
