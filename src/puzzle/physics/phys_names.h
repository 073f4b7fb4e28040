// The names a group's chain of particles (or of constraints) carries, kept
// beside the chain so that a new member finds its unique name without
// walking it: loading a body of n particles stays linear in n.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

class TPhysNameIndex {
public:
    // A member now carries name (repeats are counted).
    void Take(const std::string& name);
    // A member no longer carries name; a name never taken is ignored.
    void Release(const std::string& name);
    // base when no member carries it, else the first of base(2), base(3), ...
    // that none carries.
    std::string Unique(const std::string& base);
    void Clear() { bases_.clear(); }

private:
    // Per base, how many members carry each number (1 is the base itself,
    // n >= 2 is "base(n)"), and a number no smaller than the lowest free one.
    struct TSlots {
        std::unordered_map<size_t, int> count;
        size_t lowest = 1;
    };
    void Change(const std::string& base, size_t number, int delta);
    std::unordered_map<std::string, TSlots> bases_;
};
