#pragma once

#include "lumora/io/IReadFile.h"

#include <cstdint>

namespace lumora {
namespace io {

// Lets the model and animation loaders read blocks at absolute offsets of a read file.
class CReadFileAccessor {
public:
    explicit CReadFileAccessor(ReadFilePtr file) : file_(std::move(file)) {}
    virtual ~CReadFileAccessor() = default;

    // Answers the bytes read from the absolute offset into the buffer.
    virtual int32_t read(int32_t count, int32_t offset, void* buffer);
    int32_t getSize() const { return file_ ? file_->getSize() : 0; }

private:
    ReadFilePtr file_;
};

} // namespace io
} // namespace lumora
