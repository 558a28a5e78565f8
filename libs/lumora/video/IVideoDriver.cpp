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

void IVideoDriver::setTransform(E_TRANSFORMATION_STATE kind, const core::matrix4& matrix, uint32_t extra) {
    if (kind >= ETS_COUNT) return;
    setTransformImpl(kind, matrix, extra);
    transforms_[kind] = matrix;
}

void IVideoDriver::addDynamicLight(const boost::intrusive_ptr<CLight>& light) {
    if (light && dynamicLights_.size() < maxDynamicLights_) dynamicLights_.push_back(light);
}

} // namespace video
} // namespace lumora
