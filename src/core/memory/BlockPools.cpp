#include "core/memory/BlockPools.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <pthread.h>

namespace {

constexpr int kCacheSlots = 8; // tables that can have thread caches at the same time
// A thread's cache of a pool holds up to four batches: after a refill or a drain it is far from both
// ends, so that a thread that allocates and releases a batch's worth in turn takes no lock.
constexpr int32_t kBatchesPerCache = 4;
constexpr int32_t kLargestBatch = 32;
constexpr int32_t kCacheCapacity = kBatchesPerCache * kLargestBatch; // free blocks per pool, at most
constexpr int32_t kBatchShare = 32; // a batch is at most this fraction of its pool's blocks
constexpr int kPageShift = 12;      // pools start on pages, so that a page belongs to one pool
constexpr size_t kPageSize = size_t{1} << kPageShift;
// offset * ceil(2^shift / size) >> shift is offset / size while offset * size stays below 2^shift and
// the product below 2^64: pools below 1 GiB with fewer than 4 Mi blocks.
constexpr int kReciprocalShift = 42;
constexpr uint8_t kNoPool = 0xFF;
// Mixed with a free block's address and kept in its first word; handing the block out clears it.
constexpr uintptr_t kFreeMark = 0x6e8c51f2a3b7d94dULL;

size_t roundUpToPage(size_t bytes) {
    return (bytes + kPageSize - 1) & ~(kPageSize - 1);
}

std::mutex registryMutex; // guards the slots, and the caches against their table's end and their thread's
BlockPools* slotOwners[kCacheSlots];
thread_local bool threadEnded = false; // the thread's caches went back: it allocates under the lock

} // namespace

struct BlockPools::ThreadCache {
    struct Bin {
        std::atomic<int32_t> count{0}; // written by the owning thread only; read by stats
        int32_t batch = 0;             // the next refill: grows from one block up to the pool's batch
        char* blocks[kCacheCapacity];  // the last is handed out next
    };
    // By table slot; the last entry, for tables without a slot, stays null.
    static thread_local ThreadCache* ofThisThread[kCacheSlots + 1];

    BlockPools* owner = nullptr;
    ThreadCache** entry = nullptr; // the owning thread's pointer to this cache
    ThreadCache* prev = nullptr;
    ThreadCache* next = nullptr;
    Bin bins[kMaxPools];
};

thread_local BlockPools::ThreadCache* BlockPools::ThreadCache::ofThisThread[kCacheSlots + 1];

namespace {

// The top `count` free blocks of a pool move to `blocks` (the next to hand out last).
template <typename Pool> void takeFromPool(Pool& pool, char** blocks, int32_t count) {
    const int32_t freeCount = pool.blockCount - pool.assigned;
    std::memcpy(blocks, pool.freeBlocks + freeCount - count, sizeof(char*) * count);
    pool.assigned += count;
    pool.highMark = std::max(pool.highMark, pool.assigned);
}

// The last of `blocks` ends on top of the pool, so it is the next one handed out.
template <typename Pool> void returnToPool(Pool& pool, char* const* blocks, int32_t count) {
    const int32_t freeCount = pool.blockCount - pool.assigned;
    std::memcpy(pool.freeBlocks + freeCount, blocks, sizeof(char*) * count);
    pool.assigned -= count;
}

} // namespace

BlockPools::BlockPools(const Shape* shapes, int count, BlockRegion* region)
    : slot_(kCacheSlots), region_(region ? region : &ownRegion_) {
    shapeCount_ = std::min(count, kMaxPools);
    std::copy(shapes, shapes + shapeCount_, shapes_);
    for (std::atomic<uint8_t>& pool : poolForSize_)
        pool.store(kNoPool, std::memory_order_relaxed);
    std::lock_guard<std::mutex> registry(registryMutex);
    for (int slot = 0; slot < kCacheSlots; ++slot) {
        if (slotOwners[slot]) continue;
        slotOwners[slot] = this;
        slot_ = slot;
        break;
    }
}

