/*
 * Manages a byte buffer that grows in steps of 256 and leaves borrowed data alone. Shrinking only
 * changes the size and keeps the block.
 */
#include "plume/base/MemBuffer.h"

#include "plume/base/Allocation.h"

namespace plume {

namespace {

constexpr int32_t kCapacityStep = 256;

} // namespace

MemBuffer::MemBuffer(const void* data, int32_t size)
    : size_(size), capacity_(size), data_(static_cast<uint8_t*>(const_cast<void*>(data))), readOnly_(true) {}

MemBuffer::~MemBuffer() {
    if (!readOnly_) deallocate(data_, size_t(capacity_));
}

// Sizes 1 and 256 give 256, and 257 gives 512.
int32_t MemBuffer::capacityFor(int32_t size) {
    if (size <= 0) return kCapacityStep;
    return (size + kCapacityStep - 1) / kCapacityStep * kCapacityStep;
}

void MemBuffer::reserve(int32_t bytes) {
    if (readOnly_) return;
    if (!data_)
        data_ = static_cast<uint8_t*>(allocate(size_t(bytes)));
    else if (bytes > capacity_)
        data_ = static_cast<uint8_t*>(reallocate(data_, size_t(bytes), size_t(capacity_)));
    else
        return;
    // Must match the allocated size, which is passed back when the block is reallocated or freed.
    capacity_ = bytes;
}

void MemBuffer::resize(int32_t size) {
    if (size > capacity_ || !data_) reserve(capacityFor(size));
    // A read-only buffer may change size only within its borrowed length, as reserve does nothing
    // for it.
    if (!readOnly_ || size <= capacity_) size_ = size;
}

} // namespace plume
