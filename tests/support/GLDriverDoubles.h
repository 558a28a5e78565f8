#pragma once

#include "lumora/video/opengles/FixedGLDriver.h"
#include "lumora/video/opengles/OpenGLES2Driver.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <thread>

namespace testsupport {

// The OpenGL ES 2.0 driver over any entry-point set (the context's or a recording one), with its
// start-up and caches open to tests.
class OpenGLES2DriverDouble : public lumora::video::CProgrammableGLDriver {
public:
    OpenGLES2DriverDouble(const lumora::video::detail::CProgrammableGLFunctionPointerSet& functions,
                          const lumora::core::dimension2d<int32_t>& screenSize,
                          lumora::CDeviceStub* device = nullptr)
        : CProgrammableGLDriver(device, screenSize, functions), owner_(std::this_thread::get_id()) {}

    // A recording set has no context: the thread that made the driver counts as having it, and so
    // does the thread named here (a loader with a context that shares the frame's objects).
    bool hasCurrentGLContext() const override;
    std::atomic<std::thread::id> sharedContextThread{};

    using CCommonGLDriverBase::applyOrientation;
    using CCommonGLDriverBase::boundBuffers_;
    // The entry points the driver calls, for tests that watch one of them.
    using CProgrammableGLDriver::gl_;
    using IVideoDriver::getRequestedPassState;
    using IVideoDriver::setPassStateChanged;

private:
    std::thread::id owner_;
};

// The OpenGL ES 1.1 driver over any entry-point set, with its start-up open to tests.
class FixedGLDriverDouble : public lumora::video::CFixedGLDriver {
public:
    FixedGLDriverDouble(const lumora::video::detail::CFixedGLFunctionPointerSet& functions,
                        const lumora::core::dimension2d<int32_t>& screenSize,
                        lumora::CDeviceStub* device = nullptr)
        : CFixedGLDriver(device, screenSize, functions), owner_(std::this_thread::get_id()) {}

    bool hasCurrentGLContext() const override { return std::this_thread::get_id() == owner_; }

    using IVideoDriver::getRequestedPassState;

private:
    std::thread::id owner_;
};

// A texture of a GL driver whose first bind gives it the GL name `name`.
class GLTextureDouble : public lumora::video::CCommonGLDriverBase::CTextureBase {
public:
    GLTextureDouble(lumora::video::IVideoDriver* driver, uint32_t name, uint32_t width = 4,
                    uint32_t height = 4);

    int binds = 0;

protected:
    bool bindImpl(uint32_t, uint32_t) override;
    bool unbindImpl(uint32_t, uint32_t) override { return true; }
    void* mapImpl(uint32_t, uint32_t, uint32_t) override { return nullptr; }
    void unmapImpl() override {}
    void* getMappedDataImpl() override { return nullptr; }
    void generateMipmapsImpl() override {}

private:
    uint32_t name_;
};

} // namespace testsupport
