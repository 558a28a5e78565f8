#pragma once

#include <cstdint>

namespace plume {

// A byte buffer; a read-only buffer works over data it does not own.
class MemBuffer {
public:
    MemBuffer() = default;
    // Over borrowed bytes, read-only.
    MemBuffer(const void* data, int32_t size);
    MemBuffer(const MemBuffer&) = delete;
    MemBuffer& operator=(const MemBuffer&) = delete;
    ~MemBuffer();

    // `size` rounded up to a multiple of 256, 256 for 0.
    static int32_t capacityFor(int32_t size);

    // Makes room for `bytes`, keeping the content; `bytes` becomes the capacity.
    void reserve(int32_t bytes);
    void resize(int32_t size);
    int32_t size() const { return size_; }
    int32_t capacity() const { return capacity_; }
    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    bool isReadOnly() const { return readOnly_; }

private:
    int32_t size_ = 0;
    int32_t capacity_ = 0;
    uint8_t* data_ = nullptr;
    bool readOnly_ = false;
};

} // namespace plume
