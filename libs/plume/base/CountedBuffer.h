#pragma once

#include "plume/base/Array.h"
#include "plume/base/RefCounted.h"

#include <cstdint>

namespace plume {

class String;

// A shared byte buffer, held through smart_ptr; borrowed data is not freed. Action code keeps its
// constant strings with it.
class counted_buffer : public RefCounted {
public:
    counted_buffer() = default;
    ~counted_buffer() override;

    // Copies `size` bytes into a buffer of its own.
    void assign(const void* data, int32_t size);
    // Works over bytes the caller keeps alive.
    void borrow(const void* data, int32_t size);
    int32_t size() const { return size_; }
    const uint8_t* data() const { return data_; }
    uint8_t* data() { return data_; }
    // The strings of the constant pool that ran last, and where that pool lies (-1: none yet).
    array<const String*>& dictionary() { return dictionary_; }
    int32_t& dictionaryAt() { return dictionaryAt_; }
    // The string literals rewritten in place, by the index written over their text.
    array<const String*>& literals() { return literals_; }

private:
    void release();

    int32_t size_ = 0;
    int32_t capacity_ = 0;
    uint8_t* data_ = nullptr;
    bool borrowed_ = false;
    array<const String*> dictionary_;
    array<const String*> literals_;
    int32_t dictionaryAt_ = -1;
};

} // namespace plume
