/*
 * Imitates a GPU buffer with a byte vector and logs each driver operation as a string. A write
 * that is not immediate marks the buffer dirty and adds a range to dirtyRanges_; the next bindImpl
 * copies those ranges, or everything after a new allocation, from the client data to gpuBytes.
 * Unbinding discards both the GPU bytes and the pending ranges.
 */
#include "support/ClientMemoryBuffer.h"

#include "lumora/core/ProcessBufferHeap.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

using namespace lumora::video;

ClientMemoryBuffer::ClientMemoryBuffer(IVideoDriver* driver, E_BUFFER_TYPE type, E_BUFFER_USAGE usage,
                                       uint32_t size, void* data, bool ownsData)
    : IBuffer(driver, type, usage, size, data, ownsData) {}

ClientMemoryBuffer::~ClientMemoryBuffer() {
    resetClientData(0, nullptr, true, false);
    detail::clearDirtyRanges(dirtyRanges_);
}

boost::intrusive_ptr<ClientMemoryBuffer>
ClientMemoryBuffer::withCopyOf(const void* bytes, uint32_t size, E_BUFFER_TYPE type, E_BUFFER_USAGE usage) {
    auto* copy = new uint8_t[size];
    // Skipping the copy for size 0 lets bytes be null then.
    if (size) std::memcpy(copy, bytes, size);
    return new ClientMemoryBuffer(nullptr, type, usage, size, copy, true);
}

std::vector<uint8_t> ClientMemoryBuffer::bytes() const {
    const auto* data = static_cast<const uint8_t*>(getClientData());
    return data ? std::vector<uint8_t>(data, data + getSize()) : std::vector<uint8_t>();
}

void ClientMemoryBuffer::upload(uint32_t offset, uint32_t size) const {
    calls.push_back("upload " + std::to_string(offset) + " " + std::to_string(size));
    const auto* data = static_cast<const uint8_t*>(getClientData());
    // The sum is taken in 64 bits so that a large offset cannot wrap past the check. The call is
    // logged even if nothing is copied.
    if (data && uint64_t(offset) + size <= gpuBytes.size())
        std::memcpy(gpuBytes.data() + offset, data + offset, size);
}

void ClientMemoryBuffer::bindImpl(uint32_t bindFlags, uint32_t waitTimeOut) {
    calls.push_back("bindImpl " + std::to_string(bindFlags));
    setStateBits(EBS_GPU_OBJECT);
    if (getStateBits() & EBS_STORAGE_STALE) {
        if (failNextAllocation) {
            failNextAllocation = false;
            calls.push_back("allocation failed");
            // The order matters: unbindImpl clears EBS_GPU_ALLOCATION_FAILED, so the flag has to
            // be set after it. The early return also skips the clearing of the dirty and stale
            // bits below.
            unbindImpl(6, 0);
            markDirty(EBS_GPU_ALLOCATION_FAILED);
            setUsage(EBU_NONE);
            return;
        }
        calls.push_back("allocate " + std::to_string(getSize()));
        gpuBytes.assign(getSize(), 0);
        // The full upload that follows covers any pending ranges.
        detail::clearDirtyRanges(dirtyRanges_);
        upload(0, getSize());
    } else if (getStateBits() & EBS_CONTENT_DIRTY) {
        detail::SDirtyRun* runs = nullptr;
        const uint32_t count = detail::takeDirtyRanges(dirtyRanges_, &runs, 0);
        for (uint32_t i = 0; i < count; ++i)
            upload(runs[i].offset, runs[i].size);
        if (runs) lumora::core::releaseProcessBuffer(runs);
        // Dirty without recorded ranges means the changed part is unknown, so everything is
        // uploaded.
        if (count == 0) upload(0, getSize());
    }
    clearStateBits(EBS_CONTENT_DIRTY | EBS_STORAGE_STALE);
    // Must come after the uploads, which read the client data. The size is passed on unchanged.
    if ((bindFlags & EBBF_DROP_CLIENT_DATA) && getClientData())
        resetClientData(getSize(), nullptr, false, false);
}

void ClientMemoryBuffer::unbindImpl(uint32_t flags, uint32_t waitTimeOut) {
    calls.push_back("unbindImpl");
    gpuBytes.clear();
    detail::clearDirtyRanges(dirtyRanges_);
    clearStateBits(EBS_GPU_OBJECT | EBS_GPU_ALLOCATION_FAILED);
}

void* ClientMemoryBuffer::mapImpl(E_BUFFER_MAP_ACCESS access, uint32_t offset, uint32_t size,
                                  uint32_t mapFlags) const {
    calls.push_back("mapImpl " + std::to_string(offset) + " " + std::to_string(size));
    // An offset equal to the size is accepted and gives the end pointer; before any allocation,
    // offset 0 passes too.
    return mapsGpuObject && offset <= gpuBytes.size() ? gpuBytes.data() + offset : nullptr;
}

void ClientMemoryBuffer::unmapImpl() const {
    calls.push_back("unmapImpl");
}

boost::intrusive_ptr<IBuffer> ClientMemoryBuffer::cloneImpl() const {
    const auto* data = static_cast<const uint8_t*>(getClientData());
    // The client data wins over the GPU bytes. If the latter are shorter than the buffer, the rest
    // of the copy stays zero.
    const uint8_t* content = data ? data : gpuBytes.data();
    auto* copy = new uint8_t[getSize()]();
    std::memcpy(copy, content, data ? getSize() : std::min<size_t>(getSize(), gpuBytes.size()));
    return new ClientMemoryBuffer(getDriver(), getType(), getUsage(), getSize(), copy, true);
}

void ClientMemoryBuffer::subDataImpl(uint32_t offset, uint32_t size, const void* data, uint32_t flags,
                                     uint32_t waitTimeOut) const {
    calls.push_back("subDataImpl " + std::to_string(offset) + " " + std::to_string(size) +
                    " flags=" + std::to_string(flags));
    if (flags & kSubDataImmediate) {
        if (uint64_t(offset) + size <= gpuBytes.size()) std::memcpy(gpuBytes.data() + offset, data, size);
        return;
    }
    // Only the range is recorded, not data itself: the next bind reads the bytes from the client
    // data. The cast is needed because this method is const while markDirty changes state.
    const_cast<ClientMemoryBuffer*>(this)->markDirty(0);
    detail::addDirtyRange(dirtyRanges_, offset, size, 0);
}

} // namespace testsupport
