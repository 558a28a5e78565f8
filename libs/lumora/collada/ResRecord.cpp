/*
 * Reads numbers, references and texts out of loaded resource blocks and steps through arrays of
 * fixed stride. Reads check their range first and answer zero, an empty record or null outside it,
 * so a failed step carries through the calls after it.
 */
#include "lumora/scene/ResRecord.h"

#include "lumora/collada/ResFile.h"

#include <cstring>

namespace lumora {
namespace collada {

// memcpy copes with words at unaligned addresses. A result of 0 may be stored data or a read out
// of range.
uint32_t SResRecord::u32(uint32_t offset) const {
    if (!holds(offset, 4)) return 0;
    uint32_t value;
    std::memcpy(&value, address_ + offset, sizeof(value));
    return value;
}

uint16_t SResRecord::u16(uint32_t offset) const {
    if (!holds(offset, 2)) return 0;
    uint16_t value;
    std::memcpy(&value, address_ + offset, sizeof(value));
    return value;
}

float SResRecord::f32(uint32_t offset) const {
    if (!holds(offset, 4)) return 0.0f;
    float value;
    std::memcpy(&value, address_ + offset, sizeof(value));
    return value;
}

SResRecord SResRecord::ref(uint32_t offset) const {
    if (!holds(offset, 4)) return SResRecord();
    // Streamed data holds offsets from the word itself.
    if (block_ <= kFirstStreamedBlock) return file_->resolveStreamedWord(address_ + offset, block_);
    return file_->resolve(u32(offset), block_);
}

// The search for the terminator stops at the block's end, so unterminated text gives null. The
// result points into the block and is not a copy.
const char* SResRecord::text(uint32_t offset) const {
    const SResRecord target = ref(offset);
    if (!target) return nullptr;
    const size_t room = static_cast<size_t>(target.blockEnd_ - target.address_);
    const void* end = std::memchr(target.address_, 0, room);
    return end ? reinterpret_cast<const char*>(target.address_) : nullptr;
}

SResRecord SResList::operator[](int32_t index) const {
    if (index < 0 || index >= count_) return SResRecord();
    // Formed in 64 bits: index 100000 with stride 50000 gives 5000000000, which is refused below
    // instead of wrapping to a wrong offset.
    const uint64_t offset = static_cast<uint64_t>(index) * stride_;
    if (offset > UINT32_MAX || !first_.holds(static_cast<uint32_t>(offset), stride_)) return SResRecord();
    return first_.at(static_cast<uint32_t>(offset));
}

int32_t SResList::indexOf(const SResRecord& record) const {
    if (!record || !first_ || stride_ == 0 || record.getFile() != first_.getFile()) return -1;
    const uint8_t* begin = first_.getAddress();
    const uint8_t* address = record.getAddress();
    if (address < begin) return -1;
    // With stride 24 and five elements, a distance of 72 is index 3, while 80 leaves a remainder
    // of 8 and gives -1.
    const uint64_t distance = static_cast<uint64_t>(address - begin);
    if (distance % stride_ != 0 || distance / stride_ >= static_cast<uint64_t>(count_)) return -1;
    return static_cast<int32_t>(distance / stride_);
}

} // namespace collada
} // namespace lumora
