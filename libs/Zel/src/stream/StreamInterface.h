#pragma once

#include "zel/core/ZelAlloc.h"

#include <cstdint>

namespace zel {

class StreamCursorInterface;

enum StreamType : int32_t { kStreamMemoryBuffer = 0, kStreamCFile = 1 };
enum SeekOrigin : int32_t { kSeekStart = 0, kSeekCurrent = 1, kSeekEnd = 2 };

// A shareable byte source; each cursor is one independent read position on it.
class StreamInterface : public ZelAllocated {
public:
    virtual ~StreamInterface() = default;
    virtual void Init() {}
    virtual void Shutdown() {}
    virtual int32_t Size() { return size_; }
    virtual StreamCursorInterface* CreateNewCursor() = 0;
    virtual void DestroyCursor(StreamCursorInterface* cursor) = 0;
    virtual int32_t GetType() = 0;

protected:
    int32_t size_ = 0;
};

class StreamCursorInterface : public ZelAllocated {
public:
    virtual ~StreamCursorInterface() = default;
    virtual void Init() {}
    virtual void Shutdown() {}
    // From the end, the offset counts backwards: the position becomes size - offset.
    virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
    virtual bool IsSeekable() = 0;
    virtual int32_t Tell() = 0;
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    // Reads into the buffer the pointer names; memory cursors point it into their own bytes instead.
    virtual int32_t ReadRef(uint8_t*& data, int32_t count) { return Read(data, count); }
    virtual bool EndOfStream() = 0;
    virtual bool AllowBufferReference() { return false; }
    // The stream the cursor reads, null when it has none.
    virtual StreamInterface* GetStream() = 0;
};

} // namespace zel
