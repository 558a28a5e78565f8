#pragma once
// Vertex and index buffers of the common OpenGL ES driver: a GL buffer object made at the first bind,
// filled from the client data, mapped directly or through a staging block, released on the graphics
// thread when the releasing thread cannot. Included by CommonGLDriverObjects.h.

#include "lumora/core/EngineAllocation.h"
#include "lumora/core/Printer.h"
#include "lumora/core/ProcessBufferHeap.h"
#include "lumora/video/BufferDirtyRanges.h"
#include "lumora/video/opengles/GLBufferBase.h"
#include "twf/task/TaskManager.h"
#include "twf/thread/Mutex.h"
#include "twf/thread/Thread.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <atomic>
#include <cstring>
#include <new>

namespace lumora {
namespace video {

namespace detail {

constexpr uint32_t kBufferTargets[] = {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER};
// GL usages of the engine's base usages; the others keep no GPU copy.
constexpr uint32_t kBufferUsages[] = {GL_STATIC_DRAW, GL_DYNAMIC_DRAW, GL_STREAM_DRAW};
constexpr uint8_t kBufferUsageBase = 0x7;
constexpr uint8_t kGLBufferUsageCount = 3;
// Written ranges this close together are sent as one.
constexpr uint32_t kBufferRangeGap = 32;

} // namespace detail

// A vertex or index buffer whose GPU copy is a GL buffer object. On the frame thread it binds through
// the driver's cache; another thread with a context binds directly and unbinds and flushes after
// itself, so the next frame-thread bind goes to GL again.
template <class Final, class Set>
class CCommonGLDriver<Final, Set>::CBuffer : public CCommonGLDriverBase::CBufferBase {
public:
    CBuffer(CCommonGLDriver* driver, E_BUFFER_TYPE type, E_BUFFER_USAGE usage, uint32_t size, void* data,
            bool takeOver)
        : CBufferBase(driver, type, usage, size, data, takeOver), driver_(driver) {
        twf::ScopedLock<twf::Mutex> hold(getLiveBufferLock());
        if (driver_) driver_->enlistBuffer(this);
    }
    ~CBuffer() override {
        twf::ScopedLock<twf::Mutex> hold(getLiveBufferLock());
        if (driver_) driver_->unlistBuffer(this);
        releaseGLSide();
    }

    uint32_t getGLName() const { return glName_; }
    // Binds the GL object through the frame thread's cache; a bind made by another thread since the
    // last one here goes to GL even when the cache holds the name, so that this context sees what
    // that thread wrote.
    void bindOnFrameThread() { driver_->bindBuffer(getType(), glName_, forcedRebind_.exchange(false)); }

    // Binds the buffer and sends what is stale: new storage with the client data, or the written ranges
    // (the whole client data when none were recorded). Failed storage leaves the buffer in client
    // memory for good.
    void upload() {
        const bool offFrame = bindForWrite();
        const uint32_t target = detail::kBufferTargets[getType()];
        const Set& gl = driver_->gl();
        if (getStateBits() & EBS_STORAGE_STALE) {
            gl.GetError();
            const uint8_t base = getUsage() & detail::kBufferUsageBase;
            gl.BufferData(target, getSize(), getClientData(),
                          base < detail::kGLBufferUsageCount ? detail::kBufferUsages[base] : GL_STATIC_DRAW);
            if (gl.GetError() != GL_NO_ERROR) {
                finishWrite(offFrame);
                detail::clearDirtyRanges(dirtyRanges_);
                unbindImpl(0, 0);
                markDirty(EBS_GPU_ALLOCATION_FAILED);
                setUsage(EBU_NONE);
                return;
            }
            detail::clearDirtyRanges(dirtyRanges_);
        } else if (getClientData()) {
            sendWrittenRanges(target);
        }
        clearStateBits(EBS_CONTENT_DIRTY | EBS_STORAGE_STALE);
        finishWrite(offFrame);
    }

    void writeRangeNow(uint32_t offset, uint32_t size, const void* data) override {
        subDataImpl(offset, size, data, kSubDataImmediate, 0);
    }

