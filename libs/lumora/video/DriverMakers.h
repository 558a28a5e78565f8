#pragma once

#include "lumora/video/IVideoDriver.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace video {

// The graphics-API drivers come from their own subsystem, which installs a maker per driver type
// (EDT_OGLES1, EDT_OGLES2) at start-up. A maker answers null when its driver could not be set up.
using DriverMaker = boost::intrusive_ptr<IVideoDriver> (*)(CDeviceStub* device);

// Null uninstalls; answers the maker it replaced.
DriverMaker setDriverMaker(uint32_t driverType, DriverMaker maker);

// Null when no maker is installed for the type or the maker failed.
boost::intrusive_ptr<IVideoDriver> createOpenGLES2Driver(CDeviceStub* device);
boost::intrusive_ptr<IVideoDriver> createOpenGLES1Driver(CDeviceStub* device);

} // namespace video
} // namespace lumora
