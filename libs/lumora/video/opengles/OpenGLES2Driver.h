#pragma once

#include "lumora/video/opengles/CommonGLDriver.h"
#include "lumora/video/opengles/GLFunctionPointerSet.h"
#include "lumora/video/opengles/GLSLShaderHandler.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace video {

class CProgrammableGLDriver;
extern template class CCommonGLDriver<CProgrammableGLDriver, detail::CProgrammableGLFunctionPointerSet>;

// The programmable layer of the OpenGL ES 2.0 driver: the GLSL start-up, the per-pass work of a draw
// and the restore of the vertex-attribute arrays. Programs and their parameters come with the GLSL
// shaders; until a pass has one, passes draw with the program GL holds.
class CProgrammableGLDriver
    : public CCommonGLDriver<CProgrammableGLDriver, detail::CProgrammableGLFunctionPointerSet>,
      public CGLSLShaderHandler {
public:
    uint32_t getDriverType() const override { return EDT_OGLES2; }

    // Hooks of the common driver.
    bool initShaderHandler(uint32_t glVersion) { return queryGLSLInformation(gl_, glVersion); }
    void queryMaxVertexAttributes();
    void setMaterialImpl() {}
    void setupPass(uint8_t pass, const CVertexStreams* streams, const uint8_t* attributeMap);
    void setupVertexAttributes(const SRenderPass& pass, const CVertexStreams* streams,
                               const uint8_t* attributeMap) {}
    void restoreRenderStates();

protected:
    CProgrammableGLDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize,
                          const detail::CProgrammableGLFunctionPointerSet& functions);

    uint32_t setTransformImpl(E_TRANSFORMATION_STATE, const core::matrix4&, uint32_t) override { return 0; }

private:
    uint32_t managedAttributeArrays_ = 0;
};

// The OpenGL ES 2.0 driver.
class COpenGLES2Driver : public CProgrammableGLDriver {
public:
    // Null when no context is current on this thread, an entry point is missing or start-up fails.
    static void create(boost::intrusive_ptr<IVideoDriver>& out, CDeviceStub* device);

private:
    COpenGLES2Driver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize,
                     const detail::CProgrammableGLFunctionPointerSet& functions)
        : CProgrammableGLDriver(device, screenSize, functions) {}
};

// Installs the OpenGL ES 2.0 and 1.1 drivers as the device's makers for their driver types.
void registerOpenGLESDrivers();

} // namespace video
} // namespace lumora
