#pragma once

#include "lumora/core/IReferenceCounted.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace video {

class IVideoDriver;

enum E_BUFFER_TYPE : uint8_t { EBT_VERTEX = 0, EBT_INDEX = 1 };

// A base usage in the low three bits plus two access flags. EBU_NONE keeps the data in client memory
// only. The display names are getUsageNames() (NameTables.h).
enum E_BUFFER_USAGE : uint8_t {
    EBU_STATIC = 0,
    EBU_DYNAMIC = 1,
    EBU_STREAM = 2,
    EBU_SYSTEM = 3,
    EBU_NONE = 4,
    EBU_READ = 8,   // the host reads the content
    EBU_WRITE = 16, // the host writes the content by mapping
};

constexpr E_BUFFER_USAGE operator|(E_BUFFER_USAGE a, E_BUFFER_USAGE b) {
    return static_cast<E_BUFFER_USAGE>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

constexpr uint8_t kBufferUsageAccessBits = EBU_READ | EBU_WRITE;

// A buffer whose usage, access flags aside, is EBU_NONE has no GPU side: it is drawn from its client data.
constexpr bool hasNoGpuSide(uint32_t usage) {
    return (usage & ~uint32_t(kBufferUsageAccessBits) & 0xFF) == EBU_NONE;
}

enum E_BUFFER_MAP_ACCESS : uint8_t { EBMA_READ = 0, EBMA_WRITE = 1, EBMA_READ_WRITE = 2 };

// Map flags.
enum E_BUFFER_MAP_FLAG : uint32_t {
    EBMF_LONG_LIVED = 0x02,       // an emulated mapping takes its block from the general heap
    EBMF_IMMEDIATE_UPLOAD = 0x04, // the written range reaches the GPU object at unmap, not at the next bind
};

// Bind flags; other bits are handed to the driver unchanged. Draws bind with EBBF_DRAW.
enum E_BUFFER_BIND_FLAG : uint32_t {
    EBBF_DROP_CLIENT_DATA = 0x01, // after a successful upload (a usage that needs a client copy keeps one)
    EBBF_WAIT = 0x02,             // away from the graphics thread, wait until it has done the work
    EBBF_DRAW = 0x06,
};

// Flag of subDataImpl: write to the GPU object at once instead of at the next bind.
constexpr uint32_t kSubDataImmediate = 0x04;

// State bits of a buffer.
enum E_BUFFER_STATE : uint8_t {
    EBS_OWNS_CLIENT_DATA = 0x01,      // freed with delete[] when replaced or at destruction
    EBS_CONTENT_DIRTY = 0x02,         // the client data changed since the last upload
    EBS_STORAGE_STALE = 0x04,         // the GPU storage must be (re)allocated with the current size
    EBS_GPU_OBJECT = 0x08,            // set by bindImpl, cleared by unbindImpl
    EBS_GPU_ALLOCATION_FAILED = 0x10, // cleared together with EBS_GPU_OBJECT
    EBS_DRIVER_MAPPED = 0x20,         // the current mapping came from mapImpl
    EBS_UPLOAD_AT_UNMAP = 0x40,       // the current mapping was made with EBMF_IMMEDIATE_UPLOAD
};

// One block of vertex or index data: its size, usage and client data (the host copy), the state bits
// that tell the driver what to upload or reallocate, and the counted mapping. Each driver derives its
// buffer class and implements the six …Impl operations; only a driver's createBuffer makes buffers.
// A driver's buffer class releases its GPU object in its own destructor (through resetClientData with
// size 0), since the base destructor can no longer reach unbindImpl.
class IBuffer : public virtual IReferenceCounted {
public:
    ~IBuffer() override;

    IVideoDriver* getDriver() const { return driver_; }
    E_BUFFER_TYPE getType() const { return type_; }
    E_BUFFER_USAGE getUsage() const { return usage_; }
    uint32_t getSize() const { return size_; }
    void* getClientData() const { return clientData_; }
    uint8_t getStateBits() const { return state_; }
    bool hasGpuObject() const { return (state_ & EBS_GPU_OBJECT) != 0; }
    bool isMapped() const { return mappedPointer_ != nullptr; }

    // The bytes of the range for reading or writing, or null (nothing changes then). A buffer mapped
    // already hands out the outer mapping's pointer moved by the offset difference; each map needs an
    // unmap, and only the outermost one sends a written range to the GPU object.
    void* map(E_BUFFER_MAP_ACCESS access, uint32_t offset, uint32_t size, uint32_t mapFlags);
    void unmap();

    // Makes the GPU copy current before drawing.
    void bind(uint32_t bindFlags, uint32_t waitTimeOut);

    // Writes a byte range into the client data and to the GPU object.
    void subData(uint32_t offset, uint32_t size, const void* data, uint32_t flags, uint32_t waitTimeOut);

    // Replaces, resizes or drops the client data. Null data of a size, for a usage that needs a client
    // copy, is replaced by an owned block (logged as an error).
    void resetClientData(uint32_t size, void* data, bool takeOwnership, bool forceReallocation);

    // Makes a private copy of borrowed client data; true when it made one.
    bool ensureOwnClientData();

    void setUsage(E_BUFFER_USAGE usage);

    // A new buffer of the same driver, type, usage and size with the same content; null when the
    // content cannot be copied.
    boost::intrusive_ptr<IBuffer> clone() const { return cloneImpl(); }

    // Declares that the content changed in place; extra bits are or-ed into the state.
    void markDirty(uint8_t extraBits);

protected:
    IBuffer(IVideoDriver* driver, E_BUFFER_TYPE type, E_BUFFER_USAGE usage, uint32_t size, void* clientData,
            bool ownsClientData);

    // Creates the GPU object when there is none and uploads what the state bits ask for.
    virtual void bindImpl(uint32_t bindFlags, uint32_t waitTimeOut) = 0;
    // Releases the GPU object; the base always passes (6, 0).
    virtual void unbindImpl(uint32_t flags, uint32_t waitTimeOut) = 0;
    // The mapped range of the GPU object, or null when the driver cannot map it.
    virtual void* mapImpl(E_BUFFER_MAP_ACCESS access, uint32_t offset, uint32_t size,
                          uint32_t mapFlags) const = 0;
    virtual void unmapImpl() const = 0;
    // A new buffer of the same driver, type, usage and size with the same content.
    virtual boost::intrusive_ptr<IBuffer> cloneImpl() const = 0;
    // Writes the range to the GPU object: at once with kSubDataImmediate, otherwise at the next bind.
    virtual void subDataImpl(uint32_t offset, uint32_t size, const void* data, uint32_t flags,
                             uint32_t waitTimeOut) const = 0;

    // The driver went first: the buffer keeps only its client data.
    void forgetDriver() { driver_ = nullptr; }
    void setStateBits(uint8_t bits) { state_ |= bits; }
    void clearStateBits(uint8_t bits) { state_ = static_cast<uint8_t>(state_ & ~bits); }
    uint32_t getMapOffset() const { return mapOffset_; }
    uint32_t getMapSize() const { return mapSize_; }
    E_BUFFER_MAP_ACCESS getMapAccess() const {
        return static_cast<E_BUFFER_MAP_ACCESS>(mapState_ >> kMapCountBits);
    }

private:
    static constexpr uint8_t kMapCountBits = 5;
    static constexpr uint8_t kMapCountMask = (1u << kMapCountBits) - 1;

    // Why the usage needs a client copy on this driver ("driver does not support …"), or null.
    const char* clientCopyReason(E_BUFFER_USAGE usage) const;
    // The block that null data of the size becomes under the client-copy policy, logged.
    uint8_t* chooseForcedClientData(uint32_t size, const char* reason);
    void releaseGpuObject();
    bool isGpuSideKept() const { return !hasNoGpuSide(usage_); }

    IVideoDriver* driver_;
    uint8_t* clientData_;
    uint8_t* mappedPointer_ = nullptr;
    uint32_t size_;
    uint32_t mapOffset_ = 0;
    uint32_t mapSize_ = 0;
    E_BUFFER_TYPE type_;
    E_BUFFER_USAGE usage_;
    uint8_t state_;
    uint8_t mapState_ = 0; // low five bits the nesting count, high three the access
};

} // namespace video
} // namespace lumora
