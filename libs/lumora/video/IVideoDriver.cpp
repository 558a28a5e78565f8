#include "lumora/video/IVideoDriver.h"

namespace lumora {
namespace video {

IVideoDriver::IVideoDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize)
    : device_(device), screenSize_(screenSize) {}

IVideoDriver::~IVideoDriver() {
    textureManager_.clear();
}

void IVideoDriver::setIdentity(const char* name, const char* vendor) {
    name_ = name;
    vendor_ = vendor;
}

void IVideoDriver::onResize(const core::dimension2d<int32_t>& size) {
    const bool sideways = (orientation_ & 1) != 0;
    screenSize_ = sideways ? core::dimension2d<int32_t>(size.Height, size.Width) : size;
}

} // namespace video
} // namespace lumora
