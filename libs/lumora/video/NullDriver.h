#pragma once

#include "lumora/video/IVideoDriver.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace video {

// The null driver's screen: binding does nothing and the surface never turns.
class CNullRenderTarget : public IScreenRenderTarget {
public:
    CNullRenderTarget(IVideoDriver* driver, const core::dimension2d<int32_t>& size)
        : IScreenRenderTarget(driver, size) {}

    void bind() override {}
    void unbind() override {}
    void setOrientation(int32_t orientation) override {}
};

// The driver of no graphics API: it draws nothing and creates no graphics objects.
class CNullDriver : public IVideoDriver {
public:
    CNullDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize);
    ~CNullDriver() override;

    static constexpr uint32_t kNullDriverConstant = 5;

    uint32_t getDriverType() const override { return EDT_NULL; }
    uint32_t getDriverConstant() const override { return kNullDriverConstant; }
    // The null driver makes no buffers.
    boost::intrusive_ptr<IBuffer> createBuffer(E_BUFFER_TYPE type, uint32_t usage, uint32_t size, void* data,
                                               bool takeOver) override;

    bool beginScene2D() override { return true; }
    bool endScene2D() override { return true; }
    bool swapBuffers(uint32_t clearMask) override { return true; }

    // Drawing does nothing.
    void draw2DLine(const core::vector2di& start, const core::vector2di& end, const SColor& color) override {}
    void draw2DRectangle(const core::recti& destination, const core::recti& source, const SColor* colors,
                         const core::recti* clip) override {}
    void clearBuffers(uint32_t mask) override {}
    void restoreRenderStates() override {}
    bool captureFramebufferImpl(const boost::intrusive_ptr<ITexture>& texture,
                                const core::vector2di& position, const core::recti& source, uint8_t level,
                                E_TEXTURE_CUBE_MAP_FACE face, bool flag) override {
        return false;
    }

    // The platform's window data; the null driver needs none.
    virtual void initDriver(void* windowData) {}

protected:
    static constexpr uint16_t kNullDynamicLights = 1;

    // A null driver with another number of dynamic lights, for drivers that record what is drawn; they
    // run initCommonResources once they can make buffers.
    CNullDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize, uint16_t dynamicLights);
    // A null driver over the managers of the driver that really draws (see IVideoDriver's sharing
    // constructor), with its common resources made.
    explicit CNullDriver(IVideoDriver& source);

    uint32_t setTransformImpl(E_TRANSFORMATION_STATE kind, const core::matrix4& matrix,
                              uint32_t extra) override {
        return 0;
    }
    void setViewportImpl(const core::recti& viewport) override {}
    void drawImpl(const boost::intrusive_ptr<CVertexStreams>& streams, const CPrimitiveStream& primitives,
                  IDriverData* data, IDriverData** outData) override {}
};

// The null driver for the device, its screen the size of the application's main window.
boost::intrusive_ptr<IVideoDriver> createNullDriver(CDeviceStub* device);

} // namespace video
} // namespace lumora
