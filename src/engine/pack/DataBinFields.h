#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Reading the fields of data.bin's records: a type byte, a 32-bit length (of the whole record) and
// the type's fields; strings are a 32-bit length and the bytes, integers 32-bit little-endian.
namespace databin {

inline constexpr size_t kRecordHeaderSize = 5; // type and length
inline constexpr uint32_t kMaxStringLength = 255;
// A record needs its type, its length and a field; fewer bytes at the end are ignored.
inline constexpr size_t kMinRecordBytes = 8;

// Reads fields in order; any field that would run past the end marks the data as damaged.
class FieldReader {
public:
    FieldReader(const std::vector<uint8_t>& data, size_t position) : data_(data), position_(position) {}

    bool AtEnd() const { return position_ >= data_.size(); }
    size_t Left() const { return position_ < data_.size() ? data_.size() - position_ : 0; }
    // Whether the bytes at the position can start a record: a tail too short for one is no record
    // and ends the file; otherwise the record's length must cover its own header and stay in the file.
    bool AtRecordOrTail() const {
        if (Left() < kMinRecordBytes) return true;
        const uint32_t length = U32At(position_ + 1); // behind the type byte
        return length >= kRecordHeaderSize && length <= Left();
    }
    bool Damaged() const { return damaged_; }
    size_t Position() const { return position_; }
    // Moves to an offset inside the data (a record's end); beyond it the data counts as damaged.
    void MoveTo(size_t offset) {
        if (offset <= data_.size())
            position_ = offset;
        else
            damaged_ = true;
    }

    uint8_t ReadU8() {
        if (!Has(1)) return 0;
        return data_[position_++];
    }
    uint32_t ReadU32() {
        if (!Has(4)) return 0;
        const uint32_t value = U32At(position_);
        position_ += 4;
        return value;
    }
    int32_t ReadI32() { return int32_t(ReadU32()); }
    // The four bytes as they stand, an IEEE single.
    float ReadF32() {
        const uint32_t bits = ReadU32();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    void Skip(size_t count) {
        if (Has(count)) position_ += count;
    }
    // The text ends at its first zero byte; the position moves past all its stored bytes.
    std::string ReadString() {
        const uint32_t length = ReadU32();
        if (damaged_ || length > kMaxStringLength || !Has(length)) {
            damaged_ = true;
            return std::string();
        }
        const char* text = reinterpret_cast<const char*>(&data_[position_]);
        position_ += length;
        return std::string(text, strnlen(text, length));
    }

private:
    // The little-endian 32-bit value at the offset, which the caller has checked lies in the data.
    uint32_t U32At(size_t offset) const {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | data_[offset + size_t(i)];
        return value;
    }
    bool Has(size_t count) {
        if (!damaged_ && position_ <= data_.size() && data_.size() - position_ >= count) return true;
        damaged_ = true;
        return false;
    }

    const std::vector<uint8_t>& data_;
    size_t position_;
    bool damaged_ = false;
};

} // namespace databin
