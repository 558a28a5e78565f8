#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// Appends little-endian fields to a byte string, for the archive writers.
class ByteWriter {
public:
    explicit ByteWriter(std::string& out) : out_(out) {}

    void u16(uint16_t value) {
        out_.push_back(static_cast<char>(value & 0xFF));
        out_.push_back(static_cast<char>(value >> 8));
    }
    void u32(uint32_t value) {
        u16(static_cast<uint16_t>(value & 0xFFFF));
        u16(static_cast<uint16_t>(value >> 16));
    }
    void bytes(const std::string& data) { out_ += data; }
    size_t size() const { return out_.size(); }

private:
    std::string& out_;
};

} // namespace testsupport
