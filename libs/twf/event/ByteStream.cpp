/*
 * Turns numbers into little-endian bytes and back through one pair of helpers, whatever the byte
 * order of the machine. Writes append at the end, while reads advance a separate position and only
 * when the whole value is there.
 */
#include "twf/event/ByteStream.h"

#include <cstring>

namespace twf {

// Lowest byte first: 0x1234 with width 2 appends 34, then 12.
void ByteStream::writeLittleEndian(uint32_t value, size_t width) {
    for (size_t i = 0; i < width; ++i)
        bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool ByteStream::readLittleEndian(uint32_t& value, size_t width) {
    // A position set past the end leaves nothing to read (and must not wrap the difference round).
    if (readPosition_ > bytes_.size() || bytes_.size() - readPosition_ < width) return false;
    // Cleared only after the length check, so a failed read leaves the caller's value alone; the
    // loop then ORs the bytes in.
    value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<uint32_t>(bytes_[readPosition_ + i]) << (8 * i);
    readPosition_ += width;
    return true;
}

void ByteStream::writeU16(uint16_t value) {
    writeLittleEndian(value, 2);
}

void ByteStream::writeU32(uint32_t value) {
    writeLittleEndian(value, 4);
}

void ByteStream::writeF32(float value) {
    uint32_t bits;
    // Copies the bit pattern, since a cast would convert the number: 1.0f is 0x3F800000 and is
    // written 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof(bits));
    writeLittleEndian(bits, 4);
}

bool ByteStream::readU16(uint16_t& value) {
    uint32_t wide = 0;
    if (!readLittleEndian(wide, 2)) return false;
    value = static_cast<uint16_t>(wide);
    return true;
}

bool ByteStream::readU32(uint32_t& value) {
    return readLittleEndian(value, 4);
}

bool ByteStream::readF32(float& value) {
    uint32_t bits = 0;
    if (!readLittleEndian(bits, 4)) return false;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

} // namespace twf
