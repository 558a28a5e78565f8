/*
 * Keeps vertex or index bytes in host memory, on the GPU or both, and records in state bits what
 * the next bind must bring up to date. Changes of data, size or usage set the stale and dirty
 * bits, and bind leaves the upload to the driver's bindImpl. Where a usage asks for mapping that
 * the driver lacks, a host copy stands in, and map prefers a host copy whenever there is one.
 */
#include "lumora/video/Buffer.h"

#include "lumora/core/Printer.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/NameTables.h"

#include <cstring>
#include <new>

namespace lumora {
namespace video {
namespace {

constexpr uint8_t kDirtyOrStale = EBS_CONTENT_DIRTY | EBS_STORAGE_STALE;
constexpr uint32_t kReleaseFlags = 6;

const char kCannotMapForReading[] = "driver does not support mapping buffers in read mode";
const char kCannotMap[] = "driver does not support mapping buffers";

// Answers null instead of throwing when memory runs out and leaves the bytes uninitialised; the
// array form matches the delete[] that frees owned blocks.
uint8_t* newBlock(uint32_t size) {
    return new (std::nothrow) uint8_t[size];
}

} // namespace

IBuffer::IBuffer(IVideoDriver* driver, E_BUFFER_TYPE type, E_BUFFER_USAGE usage, uint32_t size,
                 void* clientData, bool ownsClientData)
    : driver_(driver), clientData_(static_cast<uint8_t*>(clientData)), size_(size), type_(type),
      usage_(usage), state_(ownsClientData ? EBS_OWNS_CLIENT_DATA : 0) {
    if (hasNoGpuSide(usage_)) return;
    // No GPU storage exists yet, so the first bind must allocate it; content is dirty only when
    // there are bytes to upload.
    state_ |= EBS_STORAGE_STALE;
    if (clientData_) state_ |= EBS_CONTENT_DIRTY;
}

IBuffer::~IBuffer() {
    if ((state_ & EBS_OWNS_CLIENT_DATA) && clientData_) delete[] clientData_;
}

// Reading is tested first, so a usage with both access flags depends on read mapping alone.
// Without a driver both capabilities count as missing, and either flag calls for a client copy.
const char* IBuffer::clientCopyReason(E_BUFFER_USAGE usage) const {
    const bool canMap = driver_ && driver_->queryCapability(EVDC_MAP_BUFFERS);
    const bool canMapForReading = driver_ && driver_->queryCapability(EVDC_MAP_BUFFERS_FOR_READING);
    if (usage & EBU_READ) return canMapForReading ? nullptr : kCannotMapForReading;
    if (usage & EBU_WRITE) return canMap ? nullptr : kCannotMap;
    return nullptr;
}

void IBuffer::releaseGpuObject() {
    unbindImpl(kReleaseFlags, 0);
    clearStateBits(EBS_GPU_OBJECT | EBS_GPU_ALLOCATION_FAILED);
}

void* IBuffer::map(E_BUFFER_MAP_ACCESS access, uint32_t offset, uint32_t size, uint32_t mapFlags) {
    if (mappedPointer_) {
        // The count has five bits: a mapping nested deeper than that is refused.
        if ((mapState_ & kMapCountMask) == kMapCountMask) return nullptr;
        ++mapState_;
        // With an outer offset of 64, a nested 80 moves the pointer by +16 and a nested 48 by -16,
        // hence the signed arithmetic. The nested access and size are not recorded: unmap uploads
        // by the outer range and access.
        return mappedPointer_ + (static_cast<int64_t>(offset) - static_cast<int64_t>(mapOffset_));
    }
    uint8_t* mapped = nullptr;
    if (clientData_) {
        mapped = clientData_ + offset;
        if (mapFlags & EBMF_IMMEDIATE_UPLOAD) state_ |= EBS_UPLOAD_AT_UNMAP;
    } else if (hasGpuObject()) {
        mapped = static_cast<uint8_t*>(mapImpl(access, offset, size, mapFlags));
        if (!mapped) return nullptr;
        state_ |= EBS_DRIVER_MAPPED;
    } else {
        return nullptr;
    }
    // The access sits above the five count bits: EBMA_WRITE gives 1 << 5 | 1 = 33, a write mapping
    // held once.
    mapState_ = static_cast<uint8_t>(access << kMapCountBits | 1);
    mapOffset_ = offset;
    mapSize_ = size;
    mappedPointer_ = mapped;
    return mapped;
}

void IBuffer::unmap() {
    const uint8_t count = mapState_ & kMapCountMask;
    if (count >= 2) {
        --mapState_;
        return;
    }
    if (count == 1) {
        // A client mapping opened for writing has changed only the host copy, so its range must
        // still go to an existing GPU object, at the next bind unless immediate upload was
        // requested.
        if (state_ & EBS_DRIVER_MAPPED) {
            unmapImpl();
        } else if (hasGpuObject() && getMapAccess() != EBMA_READ) {
            const uint32_t flags = (state_ & EBS_UPLOAD_AT_UNMAP) ? kSubDataImmediate : 0;
            subDataImpl(mapOffset_, mapSize_, clientData_ + mapOffset_, flags, 0);
        }
    }
    clearStateBits(EBS_DRIVER_MAPPED | EBS_UPLOAD_AT_UNMAP);
    mapState_ = 0;
    mapOffset_ = 0;
    mapSize_ = 0;
    mappedPointer_ = nullptr;
}

void IBuffer::bind(uint32_t bindFlags, uint32_t waitTimeOut) {
    // Only an existing GPU object with neither bit set is current; a missing one goes on to
    // bindImpl even when nothing is dirty.
    if ((state_ & (EBS_GPU_OBJECT | kDirtyOrStale)) == EBS_GPU_OBJECT) return;
    if (hasNoGpuSide(usage_)) return;
    bindImpl(bindFlags, waitTimeOut);
    if (clientData_) return;
    const char* reason = clientCopyReason(usage_);
    if (!reason) return;
    clientData_ = newBlock(size_);
    if (clientData_) state_ |= EBS_OWNS_CLIENT_DATA;
    os::Printer::logf(ELL_WARNING,
                      "binding buffer with usage %s with no client data forced reallocation of client data "
                      "because %s",
                      getBufferUsageName(usage_), reason);
}

void IBuffer::subData(uint32_t offset, uint32_t size, const void* data, uint32_t flags,
                      uint32_t waitTimeOut) {
    // Neither a host copy nor a GPU object would keep the bytes: start a zero-filled host copy, which
    // the first bind uploads.
    if (!clientData_ && !hasGpuObject() && size_ > 0) {
        if (uint8_t* block = new (std::nothrow) uint8_t[size_]()) resetClientData(size_, block, true, false);
    }
    // Without a host copy there are no kept bytes for a later bind to upload, so the GPU write is
    // made immediate.
    if (clientData_)
        std::memcpy(clientData_ + offset, data, size);
    else
        flags |= kSubDataImmediate;
    if (hasGpuObject()) subDataImpl(offset, size, data, flags, waitTimeOut);
}

uint8_t* IBuffer::chooseForcedClientData(uint32_t size, const char* reason) {
    const bool gpu = hasGpuObject();
    uint8_t* block = nullptr;
    const char* outcome;
    // Handing back the same block lets resetClientData see equal pointers, so it does not free the
    // bytes it is about to keep.
    if (clientData_ && size == size_ && (state_ & EBS_OWNS_CLIENT_DATA)) {
        block = clientData_;
        outcome = "current data kept";
    } else if (clientData_ && size == size_) {
        block = newBlock(size);
        if (block) std::memcpy(block, clientData_, size);
        outcome = "created a copy of current client data for safety";
    } else if (!clientData_) {
        block = newBlock(size);
        outcome =
            gpu ? "new client data allocated but host content is lost" : "forced allocation of client data";
    } else {
        block = newBlock(size);
        outcome = gpu ? "created new client data due to size difference, host content lost"
                      : "created new client data due to size difference";
    }
    os::Printer::logf(ELL_ERROR, "can not assign null client data to buffer with usage %s because %s; %s",
                      getBufferUsageName(usage_), reason, outcome);
    return block;
}

void IBuffer::resetClientData(uint32_t size, void* data, bool takeOwnership, bool forceReallocation) {
    const bool gpu = hasGpuObject();
    if (size == 0) {
        if ((state_ & EBS_OWNS_CLIENT_DATA) && clientData_) {
            delete[] clientData_;
            if (isGpuSideKept()) {
                state_ |= EBS_CONTENT_DIRTY;
                if (!gpu || forceReallocation) state_ |= EBS_STORAGE_STALE;
            }
        }
        size_ = 0;
        clientData_ = nullptr;
        state_ |= EBS_OWNS_CLIENT_DATA;
        if (gpu) releaseGpuObject();
        return;
    }
    auto* bytes = static_cast<uint8_t*>(data);
    bool owned = takeOwnership;
    if (!bytes) {
        if (const char* reason = clientCopyReason(usage_)) {
            bytes = chooseForcedClientData(size, reason);
            owned = true;
        }
    }
    // Must be judged before size_ changes below. For a GPU object of 256 bytes, another 256-byte
    // block only dirties the content, while one of 512 also makes the storage stale.
    const bool storageKept = gpu && size == size_ && !forceReallocation;
    if (bytes != clientData_) {
        if ((state_ & EBS_OWNS_CLIENT_DATA) && clientData_) delete[] clientData_;
        clientData_ = bytes;
        if (isGpuSideKept()) {
            if (!storageKept) state_ |= EBS_STORAGE_STALE;
            if (bytes) state_ |= EBS_CONTENT_DIRTY;
        }
    } else if (!bytes && isGpuSideKept() && !storageKept) {
        // There is no host data before or after, so only the GPU storage has to follow the new
        // size or the forced reallocation.
        state_ |= EBS_STORAGE_STALE;
    }
    size_ = size;
    if (!bytes || owned)
        state_ |= EBS_OWNS_CLIENT_DATA;
    else
        clearStateBits(EBS_OWNS_CLIENT_DATA);
}

// The copy holds the same bytes, so no dirty bit is needed; if memory runs out, the borrowed
// pointer stays.
bool IBuffer::ensureOwnClientData() {
    if ((state_ & EBS_OWNS_CLIENT_DATA) || !clientData_ || size_ == 0) return false;
    uint8_t* copy = newBlock(size_);
    if (!copy) return false;
    std::memcpy(copy, clientData_, size_);
    clientData_ = copy;
    state_ |= EBS_OWNS_CLIENT_DATA;
    return true;
}

void IBuffer::setUsage(E_BUFFER_USAGE usage) {
    const E_BUFFER_USAGE old = usage_;
    const auto base = static_cast<E_BUFFER_USAGE>(usage & ~kBufferUsageAccessBits);
    // Going from EBU_STATIC | EBU_WRITE (16) to EBU_DYNAMIC | EBU_WRITE (17) changes the base from
    // 0 to 1 and releases the GPU object; adding only EBU_READ leaves it in place.
    if (base != (old & ~kBufferUsageAccessBits)) {
        if (hasGpuObject()) releaseGpuObject();
        usage_ = base;
        if (!hasNoGpuSide(base)) {
            state_ |= EBS_STORAGE_STALE;
            if (clientData_) state_ |= EBS_CONTENT_DIRTY;
        }
    }
    const char* reason = clientCopyReason(usage);
    if ((old & kBufferUsageAccessBits) != (usage & kBufferUsageAccessBits) && !clientData_ && reason) {
        os::Printer::logf(
            ELL_WARNING,
            "changing buffer usage from %s to %s forced reallocation of client data because %s%s",
            getBufferUsageName(old), getBufferUsageName(usage), reason,
            hasGpuObject() ? "; host copy content is lost" : "");
        resetClientData(size_, newBlock(size_), true, false);
    }
    usage_ = usage;
}

// With a GPU object but no host copy, only the extra bits are set, since there are no host bytes
// to upload.
void IBuffer::markDirty(uint8_t extraBits) {
    if (!isGpuSideKept()) return;
    state_ |= extraBits;
    if (!hasGpuObject()) state_ |= EBS_STORAGE_STALE;
    if (clientData_) state_ |= EBS_CONTENT_DIRTY;
}

} // namespace video
} // namespace lumora
