#pragma once

#include "lumora/video/opengles/FixedGLDriver.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace video {

// The OpenGL ES 1.1 driver.
class COpenGLESDriver : public CFixedGLDriver {
public:
    // Null when no context is current on this thread, an entry point is missing or start-up fails (an
    // OpenGL ES 2.0 or later context among them).
    static void create(boost::intrusive_ptr<IVideoDriver>& out, CDeviceStub* device);
    // The device's maker for the driver type.
    static boost::intrusive_ptr<IVideoDriver> make(CDeviceStub* device);

private:
    COpenGLESDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize,
                    const detail::CFixedGLFunctionPointerSet& functions)
        : CFixedGLDriver(device, screenSize, functions) {}
};

} // namespace video
} // namespace lumora
