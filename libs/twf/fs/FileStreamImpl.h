#pragma once

#include "twf/fs/FileStream.h"

#include <cstdio>

namespace twf {

// The platform part of a file stream: a buffered file.
class FileStream::Impl {
public:
    explicit Impl(FileStream& owner) : owner_(owner) {}
    ~Impl() { close(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Opens as the mode says and sets the owner's size record; false when nothing was opened.
    bool open(const char* path, uint32_t mode);
    void close();
    bool seek(int32_t offset, int32_t origin);
    int32_t tell() const;
    int32_t read(void* buffer, int32_t length);
    int32_t readAt(void* buffer, int32_t length, int32_t offset);
    int32_t write(const void* data, int32_t length);
    int descriptor() const { return file_ ? fileno(file_) : -1; }

private:
    FileStream& owner_;
    FILE* file_ = nullptr;
};

} // namespace twf
