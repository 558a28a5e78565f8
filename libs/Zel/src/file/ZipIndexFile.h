#pragma once

#include "zel/core/ZelAlloc.h"

#include <cstdint>

namespace zel {

class FileInterface;

// The index block a bank may carry at its end, behind the tag "ZET_" and the block's length + 8.
// Mode 0 reads it; modes 1 (append to an archive without one) and 2 (create) write the trailer on close.
class ZipIndexFile : public ZelAllocated {
public:
    enum Mode : int32_t { kRead = 0, kAppend = 1, kCreate = 2 };
    enum State : int32_t { kClosed = -1, kTrailerFound = 0, kNoTrailer = 1 };

    ZipIndexFile(const char* path, int32_t mode);
    ~ZipIndexFile();
    ZipIndexFile(const ZipIndexFile&) = delete;
    ZipIndexFile& operator=(const ZipIndexFile&) = delete;

    int32_t GetState() const { return state_; }
    int32_t GetBlockSize() const { return blockSize_; }
    int32_t GetBytesCounted() const { return bytesCounted_; }
    FileInterface* GetFile() const { return file_; }

    // Reads within the block only (mode 0, trailer found); false once the block's end is reached.
    bool ReadBytes(void* buffer, int32_t count);
    bool ReadU32(uint32_t& value);
    bool ReadU16(uint16_t& value);

    // Writes the trailer in modes 1 and 2, then closes the file.
    void Close();
    // Closes without a trailer.
    void CloseWithoutTrailer();

private:
    bool ReadTrailer();

    FileInterface* file_ = nullptr;
    int32_t mode_;
    int32_t blockSize_ = 0;
    int32_t bytesCounted_ = 0;
    int32_t state_ = kClosed;
};

} // namespace zel
