// The main of fuzz_tests, the program that holds every fuzz target without
// libFuzzer, as the ordinary tests run them:
//
//     fuzz_tests <target> <seed folder>...
//
// Every file under the folders (their subfolders too, in name order) goes
// once to the named target's LLVMFuzzerTestOneInput, after an empty input,
// as a fuzzer starts. The target's LLVMFuzzerInitialize, when it has one,
// runs first. Exits 1 when the target is unknown, when a folder is missing
// or all of them are empty (the target would test nothing) and when the
// target throws; a crash or an abort fails the run by itself. Each file is
// named on stderr before it runs, so that the last name is the input at
// fault. One target runs per process, so that one that crashes fails alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_registry.h"

namespace {

namespace fs = std::filesystem;

// Filled while the program starts, by each target's registration.
std::vector<TFuzzTarget>& FuzzTargets() {
    static std::vector<TFuzzTarget> targets;
    return targets;
}

const TFuzzTarget* FindFuzzTarget(const char* name) {
    for (const TFuzzTarget& t : FuzzTargets())
        if (std::strcmp(t.name, name) == 0) return &t;
    return nullptr;
}

// Every regular file under the folders, absolute (the target may change the
// working folder), in name order; empty when a folder is missing.
bool ListSeeds(int count, char** folders, std::vector<std::string>& seeds) {
    for (int i = 0; i < count; ++i) {
        std::error_code error;
        if (!fs::is_directory(folders[i], error)) {
            std::fprintf(stderr, "seed folder missing: %s\n", folders[i]);
            return false;
        }
        for (const auto& entry : fs::recursive_directory_iterator(folders[i], error))
            if (entry.is_regular_file()) seeds.push_back(fs::absolute(entry.path()).string());
        if (error) {
            std::fprintf(stderr, "seed folder unreadable: %s (%s)\n", folders[i], error.message().c_str());
            return false;
        }
    }
    std::sort(seeds.begin(), seeds.end());
    return true;
}

bool RunOne(const TFuzzTarget& target, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::fprintf(stderr, "%s\n", name.c_str());
    std::fflush(stderr);
    static const uint8_t kNone = 0;  // as a fuzzer does, never a null pointer
    try {
        target.TestOneInput(bytes.empty() ? &kNone : bytes.data(), bytes.size());
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the target threw on %s: %s\n", name.c_str(), e.what());
    } catch (...) {
        std::fprintf(stderr, "the target threw on %s\n", name.c_str());
    }
    return false;
}

}  // namespace

bool RegisterFuzzTarget(const TFuzzTarget& target) {
    FuzzTargets().push_back(target);
    return true;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <target> <seed folder>...\n", argv[0]);
        return 1;
    }
    const TFuzzTarget* target = FindFuzzTarget(argv[1]);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s; the targets are:", argv[1]);
        std::vector<std::string> names;
        for (const TFuzzTarget& t : FuzzTargets()) names.push_back(t.name);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 1;
    }
    std::vector<std::string> seeds;
    if (!ListSeeds(argc - 2, argv + 2, seeds)) return 1;
    if (seeds.empty()) {
        std::fprintf(stderr, "no seed files: the target would test nothing\n");
        return 1;
    }
    if (target->Initialize) target->Initialize(&argc, &argv);
    if (!RunOne(*target, "(empty input)", {})) return 1;
    for (const std::string& path : seeds) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "seed unreadable: %s\n", path.c_str());
            return 1;
        }
        if (!RunOne(*target, path, bytes)) return 1;
    }
    std::printf("%zu seeds ran\n", seeds.size());
    return 0;
}
