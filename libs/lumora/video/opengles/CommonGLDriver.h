#pragma once

#include "lumora/video/IVideoDriver.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace video {

// The frame operations shared by the OpenGL ES drivers: begin and end of a scene, clearing and
// presenting through the application framework's graphics context.
class CCommonGLDriver : public IVideoDriver {
public:
    virtual bool beginScene(int32_t screen);
    virtual bool endScene();
    // Clears the buffers of the E_CLEAR_BUFFER mask.
    void clearBuffers(uint32_t mask) override;
    // Presents the frame, then clears with the mask when it is not 0.
    virtual bool swapBuffers(uint32_t clearMask);

    int32_t getCurrentScreen() const { return screen_; }

    // No GL buffer objects are made and nothing is drawn yet: the frame is its clear colour.
    boost::intrusive_ptr<IBuffer> createBuffer(E_BUFFER_TYPE type, uint32_t usage, uint32_t size, void* data,
                                               bool takeOver) override;
    void drawStreams(const boost::intrusive_ptr<CVertexStreams>& streams, const CPrimitiveStream& primitives,
                     IDriverData* data, IDriverData** outData) override {}
    void drawStencilShadow(const SColor& leftTop, const SColor& rightTop, const SColor& leftBottom,
                           const SColor& rightBottom) override {}
    void draw2DImage(ITexture* texture, const core::recti& destination, const core::recti& source,
                     const core::recti* clip, const SColor* colors, bool useAlpha) override {}
    void flushBatch() override {}

protected:
    CCommonGLDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize);

    // The matrices are applied by the shaders when they draw; nothing goes to GL here.
    uint32_t setTransformImpl(E_TRANSFORMATION_STATE kind, const core::matrix4& matrix,
                              uint32_t extra) override {
        return 0;
    }

private:
    // Makes the screen's framebuffer current once per frame, before the first GL call.
    void prepareScreen();

    int32_t screen_ = 0;
    bool prepared_ = false;
};

// The OpenGL ES 2.0 driver.
class COpenGLES2Driver : public CCommonGLDriver {
public:
    COpenGLES2Driver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize);

    uint32_t getDriverType() const override { return EDT_OGLES2; }
};

// Null when the application has no current OpenGL ES context.
boost::intrusive_ptr<IVideoDriver> createCommonGLES2Driver(CDeviceStub* device);
// Installs the OpenGL ES 2.0 driver as the device's maker for that driver type.
void registerOpenGLESDrivers();

} // namespace video
} // namespace lumora
