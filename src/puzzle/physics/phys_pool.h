// Where a world's particles, links, bodies and statics live in memory: each
// object (with its shared_ptr count) in a fixed-size block carved from large
// chunks, one row of chunks per object size. A pile's particles then sit side
// by side in the order they were made, and so do its links, instead of being
// scattered between list nodes, names and vectors across the heap; the step,
// which walks them all several times, reads far fewer cache lines.
//
// Ownership stays with std::shared_ptr: every object holds the pool through
// its allocator, so the pool lives until the last object made from it goes,
// even when that outlives the world. A freed block is reused by the next
// object of its size; once no object is left, the chunks are given back.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class TPhysPool {
public:
    TPhysPool() = default;
    TPhysPool(const TPhysPool&) = delete;
    TPhysPool& operator=(const TPhysPool&) = delete;

    // A block of at least size bytes, aligned for any object of up to 16.
    void* Take(size_t size);
    // Gives back a block Take handed out for the same size.
    void Give(void* block, size_t size);
    // Objects alive now, and chunk bytes held (for tests and benchmarks).
    size_t Live() const { return live_; }
    size_t Bytes() const;

private:
    static constexpr size_t kAlign = 16;
    // Blocks of more than two cache lines take whole lines, each starting
    // kLead bytes into a line: a block begins with the shared_ptr's counts
    // and the pool's handle (32 bytes), then the object's weak reference to
    // itself (16), so the object's own fields start a line, and what a step
    // reads of it (its first fields) takes as few lines as it can.
    static constexpr size_t kLine = 64;
    static constexpr size_t kLead = 16;
    static size_t BlockSize(size_t size);
    static constexpr size_t kChunkBytes = 32 * 1024;
    struct TRow {
        size_t size = 0;
        void* free = nullptr;         // freed blocks, each holding the next
        char* next = nullptr;         // the current chunk's first unused block
        char* end = nullptr;
        std::vector<std::unique_ptr<char[]>> chunks;
    };
    TRow& RowFor(size_t size);
    std::vector<TRow> rows_;
    size_t live_ = 0;
};

// An allocator for std::allocate_shared that takes its blocks from a pool.
template <class T>
class TPhysPoolAllocator {
public:
    using value_type = T;

    explicit TPhysPoolAllocator(std::shared_ptr<TPhysPool> pool) : pool_(std::move(pool)) {}
    template <class U>
    TPhysPoolAllocator(const TPhysPoolAllocator<U>& o) : pool_(o.pool_) {}

    T* allocate(size_t n) {
        static_assert(alignof(T) <= 16, "pool blocks are aligned to 16");
        if (n != 1) return std::allocator<T>().allocate(n);
        return static_cast<T*>(pool_->Take(sizeof(T)));
    }
    void deallocate(T* p, size_t n) {
        if (n != 1) return std::allocator<T>().deallocate(p, n);
        pool_->Give(p, sizeof(T));
    }
    template <class U>
    bool operator==(const TPhysPoolAllocator<U>& o) const { return pool_ == o.pool_; }
    template <class U>
    bool operator!=(const TPhysPoolAllocator<U>& o) const { return pool_ != o.pool_; }

private:
    template <class U>
    friend class TPhysPoolAllocator;
    std::shared_ptr<TPhysPool> pool_;
};

// A T made in the pool, owned like any shared_ptr.
template <class T>
std::shared_ptr<T> MakePooled(const std::shared_ptr<TPhysPool>& pool) {
    return std::allocate_shared<T>(TPhysPoolAllocator<T>(pool));
}
