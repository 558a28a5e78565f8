#pragma once

#include "lumora/video/Buffer.h"

#include <cstdint>

namespace lumora {
namespace video {

// Maps a whole buffer for as long as it lives (or until reset); callers add their stream's offset. A
// null buffer, or one that cannot be mapped, gives null data.
class CScopedBufferMapping {
public:
    CScopedBufferMapping(IBuffer* buffer, uint32_t access)
        : buffer_(buffer),
          data_(buffer ? static_cast<uint8_t*>(buffer->map(access, 0, buffer->getSize(), 0)) : nullptr) {}
    ~CScopedBufferMapping() { reset(); }
    CScopedBufferMapping(const CScopedBufferMapping&) = delete;
    CScopedBufferMapping& operator=(const CScopedBufferMapping&) = delete;

    uint8_t* data() const { return data_; }

    // Ends the mapping early.
    void reset() {
        if (data_) buffer_->unmap();
        data_ = nullptr;
    }

private:
    IBuffer* buffer_;
    uint8_t* data_;
};

} // namespace video
} // namespace lumora