BlockPools::~BlockPools() {
    std::lock_guard<std::mutex> registry(registryMutex);
    for (ThreadCache* cache = caches_; cache;) {
        ThreadCache* next = cache->next;
        *cache->entry = nullptr;
        std::free(cache);
        cache = next;
    }
    if (slot_ < kCacheSlots) slotOwners[slot_] = nullptr;
    region_->clear();
    freeReservation();
}

// Under the lock, by the first allocation: one region for every pool's blocks, each pool on its own
// pages. Without the memory no pool is built and every request goes elsewhere.
void BlockPools::reserve() {
    twf::ScopedLock<twf::Mutex> hold(mutex_);
    if (reserved_.load(std::memory_order_relaxed)) return;
    size_t total = 0;
    for (int i = 0; i < shapeCount_; ++i)
        total += roundUpToPage(static_cast<size_t>(shapes_[i].blockSize) * shapes_[i].blockCount);
    regionMemory_ = static_cast<char*>(std::aligned_alloc(kPageSize, std::max(total, kPageSize)));
    poolForPage_ = static_cast<uint8_t*>(std::malloc(std::max<size_t>(total >> kPageShift, 1)));
    bool built = regionMemory_ && poolForPage_;
    size_t offset = 0;
    for (int i = 0; built && i < shapeCount_; ++i) {
        const Shape& shape = shapes_[i];
        Pool& pool = pools_[i];
        pool = Pool{};
        pool.freeBlocks = static_cast<char**>(std::malloc(sizeof(char*) * shape.blockCount));
        if (!pool.freeBlocks) {
            built = false;
            break;
        }
        ++poolCount_;
        pool.blockSize = shape.blockSize;
        pool.blockCount = shape.blockCount;
        pool.bytes = static_cast<uint32_t>(static_cast<size_t>(shape.blockSize) * shape.blockCount);
        pool.batch = std::clamp(shape.blockCount / kBatchShare, 1, kLargestBatch);
        pool.cacheCapacity = kBatchesPerCache * pool.batch;
        pool.offset = static_cast<uint32_t>(offset);
        pool.base = regionMemory_ + offset;
        pool.reciprocal = ((uint64_t{1} << kReciprocalShift) + shape.blockSize - 1) / shape.blockSize;
        for (int32_t b = 0; b < shape.blockCount; ++b)
            pool.freeBlocks[b] = pool.base + static_cast<size_t>(shape.blockCount - 1 - b) * shape.blockSize;
        const size_t pages = roundUpToPage(pool.bytes);
        std::fill(poolForPage_ + (offset >> kPageShift), poolForPage_ + ((offset + pages) >> kPageShift),
                  static_cast<uint8_t>(i));
        offset += pages;
    }
    if (built) {
        region_->publish(regionMemory_, total);
        for (size_t step = 0; step < std::size(poolForSize_); ++step) {
            const size_t size = step * kSizeStep;
            for (int i = 0; i < poolCount_; ++i) {
                if (static_cast<size_t>(pools_[i].blockSize) < size) continue;
                poolForSize_[step].store(static_cast<uint8_t>(i), std::memory_order_release);
                break;
            }
        }
    } else {
        freeReservation();
    }
    reserved_.store(true, std::memory_order_release);
}

void BlockPools::freeReservation() {
    for (int i = 0; i < poolCount_; ++i) {
        std::free(pools_[i].freeBlocks);
        pools_[i] = Pool{};
    }
    poolCount_ = 0;
    std::free(regionMemory_);
    std::free(poolForPage_);
    regionMemory_ = nullptr;
    poolForPage_ = nullptr;
}

int BlockPools::poolCount() const {
    return reserved_.load(std::memory_order_acquire) ? poolCount_ : 0;
}

int BlockPools::firstPoolFitting(size_t size) const {
    if (size > static_cast<size_t>(kLargestBlockSize)) return -1;
    const uint8_t pool = poolForSize_[(size + kSizeStep - 1) / kSizeStep].load(std::memory_order_acquire);
    return pool == kNoPool ? -1 : pool;
}

