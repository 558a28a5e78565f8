#pragma once

#include <cstdint>

namespace lumora {
namespace collada {

class CResFile;

// A place inside a loaded resource image, with the end of the block it lies in. Every field read is
// checked against that block; a field outside it reads as 0, and a reference that designates no loaded
// place gives a null record. Records never hold machine addresses of the image in the image itself:
// references are followed here, through the file's one accessor.
class SResRecord {
public:
    SResRecord() = default;
    SResRecord(const CResFile* file, const uint8_t* address, const uint8_t* blockEnd, int32_t block)
        : file_(file), address_(address), blockEnd_(blockEnd), block_(block) {}

    explicit operator bool() const { return address_ != nullptr; }
    bool operator==(const SResRecord& other) const { return address_ == other.address_; }
    bool operator!=(const SResRecord& other) const { return address_ != other.address_; }

    const CResFile* getFile() const { return file_; }
    const uint8_t* getAddress() const { return address_; }
    // The chunk the record lies in, or kImageBlock for the header and data.
    int32_t getBlock() const { return block_; }
    static constexpr int32_t kImageBlock = -1;
    // Blocks of streamed data read outside the image have ids from here downwards.
    static constexpr int32_t kFirstStreamedBlock = -2;

    // The bytes from the record to the end of its block.
    uintptr_t room() const { return address_ ? static_cast<uintptr_t>(blockEnd_ - address_) : 0; }
    // Whether size bytes from offset lie inside the record's block.
    bool holds(uint32_t offset, uint32_t size) const {
        if (!address_) return false;
        return offset <= room() && size <= room() - offset;
    }

    uint32_t u32(uint32_t offset) const;
    int32_t i32(uint32_t offset) const { return static_cast<int32_t>(u32(offset)); }
    float f32(uint32_t offset) const;
    uint8_t u8(uint32_t offset) const { return holds(offset, 1) ? address_[offset] : 0; }
    uint16_t u16(uint32_t offset) const;

    // The place the reference stored at offset designates.
    SResRecord ref(uint32_t offset) const;
    // The NUL-terminated text the reference at offset designates; null when there is none or when it
    // is not terminated inside its block.
    const char* text(uint32_t offset) const;
    // The place byteOffset further on in the same block; null when it lies outside.
    SResRecord at(uint32_t byteOffset) const {
        return address_ && byteOffset < static_cast<uintptr_t>(blockEnd_ - address_)
                   ? SResRecord(file_, address_ + byteOffset, blockEnd_, block_)
                   : SResRecord();
    }

private:
    const CResFile* file_ = nullptr;
    const uint8_t* address_ = nullptr;
    const uint8_t* blockEnd_ = nullptr;
    int32_t block_ = kImageBlock;
};

// A list of records of one size: an i32 count and a reference to the first record. An index outside
// the list, or a record outside the image, gives a null record. A damaged count never makes the list
// longer than the records its block can hold, so a walk over it ends with the block.
class SResList {
public:
    SResList() = default;
    SResList(const SResRecord& first, int32_t count, uint32_t stride)
        : first_(first), count_(fittingCount(first, count, stride)), stride_(stride) {}
    // The pair stored at countOffset (count) and countOffset + 4 (reference) of the owner.
    static SResList of(const SResRecord& owner, uint32_t countOffset, uint32_t stride) {
        return SResList(owner.ref(countOffset + 4), owner.i32(countOffset), stride);
    }

    int32_t size() const { return count_; }
    SResRecord operator[](int32_t index) const;
    // The index of a record of the list, -1 when it is none of them.
    int32_t indexOf(const SResRecord& record) const;

private:
    static int32_t fittingCount(const SResRecord& first, int32_t count, uint32_t stride) {
        if (count <= 0 || !first) return 0;
        if (stride == 0) return count;
        const uintptr_t fitting = first.room() / stride;
        return fitting < static_cast<uintptr_t>(count) ? static_cast<int32_t>(fitting) : count;
    }

    SResRecord first_;
    int32_t count_ = 0;
    uint32_t stride_ = 0;
};

} // namespace collada
} // namespace lumora