    // Dynamic and stream buffers are written again by their owners; a static one without client data
    // has nothing to be made again from.
    void releaseGLObject() override {
        if (hasGpuObject() && !getClientData() && getSize() != 0 &&
            (getUsage() & detail::kBufferUsageBase) == EBU_STATIC)
            os::Printer::log("a static buffer kept only in the graphics context loses its content with it",
                             ELL_WARNING);
        releaseGLSide();
    }

    void leaveDriver() override {
        releaseGLSide();
        driver_ = nullptr;
        forgetDriver();
    }

protected:
    void bindImpl(uint32_t bindFlags, uint32_t waitTimeOut) override {
        if (!driver_) return; // drawn from its client data, if at all
        if (!driver_->hasCurrentGLContext()) {
            scheduleBufferBind(this, bindFlags, waitTimeOut);
            return;
        }
        if (glName_ == 0) {
            driver_->gl().GenBuffers(1, &glName_);
            if (glName_ == 0) return;
            setStateBits(EBS_GPU_OBJECT | EBS_STORAGE_STALE);
            upload();
        } else if (getStateBits() & (EBS_CONTENT_DIRTY | EBS_STORAGE_STALE)) {
            upload();
        }
        if (hasGpuObject() && (bindFlags & EBBF_DROP_CLIENT_DATA) && getClientData()) {
            resetClientData(getSize(), nullptr, false, false);
            clearStateBits(EBS_CONTENT_DIRTY);
        }
    }

    // Deletes at once where a context is current, unless the frame thread's cache held the name and
    // this is another thread; otherwise the graphics thread deletes it.
    void unbindImpl(uint32_t, uint32_t) override {
        forcedRebind_ = false;
        if (glName_ == 0 || !driver_) return;
        uint32_t& cached = driver_->boundBuffers_[getType()];
        const bool wasCached = cached == glName_;
        if (wasCached) cached = 0;
        driver_->deleteGLName(&Set::DeleteBuffers, glName_,
                              driver_->hasCurrentGLContext() && !(wasCached && !twf::Thread::isMainThread()));
        glName_ = 0;
        clearStateBits(EBS_GPU_OBJECT);
        if (getSize() != 0) setStateBits(EBS_CONTENT_DIRTY | EBS_STORAGE_STALE);
    }

    // Only writing maps of vertex and index buffers; without GL mapping the bytes go to a staging block
    // that unmapping sends.
    void* mapImpl(E_BUFFER_MAP_ACCESS access, uint32_t offset, uint32_t size,
                  uint32_t mapFlags) const override {
        if (access != EBMA_WRITE || !driver_) return nullptr;
        if (!driver_->queryCapability(EVDC_MAP_BUFFERS) || !driver_->gl().MapBufferOES) {
            fromProcessBuffer_ = (mapFlags & EBMF_LONG_LIVED) == 0;
            stagingBlock_ = fromProcessBuffer_ ? core::allocProcessBuffer(size) : EngineAlloc(size, 0);
            if (!stagingBlock_) return nullptr;
            staged_ = true;
            return stagingBlock_;
        }
        if (glName_ == 0) return nullptr;
        auto* self = const_cast<CBuffer*>(this);
        const bool offFrame = self->bindForWrite();
        auto* mapped = static_cast<uint8_t*>(
            driver_->gl().MapBufferOES(detail::kBufferTargets[getType()], GL_WRITE_ONLY_OES));
        self->finishWrite(offFrame);
        return mapped ? mapped + offset : nullptr;
    }
    void unmapImpl() const override {
        auto* self = const_cast<CBuffer*>(this);
        if (!driver_) return;
        const bool offFrame = self->bindForWrite();
        const uint32_t target = detail::kBufferTargets[getType()];
        if (staged_) {
            driver_->gl().BufferSubData(target, getMapOffset(), getMapSize(), stagingBlock_);
            self->freeStagingBlock();
        } else if (driver_->gl().UnmapBufferOES) {
            driver_->gl().UnmapBufferOES(target);
        }
        self->finishWrite(offFrame);
    }

