#pragma once

#include "lumora/video/IVideoDriver.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace video {

// The driver of no graphics API: it draws nothing and creates no graphics objects.
class CNullDriver : public IVideoDriver {
public:
    CNullDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize);

    uint32_t getDriverType() const override { return EDT_NULL; }
};

// The null driver for the device, its screen the size of the application's main window.
boost::intrusive_ptr<IVideoDriver> createNullDriver(CDeviceStub* device);

} // namespace video
} // namespace lumora
