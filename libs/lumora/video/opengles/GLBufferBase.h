#pragma once

#include "lumora/video/Buffer.h"
#include "lumora/video/opengles/CommonGLDriverBase.h"

#include <cstdint>

namespace lumora {
namespace video {

// Flags of a range write handed to the graphics thread, beside kSubDataImmediate.
enum E_SUB_DATA_TASK_FLAG : uint32_t {
    ESDT_DEFERRED = 0x08,   // the caller does not wait; the task deletes itself after running
    ESDT_TAKE_BLOCK = 0x10, // the task frees the caller's block (made with new[]) after the write
    ESDT_COPY_DATA = 0x20,  // with ESDT_DEFERRED: the task writes from its own copy of the bytes
};

// The buffer base of the OpenGL ES drivers: what runs on the graphics thread for a buffer.
class CCommonGLDriverBase::CBufferBase : public IBuffer {
public:
    // Writes the range into the GL object now; the caller has a GL context current.
    virtual void writeRangeNow(uint32_t offset, uint32_t size, const void* data) = 0;

    // Hands an immediate range write to the graphics task queue. Without ESDT_DEFERRED the caller waits
    // for it (at most the time-out, in milliseconds, unless the task is still queued then).
    static void scheduleSubData(CBufferBase* buffer, uint32_t offset, uint32_t size, const void* data,
                                uint32_t flags, uint32_t waitTimeOut);

    // The driver is going while this buffer stays: its GL object goes now and it forgets the driver,
    // keeping its client data. Called under the live-buffer lock.
    virtual void leaveDriver() = 0;
    // The context goes: the GL object goes now and is made again from the client data at the next
    // bind. Called under the live-buffer lock.
    virtual void releaseGLObject() = 0;

protected:
    using IBuffer::IBuffer;
};

} // namespace video
} // namespace lumora
