// The particle pairs the engine's sticky links hold together, by their two
// particles in either order, so that a contact asks in one probe whether
// its two particles stick already (in a settled pile nearly every pair
// within sticky range does) instead of walking a particle's partners.
//
// An open-addressing table with linear probing; a pair may be entered more
// than once (once per link) and each Erase takes one entry back out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TPhysPairSet {
public:
    bool Has(const void* a, const void* b) const {
        if (used_ == 0) return false;
        const Key k = KeyOf(a, b);
        for (size_t at = Home(k);; at = (at + 1) & mask_) {
            const Key& e = slots_[at];
            if (e.lo == 0) return false;
            if (e.lo == k.lo && e.hi == k.hi) return true;
        }
    }
    void Add(const void* a, const void* b) {
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        Put(KeyOf(a, b));
        ++used_;
    }
    // One entry of the pair out; nothing when it has none.
    void Erase(const void* a, const void* b) {
        if (used_ == 0) return;
        const Key k = KeyOf(a, b);
        size_t at = Home(k);
        for (;; at = (at + 1) & mask_) {
            const Key& e = slots_[at];
            if (e.lo == 0) return;
            if (e.lo == k.lo && e.hi == k.hi) break;
        }
        // Entries after the hole that would no longer be found move back
        // into it, so a probe still stops only at a true gap.
        for (size_t next = (at + 1) & mask_;; next = (next + 1) & mask_) {
            const Key e = slots_[next];
            if (e.lo == 0) break;
            const size_t home = Home(e);
            // Stays when its home lies cyclically in (at, next].
            if (((next - home) & mask_) < ((next - at) & mask_)) continue;
            slots_[at] = e;
            at = next;
        }
        slots_[at] = Key{};
        --used_;
    }
    void Clear() {
        slots_.assign(slots_.size(), Key{});
        used_ = 0;
    }
    size_t Size() const { return used_; }

private:
    struct Key {
        uintptr_t lo = 0, hi = 0;  // lo 0: an empty slot
    };
    static Key KeyOf(const void* a, const void* b) {
        const uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
        return x < y ? Key{x, y} : Key{y, x};
    }
    size_t Home(const Key& k) const {
        const uint64_t h = (static_cast<uint64_t>(k.lo) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(k.hi);
        return static_cast<size_t>((h * 0xBF58476D1CE4E5B9ull) >> 32) & mask_;
    }
    void Put(const Key& k) {
        size_t at = Home(k);
        while (slots_[at].lo != 0) at = (at + 1) & mask_;
        slots_[at] = k;
    }
    void Grow() {
        std::vector<Key> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Key{});
        mask_ = slots_.size() - 1;
        for (const Key& k : old)
            if (k.lo != 0) Put(k);
    }
    std::vector<Key> slots_;
    size_t mask_ = 0;
    size_t used_ = 0;
};
