#pragma once

#include "lumora/math/Color.h"
#include "lumora/video/Light.h"
#include "lumora/video/material/FixedGLShader.h"
#include "lumora/video/opengles/CommonGLDriver.h"
#include "lumora/video/opengles/FixedGLFunctionPointerSet.h"
#include "lumora/video/opengles/FixedGLSoftwareGeneration.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace video {

class CFixedGLDriver;
class CFixedGLShaderManager;
class CGlobalMaterialParameterManager;
extern template class CCommonGLDriver<CFixedGLDriver, detail::CFixedGLFunctionPointerSet>;

// The fixed-function layer of the OpenGL ES 1.1 driver: a pass's CFixedGLShader becomes GL state
// calls, its bound parameters material, light, fog, texture-environment, alpha and clip-plane calls
// and texture matrices. A mirror of that state lets every call through only when the value changes.
class CFixedGLDriver : public CCommonGLDriver<CFixedGLDriver, detail::CFixedGLFunctionPointerSet> {
public:
    static constexpr uint32_t kMaxLights = SFixedGLDriverLimits::kMaxLights;
    static constexpr uint32_t kMaxClipPlanes = SFixedGLDriverLimits::kMaxClipPlanes;
    static constexpr uint32_t kUnitCount = SFixedGLShaderFragmentState::kUnitCount;
    static constexpr uint32_t kTextureUnitLimitQuery = GL_MAX_TEXTURE_UNITS;

    // Matrix dirty bits.
    enum EMatrixDirty : uint16_t { EMD_VIEW = 1, EMD_PROJECTION = 2, EMD_WORLD = 4, EMD_ALL = 7 };

    struct SLightCache {
        float Position[4] = {0, 0, 0, 0};
        float SpotDirection[3] = {0, 0, 0};
        float Ambient[4] = {0, 0, 0, 0};
        float Diffuse[4] = {0, 0, 0, 0};
        float Specular[4] = {0, 0, 0, 0};
        float ConstantAttenuation = 1.0f;
        float LinearAttenuation = 0.0f;
        float QuadraticAttenuation = 0.0f;
        float SpotExponent = 0.0f;
        float SpotCutoff = 180.0f;
    };

    // What GL holds of the fixed-function state.
    struct SFixedStateCache {
        SFixedStateCache();

        uint32_t EnabledUnitCount = 0;
        uint32_t ClientActiveUnit = 0;
        SFixedGLShaderFragmentState::STexEnvState Units[kUnitCount];
        SColor EnvColor[kUnitCount];
        float LODBias[kUnitCount] = {};
        uint32_t TexGen[kUnitCount] = {};
        SColor MaterialAmbient{51, 51, 51, 255};
        SColor MaterialDiffuse{204, 204, 204, 255};
        SColor MaterialSpecular{0, 0, 0, 255};
        SColor MaterialEmission{0, 0, 0, 255};
        float Shininess = 0.0f;
        SLightCache Lights[kMaxLights];
        SColorf LightModelAmbient{0.2f, 0.2f, 0.2f, 1.0f};
        bool AlphaTest = false;
        uint32_t AlphaFunc = 7;
        float AlphaRef = 0.0f;
        bool ColorMaterial = false;
        bool Fog = false;
        uint32_t FogMode = 0;
        uint32_t FogHint = SFixedGLShaderVertexState::EFH_DONT_CARE;
        SColor FogColor;
        float FogDensity = 0.0f;
        float FogStart = 0.0f;
        float FogEnd = 1.0f;
        bool Lighting = false;
        uint32_t LightCount = 0;
        bool TwoSided = false;
        bool Normalize = false;
        bool SmoothShading = true;
        bool ClipPlanes[kMaxClipPlanes] = {};
        bool PointSprite = false;
        uint32_t CoordReplaceMask = 0;
        uint32_t ColorGen = 0;
        boost::intrusive_ptr<CLight> ColorGenLight;
        SColor ColorGenConstant;
        SColor VertexColor;
    };

    uint32_t getDriverType() const override { return EDT_OGLES1; }
    uint32_t getMaxClipPlanes() const { return clipPlaneLimit_; }
    const SFixedStateCache& getFixedState() const { return cache_; }
    const CFixedGLShader* getCurrentShader() const { return currentShader_.get(); }
    uint16_t getMatrixDirtyBits() const { return matrixDirty_; }

