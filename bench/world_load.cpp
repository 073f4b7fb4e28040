// Loads world members of one group with more and more particles (each named
// by the engine) and prints the time each took: loading is linear in the
// particles, and a member past the pack limit is refused at once.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "puzzle/level/pack_limits.h"
#include "puzzle/physics/phys_engine.h"

namespace {

std::vector<uint8_t> World(int particles) {
    std::string text = "<world gravity=\"100\">\n<group name=\"g\">\n";
    for (int i = 0; i < particles; ++i)
        text += "<particle x=\"" + std::to_string(i % 800) + "\" y=\"" + std::to_string(i / 800) + "\"/>\n";
    return {text.begin(), text.end()};
}

}  // namespace

int main() {
    std::printf("%10s %8s %10s\n", "particles", "loaded", "ms");
    for (int n : {1000, 2000, kPackMaxParticles, 10000, 40000}) {
        const std::vector<uint8_t> bytes = World(n);
        TPhysEngine e;
        const auto start = std::chrono::steady_clock::now();
        const int loaded = e.LoadWorldOld(CreateMemoryStream(bytes));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%10d %8s %10.2f\n", n, loaded ? "yes" : "refused", ms);
    }
    return 0;
}
