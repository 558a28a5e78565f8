#pragma once

#include "lumora/video/Buffer.h"
#include "lumora/video/BufferDirtyRanges.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The recording driver's buffer. Its GPU object is a byte array in memory: bindImpl makes it and
// uploads what the state bits ask for, writes that are not immediate wait as dirty ranges (gap 0) for
// the next bind, and every driver operation is written to `calls`: "bindImpl 6", "allocate 24",
// "upload 8 4" (offset, size), "unbindImpl", "subDataImpl 8 4 flags=4", "mapImpl 0 16", "unmapImpl".
class ClientMemoryBuffer : public lumora::video::IBuffer {
public:
    ClientMemoryBuffer(lumora::video::IVideoDriver* driver, lumora::video::E_BUFFER_TYPE type,
                       lumora::video::E_BUFFER_USAGE usage, uint32_t size, void* data, bool ownsData);
    ~ClientMemoryBuffer() override;

    // A buffer that owns a copy of the bytes.
    static boost::intrusive_ptr<ClientMemoryBuffer> withCopyOf(const void* bytes, uint32_t size,
                                                               lumora::video::E_BUFFER_TYPE type,
                                                               lumora::video::E_BUFFER_USAGE usage);

    // The client data (empty without).
    std::vector<uint8_t> bytes() const;

    // With this set, the next GPU storage allocation fails as a driver's would.
    bool failNextAllocation = false;
    // Whether mapImpl hands out the GPU bytes (a driver that maps buffers) or null.
    bool mapsGpuObject = false;

    // The content of the GPU object.
    mutable std::vector<uint8_t> gpuBytes;
    mutable std::vector<std::string> calls;

protected:
    void bindImpl(uint32_t bindFlags, uint32_t waitTimeOut) override;
    void unbindImpl(uint32_t flags, uint32_t waitTimeOut) override;
    void* mapImpl(lumora::video::E_BUFFER_MAP_ACCESS access, uint32_t offset, uint32_t size,
                  uint32_t mapFlags) const override;
    void unmapImpl() const override;
    boost::intrusive_ptr<lumora::video::IBuffer> cloneImpl() const override;
    void subDataImpl(uint32_t offset, uint32_t size, const void* data, uint32_t flags,
                     uint32_t waitTimeOut) const override;

private:
    void upload(uint32_t offset, uint32_t size) const;

    mutable lumora::video::detail::SDirtyRange* dirtyRanges_ = nullptr;
};

} // namespace testsupport
