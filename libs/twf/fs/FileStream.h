#pragma once

#include "twf/fs/Path.h"
#include "twf/fs/Stream.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace twf {

// Low bits of a file stream's mode; the location bits are those of the file system (Fs.h).
enum FileMode : uint32_t {
    FILE_MODE_READ = 0x1,
    FILE_MODE_WRITE = 0x2,
    FILE_MODE_AT_END = 0x4,    // stay at the end after opening
    FILE_MODE_TRUNCATE = 0x8,  // with write; without it writing keeps the content
    FILE_MODE_CREATE = 0x10,   // create a missing file first
    FILE_MODE_VERIFY = 0x8000, // check a listed file against the checksum list
};

// A file opened with a path and a mode. It keeps its own size and position, reads at an offset
// without moving, and queues asynchronous reads that the process-wide reader thread serves.
class FileStream : public IOStream {
public:
    FileStream();
    FileStream(const char* path, uint32_t mode);
    ~FileStream() override; // waits for the stream's queued reads
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // True when the file is open and, where asked, verified.
    bool open(const char* path, uint32_t mode);
    void close() override;

    int32_t read(void* buffer, int32_t length) override;
    // At most to the end of the file; the position does not move. Negative on failure.
    int32_t readWithOffset(void* buffer, int32_t length, int32_t offset) override;
    int32_t write(const void* data, int32_t length) override;
    // Queues a read of `length` bytes at `offset` into `buffer`; the callback may be null.
    bool readAsync(void* buffer, int32_t length, int32_t offset, AsyncReadCallback callback,
                   void* user) override;
    bool canWrite() const override { return (mode_ & FILE_MODE_WRITE) != 0; }
    bool canRead() const override { return (mode_ & FILE_MODE_READ) != 0; }
    int32_t getSize() const override { return record_.size; }
    bool seek(int32_t offset, int32_t origin) override;
    int32_t tell() const override;
    int32_t peek(void* buffer, int32_t length) override;

    // The full path of the file (resolved even when the open failed); the mode's location bits go to
    // `location` when given.
    const char* getPath(uint32_t* location = nullptr) const;
    uint32_t getMode() const { return mode_; }
    // The descriptor of the open file, for mapping its bytes; -1 when none is open.
    int getDescriptor() const;
    // True when none of the stream's queued reads remains; false once `timeoutMs` passed (-1 = none).
    bool waitForAsyncReads(int32_t timeoutMs);

private:
    class Impl;
    friend class ReadASyncThread;

    bool openFirstSearchPathCopy(const char* path, uint32_t mode);
    bool verify(const char* path);

    char path_[kMaxPath] = {};
    uint32_t mode_ = 0;
    std::atomic<int32_t> queuedReads_{0};
    std::unique_ptr<Impl> impl_;
};

} // namespace twf
