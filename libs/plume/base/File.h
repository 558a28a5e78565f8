#pragma once

#include "plume/base/Allocation.h"

#include <cstdint>

namespace plume {

class MemBuffer;

// The player's file: a handle and the callbacks that work on it. A File whose stream could not be
// opened has no callbacks and its error flag at 1.
class File : public Allocated {
public:
    using ReadFunction = int32_t (*)(void* buffer, int32_t bytes, void* handle);
    using WriteFunction = int32_t (*)(const void* buffer, int32_t bytes, void* handle);
    using SeekFunction = int32_t (*)(int32_t position, void* handle); // 0 or an error code
    using HandleFunction = int32_t (*)(void* handle);
    using EofFunction = bool (*)(void* handle);

    struct Callbacks {
        ReadFunction read;
        WriteFunction write;
        SeekFunction seek;
        HandleFunction seekToEnd; // 0 or an error code
        HandleFunction tell;
        EofFunction eof;
        HandleFunction close; // 0 or an error code
    };

    static constexpr int32_t kSeekError = 4;

    // A stream from the host's openFile.
    File(const char* path, const char* mode);
    File(void* handle, const Callbacks& callbacks);
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    int32_t getError() const { return error_; }
    bool isOpen() const { return error_ == 0 && callbacks_.read; }

    // Bytes read, 0 on a closed file.
    int32_t read(void* buffer, int32_t bytes);
    // Fills `buffer` from its start, `bytes` of them (-1: the buffer's size), until the end or an error.
    int32_t read(MemBuffer* buffer, int32_t bytes);
    int32_t seek(int32_t position);
    int32_t seekToEnd();
    int32_t tell();
    bool eof();

private:
    void* handle_ = nullptr;
    Callbacks callbacks_ = {};
    int32_t error_ = 1;
};

// A File that reads `source` through a 4096-byte buffer; closing it leaves the source open.
File* createBufferedFile(File* source);

} // namespace plume
