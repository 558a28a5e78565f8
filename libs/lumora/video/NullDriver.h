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
    // The null driver makes no buffers.
    boost::intrusive_ptr<IBuffer> createBuffer(E_BUFFER_TYPE type, uint32_t usage, uint32_t size, void* data,
                                               bool takeOver) override;

    // Drawing does nothing.
    void drawStencilShadow(const SColor& leftTop, const SColor& rightTop, const SColor& leftBottom,
                           const SColor& rightBottom) override {}
    void draw2DImage(ITexture* texture, const core::recti& destination, const core::recti& source,
                     const core::recti* clip, const SColor* colors, bool useAlpha) override {}
    void clearBuffers(uint32_t mask) override {}

protected:
    static constexpr uint16_t kNullDynamicLights = 1;

    // A null driver with another number of dynamic lights, for drivers that record what is drawn.
    CNullDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize, uint16_t dynamicLights);

    uint32_t setTransformImpl(E_TRANSFORMATION_STATE kind, const core::matrix4& matrix,
                              uint32_t extra) override {
        return 0;
    }
};

// The null driver for the device, its screen the size of the application's main window.
boost::intrusive_ptr<IVideoDriver> createNullDriver(CDeviceStub* device);

} // namespace video
} // namespace lumora
