#pragma once

#include "lumora/io/IReadFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lumora {
namespace io {

// Reads the bytes of a file at given offsets through one window of it: a request inside the window is
// served from memory, any other moves the window there with one seek and one read. Walking an archive's
// local headers this way reads a run of small entries at once instead of seeking to every header.
class CZipHeaderWindow {
public:
    explicit CZipHeaderWindow(IReadFile& file);

    // False when the file ends before `count` bytes at `offset`.
    bool read(uint64_t offset, void* out, size_t count);

private:
    static constexpr size_t kWindowBytes = 256 * 1024;

    IReadFile& file_;
    size_t capacity_;
    std::unique_ptr<unsigned char[]> bytes_;
    uint64_t start_ = 0; // offset of the window's first byte
    size_t filled_ = 0;
};

} // namespace io
} // namespace lumora