    // Hooks of the common driver.
    bool initShaderHandler(uint32_t glVersion);
    void readFirstCapabilityWord();
    uint32_t queryLightLimit() const;
    void initPipelineState();
    void setMaterialImpl() override { applyPass(0); }
    void unsetMaterialImpl() override {}
    void beginDraw(const CPrimitiveStream& primitives);
    void setupPass(uint8_t pass, const CVertexStreams* streams, const uint8_t* attributeMap);
    void setupVertexAttributes(const SRenderPass& pass, const CVertexStreams* streams,
                               const uint8_t* attributeMap);
    void endPass() { endDraw(drawContext_); }
    void restoreRenderStates() override { restoreFixedState(); }
    // Without blend equations only addition blends; another equation is logged and left out.
    void sendBlendEquation(uint32_t equation);
    // OpenGL ES 1.1 has no wrapping stencil operations: they clamp instead.
    uint32_t getGLStencilOperation(uint32_t operation) const;
    void sendPointSize(float size) { gl_.PointSize(size); }
    // OpenGL ES 1.1 respecifies the level from the window.
    void copyWindowToTexture(int32_t width, int32_t height) {
        gl_.CopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, width, height, 0);
    }
    void applyTextureLODBias(uint32_t unit, const ITexture& texture);
    // OpenGL ES 1.1 queries count nothing.
    static constexpr bool kQueryObjects = false;

    // Makes the shader current: its vertex and fragment states become GL state when they differ from
    // the current shader's.
    void applyShader(const CFixedGLShader* shader);
    // The shader of the current material's pass becomes current and the pass's material run is sent.
    void applyPass(uint8_t pass);
    // Sends the cached fixed-function state again, after foreign code used GL.
    void restoreFixedState();
    void initFixedState();

    // Per draw: the pass's draw and global runs, then the matrices. Answers the pushed-matrix mask.
    uint32_t commitDrawParameters(uint8_t pass, const CVertexStreams* streams, const uint8_t* attributeMap);
    // Bit 0 modelview pushed, bit 1 + u texture matrix of unit u pushed.
    uint32_t commitMatrices(const CFixedGLShader& shader, const CVertexStreams* streams,
                            const uint8_t* attributeMap);
    // Client arrays of the draw, with coordinates and colours computed where no stream holds them.
    void setupVertexArrays(const CFixedGLShader& shader, const CVertexStreams* streams,
                           const uint8_t* attributeMap, const CPrimitiveStream& primitives,
                           fixedgl::SDrawContext& context);
    // Pops what commitMatrices pushed and gives back the draw's generated buffers.
    void endDraw(fixedgl::SDrawContext& context);
    void commitLightParameter(uint32_t index, CLight& light, uint8_t type);

    // Sends the bindings [first, end) of the pass: values from the material or the global parameters.
    void commitCurrentMaterialParametersAux(const CFixedGLShader& shader, const CMaterial& source,
                                            const SShaderParameterBinding* first,
                                            const SShaderParameterBinding* end);
    void commitCurrentMaterialParametersAux(const CFixedGLShader& shader,
                                            CGlobalMaterialParameterManager& source,
                                            const SShaderParameterBinding* first,
                                            const SShaderParameterBinding* end);

protected:
    CFixedGLDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize,
                   const detail::CFixedGLFunctionPointerSet& functions);

    uint32_t setTransformImpl(E_TRANSFORMATION_STATE kind, const core::matrix4& matrix,
                              uint32_t extra) override;

private:
    template <class Source>
    void commitBindings(const CFixedGLShader& shader, const Source& source,
                        const SShaderParameterBinding* first, const SShaderParameterBinding* end);

    CFixedGLShaderManager& fixedShaderManager() const;
    void applyVertexState(const SFixedGLShaderVertexState& state);
    void applyFragmentState(const SFixedGLShaderFragmentState& state);
    void applyUnit(SFixedGLShaderFragmentState::STexEnvState& cached,
                   const SFixedGLShaderFragmentState::STexEnvState& next);
    void applyClipPlanes(const SFixedGLShaderFragmentState& state);
    void applyPointSprites(const SFixedGLShaderFragmentState& state);
    void setColorMaterial(bool on);
    void setLightCount(uint32_t count);
    void toggle(bool on, uint32_t capability);
    void clientActiveUnit(uint32_t unit);
    void setClientArray(uint32_t bit, uint32_t glArray, uint32_t unit, bool on, uint32_t changes);
    void sendMaterialColor(uint32_t name, const SColor& color);
    void sendFogMode(uint32_t mode);
    void sendTexEnv(const SFixedGLShaderFragmentState::STexEnvState& record);
    void loadTransforms();
    const void* bindStreamSource(const SVertexStream& stream);

    boost::intrusive_ptr<const CFixedGLShader> currentShader_;
    SFixedStateCache cache_;
    fixedgl::SDrawContext drawContext_;
    const CPrimitiveStream* drawPrimitives_ = nullptr;
    uint16_t matrixDirty_ = EMD_ALL;
    uint8_t textureMatrixIdentity_ = 0;
    uint32_t clipPlaneLimit_ = kMaxClipPlanes;
};

} // namespace video
} // namespace lumora
