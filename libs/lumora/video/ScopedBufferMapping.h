#pragma once

#include "lumora/video/Buffer.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace video {

// Holds a buffer and the mapping of its whole range while a caller fills or reads it; the mapping
// ends when the holder goes or moves on to another buffer. Callers add their stream's offset. A null
// buffer, or one that cannot be mapped, gives null data.
class CScopedBufferMapping {
public:
    CScopedBufferMapping() = default;
    CScopedBufferMapping(IBuffer* buffer, uint32_t mapFlags, E_BUFFER_MAP_ACCESS access) {
        reset(buffer, mapFlags, access);
    }
    ~CScopedBufferMapping() {
        if (data_) buffer_->unmap();
    }
    CScopedBufferMapping(const CScopedBufferMapping&) = delete;
    CScopedBufferMapping& operator=(const CScopedBufferMapping&) = delete;

    uint8_t* data() const { return data_; }

    // Moves on to the buffer, mapped whole; the buffer already held stays as it is, whatever access and
    // flags are asked. Without a buffer the held one is let go.
    void reset(IBuffer* buffer = nullptr, uint32_t mapFlags = 0, E_BUFFER_MAP_ACCESS access = EBMA_READ) {
        if (buffer && buffer == buffer_.get()) return;
        if (data_) buffer_->unmap();
        buffer_ = buffer;
        data_ = buffer ? static_cast<uint8_t*>(buffer->map(access, 0, buffer->getSize(), mapFlags)) : nullptr;
    }

private:
    boost::intrusive_ptr<IBuffer> buffer_;
    uint8_t* data_ = nullptr;
};

} // namespace video
} // namespace lumora