    // A buffer without client data would be copied from its GPU object, which cannot be read here.
    boost::intrusive_ptr<IBuffer> cloneImpl() const override {
        if (!getClientData()) {
            os::Printer::log("cannot clone a buffer without client data: its GPU content cannot be read",
                             ELL_ERROR);
            return nullptr;
        }
        void* data = getClientData();
        const bool owns = (getStateBits() & EBS_OWNS_CLIENT_DATA) != 0;
        if (owns) {
            auto* copy = new (std::nothrow) uint8_t[getSize()];
            if (!copy) return nullptr;
            std::memcpy(copy, data, getSize());
            data = copy;
        }
        return boost::intrusive_ptr<IBuffer>(
            new CBuffer(driver_, getType(), getUsage(), getSize(), data, owns));
    }

    // Deferred writes are recorded for the next bind; immediate ones go to GL now, or to the graphics
    // thread from a thread without context.
    void subDataImpl(uint32_t offset, uint32_t size, const void* data, uint32_t flags,
                     uint32_t waitTimeOut) const override {
        auto* self = const_cast<CBuffer*>(this);
        if (!(flags & kSubDataImmediate) && getClientData()) {
            self->markDirty(0);
            detail::addDirtyRange(self->dirtyRanges_, offset, size, detail::kBufferRangeGap);
            return;
        }
        if (!driver_) return;
        if (!driver_->hasCurrentGLContext()) {
            scheduleSubData(self, offset, size, data, flags, waitTimeOut);
            return;
        }
        if (glName_ == 0) return;
        const bool offFrame = self->bindForWrite();
        driver_->gl().BufferSubData(detail::kBufferTargets[getType()], offset, size, data);
        self->finishWrite(offFrame);
    }

private:
    // Ends a mapping and lets the GL object go; the client data stays.
    void releaseGLSide() {
        if (isMapped()) {
            if (staged_)
                freeStagingBlock();
            else
                unmapImpl();
        }
        detail::clearDirtyRanges(dirtyRanges_);
        if (hasGpuObject()) unbindImpl(0, 0);
    }
    // True when bound off the frame thread, where finishWrite must unbind.
    bool bindForWrite() {
        if (twf::Thread::isMainThread()) {
            bindOnFrameThread();
            return false;
        }
        driver_->gl().BindBuffer(detail::kBufferTargets[getType()], glName_);
        return true;
    }
    void finishWrite(bool offFrame) {
        if (!offFrame) return;
        driver_->gl().BindBuffer(detail::kBufferTargets[getType()], 0);
        forcedRebind_ = true;
        driver_->gl().Flush();
    }
    void sendWrittenRanges(uint32_t target) {
        const Set& gl = driver_->gl();
        const auto* bytes = static_cast<const uint8_t*>(getClientData());
        detail::SDirtyRun* runs = nullptr;
        const uint32_t count = detail::takeDirtyRanges(dirtyRanges_, &runs, detail::kBufferRangeGap);
        if (count == 0) {
            // No ranges, or no memory to sort them: the whole content.
            detail::clearDirtyRanges(dirtyRanges_);
            gl.BufferSubData(target, 0, getSize(), bytes);
            return;
        }
        for (uint32_t i = 0; i < count; ++i)
            gl.BufferSubData(target, runs[i].offset, runs[i].size, bytes + runs[i].offset);
        core::releaseProcessBuffer(runs);
    }
    void freeStagingBlock() {
        if (fromProcessBuffer_)
            core::releaseProcessBuffer(stagingBlock_);
        else
            EngineFree(stagingBlock_);
        stagingBlock_ = nullptr;
        staged_ = false;
    }

    CCommonGLDriver* driver_;
    detail::SDirtyRange* dirtyRanges_ = nullptr;
    uint32_t glName_ = 0;
    // Set by other threads, read by the frame thread.
    std::atomic<bool> forcedRebind_{false};
    mutable void* stagingBlock_ = nullptr;
    mutable bool staged_ = false;
    mutable bool fromProcessBuffer_ = false;
};

} // namespace video
} // namespace lumora
