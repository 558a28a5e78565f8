/*
 * Pairs a memory stream with its cursors: the stream holds the bytes and their size, a cursor only
 * a pointer to the stream and a position, so several can read one block independently.
 */
#pragma once

#include "zel/stream/StreamInterface.h"

namespace zel {

struct MemoryBufferParams {
    void* buffer = nullptr;
    int32_t size = 0;
    // With neither flag set the block is borrowed and must stay valid for as long as the stream is
    // read.
    bool copy = false;
    bool takeOwnership = false;
};

// A stream over a block of memory: borrowed, copied or adopted.
class StreamMemoryBuffer : public StreamInterface {
public:
    explicit StreamMemoryBuffer(const MemoryBufferParams* params);
    ~StreamMemoryBuffer() override;

    StreamCursorInterface* CreateNewCursor() override;
    void DestroyCursor(StreamCursorInterface* cursor) override;
    int32_t GetType() override { return kStreamMemoryBuffer; }
    const uint8_t* GetBuffer() const { return buffer_; }

private:
    uint8_t* buffer_ = nullptr;
    bool owns_ = true;
};

class StreamMemoryBufferCursor : public StreamCursorInterface {
public:
    explicit StreamMemoryBufferCursor(StreamMemoryBuffer* stream) : stream_(stream) {}

    int32_t Seek(int32_t offset, int32_t origin) override;
    bool IsSeekable() override { return true; }
    int32_t Tell() override { return position_; }
    int32_t Read(void* buffer, int32_t count) override;
    // The pointer handed out lies inside the stream's buffer, so it is valid only while that
    // buffer lives.
    int32_t ReadRef(uint8_t*& data, int32_t count) override;
    bool EndOfStream() override { return position_ == stream_->Size(); }
    bool AllowBufferReference() override { return true; }
    StreamInterface* GetStream() override { return stream_; }

private:
    int32_t Available(int32_t count) const;

    StreamMemoryBuffer* stream_;
    int32_t position_ = 0;
};

StreamInterface* CreateStreamMemoryBuffer(const void* params);

} // namespace zel
