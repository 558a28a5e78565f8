#pragma once

#include <cstdint>

namespace zeltest {

// The engine's allocation hook watching the first block of one size: it tells whether the block was
// handed out and freed again, and can fail every allocation after it, as memory running out at that
// point. The default hook comes back on destruction.
class AllocationScript {
public:
    AllocationScript(int32_t watchedSize, bool failAfterIt);
    ~AllocationScript();
    AllocationScript(const AllocationScript&) = delete;
    AllocationScript& operator=(const AllocationScript&) = delete;

    bool Allocated() const { return block_ != nullptr; }
    bool Freed() const { return freed_; }

private:
    static void* Allocate(int32_t size, int32_t unused);
    static void Release(void* block);

    int32_t watchedSize_;
    bool failAfterIt_;
    void* block_ = nullptr;
    bool freed_ = false;
};

} // namespace zeltest
