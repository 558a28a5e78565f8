#pragma once
// The GL objects of the common OpenGL ES driver as far as drawing needs them: buffers that live in a GL
// buffer object, render buffers and render targets with their attachments. Included by
// CommonGLDriverFrame.h.

#include "lumora/core/Printer.h"
#include "lumora/video/PixelFormat.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace lumora {
namespace video {

namespace detail {

constexpr uint32_t kBufferTargets[] = {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER};
// GL usages of the engine's base usages; the others keep no GPU copy.
constexpr uint32_t kBufferUsages[] = {GL_STATIC_DRAW, GL_DYNAMIC_DRAW, GL_STREAM_DRAW};
constexpr uint8_t kBufferUsageBase = 0x7;

} // namespace detail

// A vertex or index buffer whose GPU copy is a GL buffer object, made at the first bind and filled
// from the client data whenever the state bits ask for it.
template <class Final, class Set> class CCommonGLDriver<Final, Set>::CBuffer : public IBuffer {
public:
    CBuffer(CCommonGLDriver* driver, E_BUFFER_TYPE type, E_BUFFER_USAGE usage, uint32_t size, void* data,
            bool takeOver)
        : IBuffer(driver, type, usage, size, data, takeOver), driver_(driver) {}
    ~CBuffer() override {
        if (hasGpuObject()) unbindImpl(0, 0);
    }

    uint32_t getGLName() const { return glName_; }

    // Binds the buffer through the driver's cache and sends what is stale: new storage with the client
    // data, or the client data into the existing storage. Failed storage leaves the buffer in client
    // memory for good.
    void upload() {
        driver_->bindBuffer(getType(), glName_, false);
        const uint32_t target = detail::kBufferTargets[getType()];
        const Set& gl = driver_->gl();
        if (getStateBits() & EBS_STORAGE_STALE) {
            gl.GetError();
            const uint8_t base = getUsage() & detail::kBufferUsageBase;
            gl.BufferData(target, getSize(), getClientData(),
                          base < 3 ? detail::kBufferUsages[base] : GL_STATIC_DRAW);
            if (gl.GetError() != GL_NO_ERROR) {
                unbindImpl(0, 0);
                clearStateBits(EBS_GPU_OBJECT);
                markDirty(EBS_GPU_ALLOCATION_FAILED);
                setUsage(EBU_NONE);
                return;
            }
        } else if (getClientData()) {
            gl.BufferSubData(target, 0, getSize(), getClientData());
        }
        clearStateBits(EBS_CONTENT_DIRTY | EBS_STORAGE_STALE);
    }

protected:
    void bindImpl(uint32_t bindFlags, uint32_t waitTimeOut) override {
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
    void unbindImpl(uint32_t, uint32_t) override {
        if (glName_ == 0) return;
        const uint32_t cached = driver_->boundBuffers_[getType()];
        if (cached == glName_) driver_->boundBuffers_[getType()] = 0;
        driver_->gl().DeleteBuffers(1, &glName_);
        glName_ = 0;
        clearStateBits(EBS_GPU_OBJECT);
        if (getSize() != 0) setStateBits(EBS_CONTENT_DIRTY | EBS_STORAGE_STALE);
    }
    // Mapping the GL object itself comes with the buffer extensions; a client copy is mapped directly.
    void* mapImpl(E_BUFFER_MAP_ACCESS, uint32_t, uint32_t, uint32_t) const override { return nullptr; }
    void unmapImpl() const override {}
    boost::intrusive_ptr<IBuffer> cloneImpl() const override {
        uint8_t* copy = nullptr;
        if (getClientData()) {
            copy = new (std::nothrow) uint8_t[getSize()];
            if (!copy) return nullptr;
            std::memcpy(copy, getClientData(), getSize());
        }
        return boost::intrusive_ptr<IBuffer>(
            new CBuffer(driver_, getType(), getUsage(), getSize(), copy, true));
    }
    // The client copy holds the bytes already: the next bind sends them.
    void subDataImpl(uint32_t, uint32_t, const void*, uint32_t, uint32_t) const override {
        const_cast<CBuffer*>(this)->markDirty(0);
    }

private:
    CCommonGLDriver* driver_;
    uint32_t glName_ = 0;
};

template <class Final, class Set> class CCommonGLDriver<Final, Set>::CRenderBuffer : public IRenderBuffer {
public:
    CRenderBuffer(const core::dimension2d<int32_t>& size, E_PIXEL_FORMAT format)
        : IRenderBuffer(size, format) {}
};

template <class Final, class Set>
class CCommonGLDriver<Final, Set>::CRenderTarget : public CRenderTargetBase {
public:
    CRenderTarget(CCommonGLDriver* driver, E_ANTIALIASING_SETTING setting)
        : CRenderTargetBase(driver, setting) {}
};

template <class Final, class Set>
void CCommonGLDriver<Final, Set>::bindBuffer(E_BUFFER_TYPE type, uint32_t name, bool force) {
    if (!force && boundBuffers_[type] == name) return;
    gl_.BindBuffer(detail::kBufferTargets[type], name);
    boundBuffers_[type] = name;
}

template <class Final, class Set>
boost::intrusive_ptr<IRenderBuffer>
CCommonGLDriver<Final, Set>::createRenderBuffer(const core::dimension2d<int32_t>& size,
                                                E_PIXEL_FORMAT format) {
    if (!queryCapability(detail::EGLC_FRAMEBUFFER_OBJECTS)) return nullptr;
    const uint32_t substitute = getPixelFormatInfo(format).RenderBufferFormat;
    const char* requested = pixel_format::getName(format);
    if (substitute >= EPF_COUNT) {
        os::Printer::logWithHint("Render buffer format not supported", requested, ELL_ERROR);
        return nullptr;
    }
    if (substitute != format) {
        constexpr size_t kHintSize = 127;
        char hint[kHintSize];
        std::snprintf(hint, sizeof(hint), "using %s instead of %s",
                      pixel_format::getName(static_cast<E_PIXEL_FORMAT>(substitute)), requested);
        os::Printer::logWithHint("Render buffer format not supported", hint, ELL_ERROR);
    }
    return boost::intrusive_ptr<IRenderBuffer>(
        new CRenderBuffer(size, static_cast<E_PIXEL_FORMAT>(substitute)));
}

template <class Final, class Set>
boost::intrusive_ptr<CCommonGLDriverBase::CRenderTargetBase>
CCommonGLDriver<Final, Set>::createMultipleRenderTarget(E_ANTIALIASING_SETTING setting) {
    return boost::intrusive_ptr<CRenderTargetBase>(new CRenderTarget(this, setting));
}

} // namespace video
} // namespace lumora
