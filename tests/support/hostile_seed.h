// The hostile level seeds of tests/fixtures/hostile/description (written by
// its make_seeds.py): a level's description, then after a NUL byte its world
// and after a second one its path file.
#pragma once

#include <string>
#include <vector>

#include "support/test_env.h"

// The description, the world and the path file of the seed `name` (those it
// lacks empty).
inline std::vector<std::string> HostileLevelSeed(const std::string& name) {
    const std::string text = ReadFileText(FixturePath("hostile/description/" + name));
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == '\0' && parts.size() < 3) parts.emplace_back();
        else parts.back() += c;
    }
    parts.resize(3);
    return parts;
}
