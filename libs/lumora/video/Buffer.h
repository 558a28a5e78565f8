#pragma once

#include "lumora/core/IReferenceCounted.h"

#include <cstdint>

namespace lumora {
namespace video {

enum E_BUFFER_TYPE : uint8_t { EBT_VERTEX = 0, EBT_INDEX = 1 };

// Base usage in the low three bits; EBU_NONE keeps the data in client memory only.
enum E_BUFFER_USAGE : uint8_t {
    EBU_STATIC = 0,
    EBU_DYNAMIC = 1,
    EBU_STREAM = 2,
    EBU_SYSTEM = 3,
    EBU_NONE = 4
};

enum E_BUFFER_MAP_ACCESS : uint32_t { EBMA_READ = 0, EBMA_WRITE = 1, EBMA_READ_WRITE = 2 };

// One block of vertex or index data, made by the driver's createBuffer. Each driver's buffers decide
// where the data lives (client memory, a graphics-API object or both).
class IBuffer : public virtual IReferenceCounted {
public:
    E_BUFFER_TYPE getType() const { return type_; }
    uint32_t getUsage() const { return usage_; }
    uint32_t getSize() const { return size_; }

    // Changes the usage, and with it where the driver keeps the data.
    virtual void setUsage(uint32_t usage) { usage_ = usage; }
    // Binds the buffer for drawing, uploading what changed.
    virtual void bind(uint32_t flags, uint32_t timeOut) = 0;
    // The bytes of the range, or null when the buffer has neither client data nor a driver mapping.
    // Mappings nest; each map needs its unmap.
    virtual void* map(uint32_t access, uint32_t offset, uint32_t size, uint32_t flags) = 0;
    virtual void unmap() = 0;
    // Gives the buffer a new client array of size bytes; with takeOver the buffer owns the array (made
    // with new[]) and frees it, otherwise it stays the caller's.
    virtual void resetClientData(uint32_t size, void* data, bool takeOver) = 0;

protected:
    IBuffer(E_BUFFER_TYPE type, uint32_t usage, uint32_t size) : type_(type), usage_(usage), size_(size) {}
    void setSize(uint32_t size) { size_ = size; }

private:
    E_BUFFER_TYPE type_;
    uint32_t usage_;
    uint32_t size_;
};

} // namespace video
} // namespace lumora
