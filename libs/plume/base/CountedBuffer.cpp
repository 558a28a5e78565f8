/*
 * Holds bytes that are either its own copy or the caller's, with a flag deciding whether release
 * frees them.
 */
#include "plume/base/CountedBuffer.h"

#include "plume/base/Allocation.h"

#include <cstring>

namespace plume {

counted_buffer::~counted_buffer() {
    release();
}

void counted_buffer::release() {
    if (!borrowed_) deallocate(data_, size_t(capacity_));
    data_ = nullptr;
    size_ = capacity_ = 0;
    borrowed_ = false;
}

void counted_buffer::assign(const void* data, int32_t size) {
    // The old bytes go before the copy, so `data` must not point into this buffer's own block.
    release();
    data_ = static_cast<uint8_t*>(allocate(size_t(size)));
    if (size > 0) std::memcpy(data_, data, size_t(size));
    size_ = capacity_ = size;
}

void counted_buffer::borrow(const void* data, int32_t size) {
    release();
    data_ = static_cast<uint8_t*>(const_cast<void*>(data));
    size_ = capacity_ = size;
    borrowed_ = true;
}

} // namespace plume
