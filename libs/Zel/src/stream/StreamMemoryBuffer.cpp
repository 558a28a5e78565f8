/*
 * Serves a block of memory as a stream whose cursors each keep their own position over the shared
 * bytes. The constructor settles whether the bytes are copied, adopted or borrowed, and the
 * destructor acts on that choice. Cursors hold a plain pointer to the stream, so they must not be
 * used after it is destroyed.
 */
#include "zel/stream/StreamMemoryBuffer.h"

#include <algorithm>
#include <cstring>

namespace zel {

StreamMemoryBuffer::StreamMemoryBuffer(const MemoryBufferParams* params) {
    if (!params) return;
    size_ = params->size;
    owns_ = params->copy || params->takeOwnership;
    // Adoption wins over copying when both flags are set: the given pointer is kept and later
    // freed here. A copy without a source buffer becomes zeroed bytes, and one without storage
    // gets size 0.
    if (params->copy && !params->takeOwnership) {
        if (size_ >= 1) buffer_ = static_cast<uint8_t*>(Alloc(size_));
        if (buffer_ && params->buffer)
            std::memcpy(buffer_, params->buffer, static_cast<size_t>(size_));
        else if (buffer_)
            std::memset(buffer_, 0, static_cast<size_t>(size_));
        else
            size_ = 0;
        return;
    }
    buffer_ = static_cast<uint8_t*>(params->buffer);
}

StreamMemoryBuffer::~StreamMemoryBuffer() {
    if (owns_) Free(buffer_);
}

StreamCursorInterface* StreamMemoryBuffer::CreateNewCursor() {
    if (!buffer_) return nullptr;
    return new StreamMemoryBufferCursor(this);
}

void StreamMemoryBuffer::DestroyCursor(StreamCursorInterface* cursor) {
    delete cursor;
}

int32_t StreamMemoryBufferCursor::Seek(int32_t offset, int32_t origin) {
    int64_t target = position_;
    if (origin == kSeekEnd)
        target = static_cast<int64_t>(stream_->Size()) - offset;
    else if (origin == kSeekCurrent)
        target = static_cast<int64_t>(position_) + offset;
    else if (origin == kSeekStart)
        target = offset;
    // The end itself is a valid position: with size 10, kSeekEnd with offset 3 gives 7, while
    // offset -1 gives 11 and fails with the position unchanged.
    if (target < 0 || target > stream_->Size()) return -1;
    position_ = static_cast<int32_t>(target);
    return 0;
}

int32_t StreamMemoryBufferCursor::Available(int32_t count) const {
    return std::min(stream_->Size() - position_, count);
}

int32_t StreamMemoryBufferCursor::Read(void* buffer, int32_t count) {
    if (!buffer || !stream_->GetBuffer() || count <= 0) return 0;
    const int32_t n = Available(count);
    std::memcpy(buffer, stream_->GetBuffer() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int32_t StreamMemoryBufferCursor::ReadRef(uint8_t*& data, int32_t count) {
    if (!stream_->GetBuffer() || count < 1) return 0;
    const int32_t n = Available(count);
    data = const_cast<uint8_t*>(stream_->GetBuffer()) + position_;
    position_ += n;
    return n;
}

StreamInterface* CreateStreamMemoryBuffer(const void* params) {
    return new StreamMemoryBuffer(static_cast<const MemoryBufferParams*>(params));
}

} // namespace zel
