// The one process-wide random generator, seeded once at start-up (tests seed it).
#pragma once

#include <cstdint>
#include <functional>

void SeedRnd(uint32_t seed);
// Uniform over the inclusive range [lo, hi] (the bounds may come in either order).
int Rand(int lo, int hi);
// Uniform float between the bounds.
double Rnd(double a = 0.0, double b = 1.0);
// Rnd's draw as a float, for the float fields the effects start from.
inline float RandomReal(double a, double b) { return static_cast<float>(Rnd(a, b)); }

// While set, Rand returns what the hook gives for the (ordered) bounds instead
// of drawing: tests script the draws with it. Null restores the generator.
using TRandHook = std::function<int(int lo, int hi)>;
void SetRandHook(TRandHook hook);
