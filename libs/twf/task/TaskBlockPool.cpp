#include "twf/task/TaskBlockPool.h"

#include "twf/core/Memory.h"

namespace twf {

TaskBlockPool& TaskBlockPool::getInstance() {
    static TaskBlockPool pool;
    return pool;
}

void* TaskBlockPool::acquire() {
    {
        ScopedLock<SpinLock> hold(lock_);
        if (FreeBlock* block = head_) {
            head_ = block->next;
            --freeCount_;
            return block;
        }
    }
    return TwfAlloc(kBlockSize);
}

void TaskBlockPool::recycle(void* block) {
    if (!block) return;
    auto* freeBlock = static_cast<FreeBlock*>(block);
    ScopedLock<SpinLock> hold(lock_);
    freeBlock->next = head_;
    head_ = freeBlock;
    ++freeCount_;
}

size_t TaskBlockPool::freeBlocks() {
    ScopedLock<SpinLock> hold(lock_);
    return freeCount_;
}

TaskBlockPool::~TaskBlockPool() {
    ScopedLock<SpinLock> hold(lock_);
    while (FreeBlock* block = head_) {
        head_ = block->next;
        TwfFree(block);
    }
    freeCount_ = 0;
}

} // namespace twf
