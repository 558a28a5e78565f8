#pragma once

#include "lumora/io/IReadFile.h"

#include <cstdint>

namespace lumora {
namespace collada {

// The stream a resource image is read from: a counted reference to the opened image file.
class CResFileReadStream {
public:
    explicit CResFileReadStream(const io::ReadFilePtr& file) : file_(file) {}
    virtual ~CResFileReadStream() = default;

    virtual int32_t getPos() const { return file_->getPos(); }
    virtual int32_t read(void* buffer, int32_t count) { return file_->read(buffer, count); }
    virtual bool seek(int32_t position, bool relative) { return file_->seek(position, relative); }
    virtual int32_t getSize() const { return file_->getSize(); }

    // Reads exactly count bytes at the position; false when the file holds fewer.
    bool readAt(uint32_t position, void* buffer, uint32_t count);

private:
    io::ReadFilePtr file_;
};

} // namespace collada
} // namespace lumora
