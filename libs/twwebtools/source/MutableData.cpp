/*
 * Keeps a growable byte buffer whose capacity is a multiple of a power-of-two granule. Appending
 * and resizing both grow it through Reserve, which may move the block, so a pointer from GetData
 * holds only until the next growth.
 */
#include "twwebtools/MutableData.h"

#include "twwebtools/Memory.h"

#include <cstring>
#include <limits>

namespace twwt {
namespace {

constexpr size_t kSmallestGranule = 4;

size_t granuleFor(size_t value) {
    size_t granule = kSmallestGranule;
    // 10 becomes 16 and 0 becomes 4; the second condition stops before the doubling could wrap to
    // zero.
    while (granule < value && granule <= std::numeric_limits<size_t>::max() / 2)
        granule *= 2;
    return granule;
}

} // namespace

MutableData::MutableData(size_t granule) : granule_(granuleFor(granule)) {}

MutableData::~MutableData() {
    TwwtFree(bytes_);
}

bool MutableData::Reserve(size_t count) {
    if (count <= capacity_) return true;
    if (count > std::numeric_limits<size_t>::max() - granule_) return false;
    // With a granule of 16, a count of 17 gives 32 / 16 * 16 = 32.
    const size_t capacity = (count + granule_ - 1) / granule_ * granule_;
    void* grown = TwwtRealloc(bytes_, capacity, kAllocationHint, __FILE__, __LINE__);
    if (!grown) return false;
    bytes_ = static_cast<uint8_t*>(grown);
    capacity_ = capacity;
    return true;
}

bool MutableData::AppendData(const void* bytes, size_t count) {
    if (!bytes || count == 0 || count > std::numeric_limits<size_t>::max() - size_) return false;
    if (!Reserve(size_ + count)) return false;
    // The source must not lie in this buffer, as Reserve may just have moved it.
    std::memcpy(bytes_ + size_, bytes, count);
    size_ += count;
    return true;
}

bool MutableData::SetSize(size_t count) {
    if (!Reserve(count)) return false;
    // Shrinking keeps the capacity; bytes gained by growing are not initialised.
    size_ = count;
    return true;
}

bool MutableData::GetData(const void*& data, size_t& size) const {
    data = bytes_;
    size = size_;
    return true;
}

} // namespace twwt
