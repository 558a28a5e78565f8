#pragma once

#include "lumora/irradiance/IrradianceManager.h"
#include "lumora/video/opengles/CommonGLDriver.h"
#include "lumora/video/opengles/GLFunctionPointerSet.h"
#include "lumora/video/opengles/GLSLShader.h"
#include "lumora/video/opengles/GLSLShaderHandler.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>

namespace lumora {
namespace scene {
class CCameraSceneNode;
} // namespace scene

namespace video {

class CProgrammableGLDriver;
class CGLSLShaderManager;
extern template class CCommonGLDriver<CProgrammableGLDriver, detail::CProgrammableGLFunctionPointerSet>;

// The programmable layer of the OpenGL ES 2.0 driver: the GLSL start-up, the matrices and the
// automatic matrices derived from them, and the per-pass work of a draw: the pass's program, the
// upload of material, global and automatic values to its uniforms and its vertex attributes.
class CProgrammableGLDriver
    : public CCommonGLDriver<CProgrammableGLDriver, detail::CProgrammableGLFunctionPointerSet>,
      public CGLSLShaderHandler {
public:
    static constexpr uint32_t kDerivedMatrixCount = 21;

    ~CProgrammableGLDriver() override;

    uint32_t getDriverType() const override { return EDT_OGLES2; }
    CGLSLShaderManager* getGLSLShaderManager() const;

    // Hooks of the common driver.
    bool initShaderHandler(uint32_t glVersion) { return queryGLSLInformation(gl_, glVersion); }
    void queryMaxVertexAttributes();
    void setMaterialImpl() override { usePassProgram(0); }
    void setupPass(uint8_t pass, const CVertexStreams* streams, const uint8_t* attributeMap);
    void setupVertexAttributes(const SRenderPass& pass, const CVertexStreams* streams,
                               const uint8_t* attributeMap);
    void restoreRenderStates() override;
    // Every program and stage of the shader manager across a change of context.
    void releaseProgramObjects();
    void restoreProgramObjects();
    // The coefficients are taken once per pass for the scene's camera.
    void endPass();

    // The world, view or projection matrix (types Model, View, Projection Matrix) or a matrix derived
    // from them, recomputed when stale.
    const core::matrix4& getAutomaticMatrix(uint8_t type);
    // Makes the pass's program current and commits its material bindings; answers the next free unit.
    uint16_t usePassProgram(uint8_t pass);
    // The program GL runs, null before the first material.
    CGLSLShader* getCurrentProgram() const { return currentProgram_.get(); }
    // Created on first use; the driver owns it.
    irradiance::CIrradianceManager* getIrradianceManager();

protected:
    CProgrammableGLDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize,
                          const detail::CProgrammableGLFunctionPointerSet& functions);

    uint32_t setTransformImpl(E_TRANSFORMATION_STATE kind, const core::matrix4& matrix,
                              uint32_t extra) override;

private:
    friend class CGLSLParameterCommit;

    // The derived matrices that depend on the world matrix (bit t - Model View Matrix).
    static constexpr uint32_t kWorldDependents = 0x371cb;

    void markDirty(uint32_t mask) { dirtyMatrices_ |= mask; }
    void moveProgramsAcrossContexts(bool restore);
    const core::matrix4& getBaseMatrix(int32_t source) const;
    // The manager's values at the centre of the scene camera's bounding box (the origin without a
    // camera), taken again only when the camera changed or a pass ended.
    void updateIrradiance();

    uint32_t managedAttributeArrays_ = 0;
    core::matrix4 view_;
    core::matrix4 projection_;
    core::matrix4 world_;
    core::matrix4 derived_[kDerivedMatrixCount];
    uint32_t dirtyMatrices_ = ~0u;
    std::unique_ptr<irradiance::CIrradianceManager> irradianceManager_;
    irradiance::SIrradianceShaderConstants irradiance_ = {};
    boost::intrusive_ptr<scene::CCameraSceneNode> irradianceCamera_;
    boost::intrusive_ptr<CGLSLShader> currentProgram_;
    // The global commits' copy of a value; its storage outlives a draw so that draws do not allocate.
    CGlobalValueCopy globalValue_;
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