// The pool whose pages hold `block`, and the block's offset from the pool's first block (past its
// block memory on the unused end of its last page); -1 for memory outside the region.
int BlockPools::poolAt(const void* block, uintptr_t& within) const {
    if (!inRegion(block)) return -1;
    const uintptr_t offset = reinterpret_cast<uintptr_t>(block) - region_->start();
    const int pool = poolForPage_[offset >> kPageShift];
    within = offset - pools_[pool].offset;
    return pool;
}

int BlockPools::poolHolding(const void* block) const {
    uintptr_t within = 0;
    const int pool = poolAt(block, within);
    return pool >= 0 && within < pools_[pool].bytes ? pool : -1;
}

BlockPools::Stats BlockPools::stats(int index) const {
    twf::ScopedLock<twf::Mutex> hold(mutex_);
    const Pool& pool = pools_[index];
    int32_t cached = 0;
    for (const ThreadCache* cache = caches_; cache; cache = cache->next)
        cached += cache->bins[index].count.load(std::memory_order_relaxed);
    return Stats{pool.blockSize, pool.blockCount, pool.assigned - cached, pool.highMark, pool.base};
}

char* BlockPools::handOut(char* block) {
    const uintptr_t unmarked = 0;
    std::memcpy(block, &unmarked, sizeof(unmarked));
    return block;
}

// The common cases, which take no lock, are kept apart from the slow paths so that they stay small.
void* BlockPools::allocate(size_t size) {
    if (size > static_cast<size_t>(kLargestBlockSize)) return nullptr;
    const int index = poolForSize_[(size + kSizeStep - 1) / kSizeStep].load(std::memory_order_acquire);
    if (index != kNoPool) {
        if (ThreadCache* cache = ThreadCache::ofThisThread[slot_]) {
            ThreadCache::Bin& bin = cache->bins[index];
            const int32_t count = bin.count.load(std::memory_order_relaxed);
            if (count > 0) {
                bin.count.store(count - 1, std::memory_order_relaxed);
                return handOut(bin.blocks[count - 1]);
            }
        }
    }
    return allocateSlow(size);
}

bool BlockPools::release(void* block) {
    uintptr_t within = 0;
    const int index = poolAt(block, within);
    if (index < 0) return false;
    Pool& pool = pools_[index];
    if (within >= pool.bytes) return true; // the unused end of a pool's last page: no block lives there
    const uint32_t number = static_cast<uint32_t>((within * pool.reciprocal) >> kReciprocalShift);
    // A free block carries a mark in its first word, so that a second release is ignored.
    char* start = pool.base + static_cast<size_t>(number) * pool.blockSize;
    uintptr_t word = 0;
    std::memcpy(&word, start, sizeof(word));
    const uintptr_t mark = kFreeMark ^ reinterpret_cast<uintptr_t>(start);
    if (word == mark) return true;
    std::memcpy(start, &mark, sizeof(mark));
    if (ThreadCache* cache = ThreadCache::ofThisThread[slot_]) {
        ThreadCache::Bin& bin = cache->bins[index];
        const int32_t count = bin.count.load(std::memory_order_relaxed);
        if (count < pool.cacheCapacity) {
            bin.blocks[count] = start;
            bin.count.store(count + 1, std::memory_order_relaxed);
            return true;
        }
    }
    releaseSlow(index, start);
    return true;
}

