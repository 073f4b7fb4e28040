#include "puzzle/physics/phys_pool.h"

#include <algorithm>
#include <cstdint>

TPhysPool::TRow& TPhysPool::RowFor(size_t size) {
    // A world makes objects of a handful of sizes: a short walk finds its row.
    for (TRow& r : rows_)
        if (r.size == size) return r;
    rows_.emplace_back();
    rows_.back().size = size;
    return rows_.back();
}

size_t TPhysPool::BlockSize(size_t size) {
    size = (std::max<size_t>(size, sizeof(void*)) + kAlign - 1) / kAlign * kAlign;
    if (size > 2 * kLine) size = (size + kLine - 1) / kLine * kLine;
    return size;
}

void* TPhysPool::Take(size_t size) {
    size = BlockSize(size);
    TRow& r = RowFor(size);
    ++live_;
    if (r.free) {
        void* b = r.free;
        r.free = *static_cast<void**>(b);
        return b;
    }
    if (r.next == r.end) {
        const size_t count = std::max<size_t>(1, kChunkBytes / size);
        r.chunks.emplace_back(new char[count * size + kLine]);
        r.next = r.chunks.back().get();
        if (size > 2 * kLine) {
            // Whole-line blocks start kLead bytes into a line.
            const size_t at = reinterpret_cast<uintptr_t>(r.next) % kLine;
            r.next += (kLead + kLine - at) % kLine;
        }
        r.end = r.next + count * size;
    }
    void* b = r.next;
    r.next += size;
    return b;
}

void TPhysPool::Give(void* block, size_t size) {
    size = BlockSize(size);
    TRow& r = RowFor(size);
    *static_cast<void**>(block) = r.free;
    r.free = block;
    if (--live_ != 0) return;
    // Nothing made here is alive: the chunks go back to the system.
    for (TRow& row : rows_) {
        row.chunks.clear();
        row.free = row.next = row.end = nullptr;
    }
}

size_t TPhysPool::Bytes() const {
    size_t n = 0;
    for (const TRow& r : rows_)
        n += r.chunks.size() * (std::max<size_t>(1, kChunkBytes / r.size) * r.size + kLine);
    return n;
}
