/*
 * One cursor serves both reads and writes, so a stream just written or assigned has nothing left
 * to read until the cursor is moved back. Capacity runs ahead of the valid size.
 */
#include "engine/save/SaveStream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kMinimumFree = 128;
constexpr uint32_t kGrowthSlack = 2048;

} // namespace

SaveStream::SaveStream(uint32_t capacity) : buffer_(capacity) {}

void SaveStream::Clear() {
    std::fill(buffer_.begin(), buffer_.end(), 0);
    cursor_ = size_ = 0;
}

void SaveStream::Reserve(uint32_t capacity) {
    buffer_.assign(capacity, 0);
}

void SaveStream::Assign(const uint8_t* bytes, uint32_t length) {
    if (buffer_.size() < length) Reserve(length);
    if (length) std::memcpy(buffer_.data(), bytes, length);
    cursor_ = size_ = length;
}

void SaveStream::EnsureRoom(uint32_t count) {
    const uint64_t needed = uint64_t(size_) + count + kMinimumFree;
    // At capacity 128 and size 0, a 4-byte write needs 132, so the buffer grows to 128 + 4 + 2048
    // = 2180.
    if (buffer_.size() < needed) buffer_.resize(buffer_.size() + count + kGrowthSlack);
}

void SaveStream::Write(const void* bytes, uint32_t count) {
    EnsureRoom(count);
    if (count == 0) return;
    // EnsureRoom counts from the size, but SetCursor can place the cursor beyond it.
    if (buffer_.size() < uint64_t(cursor_) + count) buffer_.resize(cursor_ + count);
    std::memcpy(buffer_.data() + cursor_, bytes, count);
    cursor_ += count;
    size_ = std::max(size_, cursor_);
}

bool SaveStream::Read(void* bytes, uint32_t count) {
    // The first test keeps the unsigned subtraction from wrapping.
    if (cursor_ > size_ || count > size_ - cursor_) return false;
    std::memcpy(bytes, buffer_.data() + cursor_, count);
    cursor_ += count;
    return true;
}
