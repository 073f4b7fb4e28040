// The fuzz targets linked into one program (fuzz_tests): each registers its
// two entry points under its own name, and the seed driver runs the one
// named on its command line.
#pragma once

#include <cstddef>
#include <cstdint>

struct TFuzzTarget {
    const char* name;
    int (*TestOneInput)(const uint8_t* data, size_t size);
    int (*Initialize)(int* argc, char*** argv);  // null when the target has none
};

/// Adds a target; called while the program starts, once per target.
/// Returns true so that a registration can initialise a constant.
bool RegisterFuzzTarget(const TFuzzTarget& target);
