#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace twwt {

class NonCopyable {
public:
    NonCopyable() = default;
    virtual ~NonCopyable() = default;
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;

    // Every object of the tools takes its memory through the tools' allocation hooks.
    static void* operator new(size_t size);
    static void operator delete(void* block);
};

// An object of the web tools shared by reference count. Releasing never deletes: the tools' worker
// deletes the objects that it finds deletable.
class Managed : public NonCopyable {
public:
    virtual bool CanBeDeleted() const { return count_ <= 0; }
    // Both return the new count; a count of 0 is not lowered.
    virtual int32_t AddRef() { return ++count_; }
    virtual int32_t Release() {
        int32_t count = count_;
        while (count > 0 && !count_.compare_exchange_weak(count, count - 1)) {
        }
        return count > 0 ? count - 1 : count;
    }
    int32_t GetReferenceCount() const { return count_; }

protected:
    std::atomic<int32_t> count_{0};
};

} // namespace twwt
