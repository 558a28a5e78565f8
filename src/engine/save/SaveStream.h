#pragma once

#include <cstdint>
#include <vector>

// One of the save archive's byte streams: a buffer with a capacity, the count of valid bytes and
// the position of the next read or write.
class SaveStream {
public:
    explicit SaveStream(uint32_t capacity);

    // Zero-fills the whole capacity; cursor and size 0.
    void Clear();
    // A buffer of exactly `capacity` bytes; the contents are not kept.
    void Reserve(uint32_t capacity);
    // The bytes become the stream: cursor and size both at their end.
    void Assign(const uint8_t* bytes, uint32_t length);

    // Grows first when fewer than 128 bytes would stay free: by the write plus 2048 bytes.
    void Write(const void* bytes, uint32_t count);
    // Makes room for `count` more bytes by the same rule without writing.
    void EnsureRoom(uint32_t count);
    // False, reading nothing and leaving the cursor, when the valid bytes end before `count`.
    bool Read(void* bytes, uint32_t count);

    const uint8_t* GetData() const { return buffer_.data(); }
    uint32_t GetCapacity() const { return uint32_t(buffer_.size()); }
    uint32_t GetSize() const { return size_; }
    uint32_t GetCursor() const { return cursor_; }
    void SetCursor(uint32_t cursor) { cursor_ = cursor; }

private:
    std::vector<uint8_t> buffer_;
    uint32_t cursor_ = 0;
    uint32_t size_ = 0;
};
