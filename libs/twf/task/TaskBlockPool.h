#pragma once

#include "twf/thread/SpinLock.h"

#include <cstddef>

namespace twf {

// Recycles the fixed-size blocks that tasks and their runnables live in, so that creating a task
// does not go to the allocator. A short lock guards the free list: a bare compare-and-swap on the
// head would let one block go to two tasks (ABA) when producers race.
class TaskBlockPool {
public:
    static constexpr size_t kBlockSize = 128;

    static TaskBlockPool& getInstance();

    void* acquire(); // a free block, else a new one from the framework allocation hook (null when it fails)
    void recycle(void* block);
    size_t freeBlocks();

    ~TaskBlockPool(); // gives every free block back through the framework release hook

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    TaskBlockPool() = default;

    SpinLock lock_;
    FreeBlock* head_ = nullptr;
    size_t freeCount_ = 0;
};

} // namespace twf
