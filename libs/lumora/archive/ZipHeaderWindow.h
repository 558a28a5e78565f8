#pragma once

#include "lumora/io/IReadFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lumora {
namespace io {

// Reads the bytes of a file at given offsets. Where the whole file can be seen in place (a memory
// file, or a file the system maps) requests are copied from there, and the file's pages are touched
// only where headers lie. Otherwise requests go through one window of the file: a request inside it
// is served from memory, any other moves it there with one seek and one read. Walking an archive's
// local headers either way avoids a seek and a read per header.
class CZipHeaderWindow {
public:
    explicit CZipHeaderWindow(IReadFile& file);
    ~CZipHeaderWindow();
    CZipHeaderWindow(const CZipHeaderWindow&) = delete;
    CZipHeaderWindow& operator=(const CZipHeaderWindow&) = delete;

    // False when the file ends before `count` bytes at `offset`.
    bool read(uint64_t offset, void* out, size_t count);
    // The `count` bytes at `offset` where they lie, valid until the next request; null when the file
    // ends before them. `count` is at most the window's size: meant for headers, not names or data.
    const unsigned char* bytesAt(uint64_t offset, size_t count) {
        if (view_) return offset <= fileSize_ && count <= fileSize_ - offset ? view_ + offset : nullptr;
        return windowBytesAt(offset, count);
    }
    uint64_t fileSize() const { return fileSize_; }
    // Whether the file's bytes are seen in place rather than read through the window.
    bool seesFileInPlace() const { return view_ != nullptr; }

private:
    static constexpr size_t kWindowBytes = 256 * 1024;

    bool mapFile();
    bool readThroughWindow(uint64_t offset, void* out, size_t count);
    const unsigned char* windowBytesAt(uint64_t offset, size_t count);

    IReadFile& file_;
    size_t fileSize_;
    const unsigned char* view_ = nullptr; // the whole file where it is seen in place
    void* mapping_ = nullptr;             // the system's mapping behind view_, when there is one
    size_t capacity_ = 0;
    std::unique_ptr<unsigned char[]> bytes_;
    uint64_t start_ = 0; // offset of the window's first byte
    size_t filled_ = 0;
};

} // namespace io
} // namespace lumora
