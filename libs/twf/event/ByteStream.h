#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace twf {

// A growable byte buffer written at its end and read from a read position; numbers little-endian.
class ByteStream {
public:
    void writeU16(uint16_t value);
    void writeU32(uint32_t value);
    void writeF32(float value);

    // False (and nothing read) when fewer bytes remain than the value needs.
    bool readU16(uint16_t& value);
    bool readU32(uint32_t& value);
    bool readF32(float& value);

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    size_t readPosition() const { return readPosition_; }
    void setReadPosition(size_t position) { readPosition_ = position; }

private:
    void writeLittleEndian(uint32_t value, size_t width);
    bool readLittleEndian(uint32_t& value, size_t width);

    std::vector<uint8_t> bytes_;
    size_t readPosition_ = 0;
};

} // namespace twf