// Reserves the pools on the first call. Otherwise the thread's cache of the first fitting pool is
// empty: refill it, or walk on to the larger pools when that pool has no free block left.
void* BlockPools::allocateSlow(size_t size) {
    if (!reserved_.load(std::memory_order_acquire)) reserve();
    const int firstPool = firstPoolFitting(size);
    if (firstPool < 0) return nullptr;
    ThreadCache* cache = ThreadCache::ofThisThread[slot_];
    if (!cache) cache = attachThreadCache();
    twf::ScopedLock<twf::Mutex> hold(mutex_);
    for (int index = firstPool; index < poolCount_; ++index) {
        Pool& pool = pools_[index];
        if (static_cast<size_t>(pool.blockSize) < size) continue;
        const int32_t freeCount = pool.blockCount - pool.assigned;
        if (!cache) {
            if (freeCount == 0) continue;
            char* block = nullptr;
            takeFromPool(pool, &block, 1);
            return handOut(block);
        }
        ThreadCache::Bin& bin = cache->bins[index];
        int32_t count = bin.count.load(std::memory_order_relaxed);
        if (count == 0) {
            // A thread that allocates little takes little: each refill doubles the next.
            const int32_t wanted = std::max(bin.batch, 1);
            count = std::min(wanted, freeCount);
            if (count == 0) continue;
            takeFromPool(pool, bin.blocks, count);
            bin.batch = std::min(wanted * 2, pool.batch);
        }
        bin.count.store(count - 1, std::memory_order_relaxed);
        return handOut(bin.blocks[count - 1]);
    }
    return nullptr;
}

// The thread has no cache, or its cache of the pool is full: then the oldest batch goes back to the
// pool and the blocks released last stay.
void BlockPools::releaseSlow(int index, char* block) {
    Pool& pool = pools_[index];
    ThreadCache* cache = ThreadCache::ofThisThread[slot_];
    if (!cache) cache = attachThreadCache();
    if (!cache) {
        twf::ScopedLock<twf::Mutex> hold(mutex_);
        returnToPool(pool, &block, 1);
        return;
    }
    ThreadCache::Bin& bin = cache->bins[index];
    int32_t count = bin.count.load(std::memory_order_relaxed);
    if (count == pool.cacheCapacity) {
        {
            twf::ScopedLock<twf::Mutex> hold(mutex_);
            returnToPool(pool, bin.blocks, pool.batch);
            bin.count.store(count - pool.batch, std::memory_order_relaxed);
        }
        count -= pool.batch;
        std::memmove(bin.blocks, bin.blocks + pool.batch, sizeof(char*) * count);
    }
    bin.blocks[count] = block;
    bin.count.store(count + 1, std::memory_order_relaxed);
}

BlockPools::ThreadCache* BlockPools::attachThreadCache() {
    static pthread_key_t threadEnd;
    static const bool canReturnCaches = pthread_key_create(&threadEnd, &BlockPools::threadEnds) == 0;
    // A thread whose caches could not go back when it ends keeps none; so does a table without a slot.
    if (threadEnded || !canReturnCaches || slot_ == kCacheSlots) return nullptr;
    void* memory = std::malloc(sizeof(ThreadCache));
    if (!memory) return nullptr;
    ThreadCache* cache = new (memory) ThreadCache();
    std::lock_guard<std::mutex> registry(registryMutex);
    cache->owner = this;
    cache->entry = &ThreadCache::ofThisThread[slot_];
    {
        twf::ScopedLock<twf::Mutex> hold(mutex_);
        cache->next = caches_;
        if (caches_) caches_->prev = cache;
        caches_ = cache;
    }
    *cache->entry = cache;
    pthread_setspecific(threadEnd, cache); // any value but null has threadEnds run
    return cache;
}

void BlockPools::detachThreadCache(ThreadCache* cache) {
    twf::ScopedLock<twf::Mutex> hold(mutex_);
    for (int i = 0; i < poolCount_; ++i) {
        ThreadCache::Bin& bin = cache->bins[i];
        returnToPool(pools_[i], bin.blocks, bin.count.load(std::memory_order_relaxed));
    }
    if (cache->prev) cache->prev->next = cache->next;
    if (cache->next) cache->next->prev = cache->prev;
    if (caches_ == cache) caches_ = cache->next;
}

// Runs as the thread ends, after its thread_local destructors: later calls on it take the lock.
void BlockPools::threadEnds(void*) {
    threadEnded = true;
    std::lock_guard<std::mutex> registry(registryMutex);
    for (ThreadCache*& cache : ThreadCache::ofThisThread) {
        if (!cache) continue;
        cache->owner->detachThreadCache(cache);
        std::free(cache);
        cache = nullptr;
    }
}
