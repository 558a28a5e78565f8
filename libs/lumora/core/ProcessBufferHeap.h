#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace lumora {
namespace core {

// A per-thread scratch area carved from its start like a stack. Blocks carry their size in words at both
// ends (negative while free), so blocks freed out of order merge and go back to the free top. Blocks
// hold an even number of 4-byte words, which keeps every payload 8-byte aligned.
class CProcessBufferHeap {
public:
    explicit CProcessBufferHeap(uint32_t capacityBytes);
    ~CProcessBufferHeap();
    CProcessBufferHeap(const CProcessBufferHeap&) = delete;
    CProcessBufferHeap& operator=(const CProcessBufferHeap&) = delete;

    // From the area when it fits, else from the general heap when the fallback flag is set, else null.
    void* allocate(size_t bytes);
    // A pointer inside the area goes back to it; any other non-null pointer to the general heap.
    void release(void* buffer);

    bool getFallback() const { return fallback_; }
    void setFallback(bool fallback) { fallback_ = fallback; }

    // The area is made lazily, at the next allocation, with the capacity in force then.
    void setCapacity(uint32_t capacityBytes) { capacity_ = capacityBytes; }
    bool createArea();
    void freeArea();

    size_t getAreaBytes() const { return static_cast<size_t>(end_ - begin_) * sizeof(int32_t); }
    size_t getFreeBytes() const { return static_cast<size_t>(end_ - top_) * sizeof(int32_t); }
    bool hasBlocksInUse() const { return top_ != begin_; }
    bool contains(const void* buffer) const;

    // Logs "0x%08lx: %8d" (payload address and size) for each block in use; answers how many there are.
    int dump(int level) const;

private:
    void* allocateFallback(size_t bytes) const;

    int32_t* area_ = nullptr; // the allocation; the sentinel word 0 sits just below begin
    int32_t* begin_ = nullptr;
    int32_t* end_ = nullptr;
    int32_t* top_ = nullptr;
    uint32_t capacity_;
    bool fallback_ = true;
};

// The calling thread's heap: framework threads get one of capacity 0 (no area) when they start; the
// thread that starts the engine gets a 64 KB area. Threads without a heap use the general heap.
CProcessBufferHeap* getThreadProcessBufferHeap();
void* allocProcessBuffer(size_t bytes);
void releaseProcessBuffer(void* buffer); // on the thread that allocated the buffer
bool getProcessBufferHeapFallback();
void setProcessBufferHeapFallback(bool fallback);

// Thread start and end hooks of the framework; the argument is not used.
void createThreadProcessBufferHeap(void* unused);
void destroyThreadProcessBufferHeap(void* unused);

// The general heap allowed as fallback for one scope; the thread's flag is restored afterwards.
class CScopedProcessBufferFallback {
public:
    CScopedProcessBufferFallback() : fallback_(getProcessBufferHeapFallback()) {
        setProcessBufferHeapFallback(true);
    }
    ~CScopedProcessBufferFallback() { setProcessBufferHeapFallback(fallback_); }
    CScopedProcessBufferFallback(const CScopedProcessBufferFallback&) = delete;
    CScopedProcessBufferFallback& operator=(const CScopedProcessBufferFallback&) = delete;

private:
    bool fallback_;
};

// A block of the calling thread's heap held for one scope, with the general heap allowed as fallback
// meanwhile; the thread's fallback flag is restored afterwards. get is null when no memory was had.
class CScopedProcessBuffer {
public:
    explicit CScopedProcessBuffer(size_t bytes) : fallback_(getProcessBufferHeapFallback()) {
        setProcessBufferHeapFallback(true);
        buffer_ = allocProcessBuffer(bytes);
    }
    ~CScopedProcessBuffer() {
        releaseProcessBuffer(buffer_);
        setProcessBufferHeapFallback(fallback_);
    }
    CScopedProcessBuffer(const CScopedProcessBuffer&) = delete;
    CScopedProcessBuffer& operator=(const CScopedProcessBuffer&) = delete;

    void* get() const { return buffer_; }

private:
    bool fallback_;
    void* buffer_;
};

// Standard allocator over the calling thread's heap; it leaves the fallback flag as it finds it.
template <class T> struct SProcessBufferAllocator {
    static_assert(alignof(T) <= 8, "process buffers are 8-byte aligned");
    using value_type = T;

    SProcessBufferAllocator() = default;
    template <class U> SProcessBufferAllocator(const SProcessBufferAllocator<U>&) {}

    T* allocate(size_t count) {
        void* buffer = allocProcessBuffer(count * sizeof(T));
        if (!buffer) throw std::bad_alloc();
        return static_cast<T*>(buffer);
    }
    void deallocate(T* buffer, size_t) { releaseProcessBuffer(buffer); }

    template <class U> bool operator==(const SProcessBufferAllocator<U>&) const { return true; }
    template <class U> bool operator!=(const SProcessBufferAllocator<U>&) const { return false; }
};

} // namespace core
} // namespace lumora
