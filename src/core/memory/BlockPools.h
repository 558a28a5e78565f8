#pragma once

#include "twf/thread/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// Where a table's blocks lie: empty until they are reserved. Most releases are of other memory and ask
// this first, so it answers with one comparison: an address below the start wraps past any size, and
// the empty region holds nothing.
class BlockRegion {
public:
    bool holds(const void* block) const {
        const size_t bytes = bytes_.load(std::memory_order_acquire);
        return reinterpret_cast<uintptr_t>(block) - start_.load(std::memory_order_relaxed) < bytes;
    }
    uintptr_t start() const { return start_.load(std::memory_order_relaxed); }
    void publish(const void* start, size_t bytes) {
        start_.store(reinterpret_cast<uintptr_t>(start), std::memory_order_relaxed);
        bytes_.store(bytes, std::memory_order_release);
    }
    void clear() { bytes_.store(0, std::memory_order_release); }

private:
    std::atomic<uintptr_t> start_{0};
    std::atomic<size_t> bytes_{0};
};

// Pools of equal-sized blocks, reserved in one region by the first allocation and kept until the table
// is destroyed. Each thread keeps a small cache of free blocks per pool, filled from and drained to the
// pools in batches under the lock, so that most allocations and releases take no lock. A block may be
// released on any thread; a thread's caches go back to their pools when the thread ends.
class BlockPools {
public:
    static constexpr int kMaxPools = 16;
    // Block sizes are multiples of kSizeStep up to kLargestBlockSize; a pool's memory stays below 1 GiB.
    static constexpr int32_t kSizeStep = 16;
    static constexpr int32_t kLargestBlockSize = 4096;

    struct Shape {
        int32_t blockSize;
        int32_t blockCount;
    };

    struct Stats {
        int32_t blockSize;
        int32_t blockCount;
        int32_t assigned; // handed out and not released; blocks waiting in thread caches are free
        int32_t highMark; // most blocks out of the pool at once, counting those held by thread caches
        const void* base;
    };

    // At most kMaxPools shapes, in ascending block size. The region is published in `region` when it
    // is given (the table's own otherwise), so that its owner can test it without reaching the table.
    BlockPools(const Shape* shapes, int count, BlockRegion* region = nullptr);
    // Every thread must be done with the table; their caches of it are dropped.
    ~BlockPools();
    BlockPools(const BlockPools&) = delete;
    BlockPools& operator=(const BlockPools&) = delete;

    // A block from the smallest pool that fits and has one free (a full pool passes the request on to
    // the larger pools); null when no pool serves the request.
    void* allocate(size_t size);
    // False for memory outside the pools. A block that is already free is left alone.
    bool release(void* block);
    // Whether `block` lies in the pools' region: the test release makes first.
    bool inRegion(const void* block) const { return region_->holds(block); }

    int poolCount() const;                    // 0 until the first allocation reserves the pools
    int poolHolding(const void* block) const; // -1 for memory outside the pools
    int firstPoolFitting(size_t size) const;  // by block size alone; -1 when none is large enough
    Stats stats(int pool) const;
    int32_t blockSize(int pool) const { return pools_[pool].blockSize; } // fixed once reserved
    twf::Mutex& mutex() const { return mutex_; }

private:
    // The fields up to `freeBlocks` are fixed once reserved and read without the lock; the counters,
    // changed under the lock, sit on a cache line of their own.
    struct Pool {
        int32_t blockSize;
        int32_t blockCount;
        int32_t batch;                // most blocks a thread cache takes or gives back at once
        int32_t cacheCapacity;        // most free blocks a thread cache keeps
        uint32_t offset;              // of the block memory in the region
        uint32_t bytes;               // of block memory
        char* base;                   // of the block memory
        uint64_t reciprocal;          // turns an offset into a block number with a multiplication
        char** freeBlocks;            // stack of the free blocks; the top is handed out next
        alignas(64) int32_t assigned; // out of the pool: in use or waiting in a thread cache
        int32_t highMark;
    };
    struct ThreadCache;

    void reserve();
    void freeReservation();
    int poolAt(const void* block, uintptr_t& within) const;
    static char* handOut(char* block);
    ThreadCache* attachThreadCache();
    void detachThreadCache(ThreadCache* cache);
    [[gnu::noinline]] void* allocateSlow(size_t size);
    [[gnu::noinline]] void releaseSlow(int pool, char* block);
    static void threadEnds(void*);

    Shape shapes_[kMaxPools];
    int shapeCount_ = 0;
    int slot_; // this table's place among the per-thread cache pointers
    Pool pools_[kMaxPools] = {};
    int poolCount_ = 0;
    std::atomic<uint8_t> poolForSize_[kLargestBlockSize / kSizeStep + 1]; // set once the pools are ready
    uint8_t* poolForPage_ = nullptr;
    char* regionMemory_ = nullptr;
    BlockRegion ownRegion_;
    BlockRegion* region_;               // set once the pools are ready
    std::atomic<bool> reserved_{false}; // the pools were built, or could not be
    mutable twf::Mutex mutex_;
    ThreadCache* caches_ = nullptr; // every thread's cache of this table; changed under both locks
};
