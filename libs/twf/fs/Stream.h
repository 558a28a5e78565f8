#pragma once

#include <cstdint>

namespace twf {

class FileStream;

// Called on the reader thread when a queued read is done: the bytes read (or -1), the stream and the
// caller's value.
using AsyncReadCallback = void (*)(int32_t result, FileStream* stream, void* user);

// A stream of bytes with a size record and the last error.
class Stream {
public:
    enum ErrorCode : int32_t { ERROR_NONE = 0, ERROR_CHECKSUM = 1, ERROR_OPEN = 10 };

    virtual ~Stream() = default;

    virtual void close() = 0;
    virtual int32_t read(void* buffer, int32_t length) { return 0; }
    virtual int32_t readWithOffset(void* buffer, int32_t length, int32_t offset) { return 0; }
    virtual int32_t write(const void* data, int32_t length) { return 0; }
    virtual bool readAsync(void* buffer, int32_t length, int32_t offset, AsyncReadCallback callback,
                           void* user) {
        return false;
    }
    virtual bool canWrite() const = 0;
    virtual bool canRead() const = 0;
    virtual bool isOpened() const { return opened_; }
    virtual int32_t getSize() const = 0;
    // Origin 0 the start, 1 the current position, 2 the end.
    virtual bool seek(int32_t offset, int32_t origin) = 0;

    int32_t getErrorCode() const { return error_; }

protected:
    struct SizeRecord {
        int32_t size = 0;
        int32_t position = 0;
    };

    int32_t error_ = ERROR_NONE;
    bool opened_ = false;
    SizeRecord record_;
};

// A stream with a position that can be asked for and peeked at.
class IOStream : public Stream {
public:
    bool seek(int32_t offset, int32_t origin) override { return false; }
    virtual int32_t tell() const = 0;
    // Reads without moving the position.
    virtual int32_t peek(void* buffer, int32_t length) { return 0; }

    bool isEof() const { return tell() >= getSize(); }
};

} // namespace twf
