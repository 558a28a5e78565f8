#pragma once

#include "lumora/core/IAttributeExchangingObject.h"
#include "lumora/math/Dimension2d.h"
#include "lumora/math/Matrix4.h"
#include "lumora/math/Rect.h"
#include "lumora/video/Buffer.h"
#include "lumora/video/DrawBatcher.h"
#include "lumora/video/DriverData.h"
#include "lumora/video/Light.h"
#include "lumora/video/PrimitiveStream.h"
#include "lumora/video/RenderState.h"
#include "lumora/video/TextureManager.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/GlobalMaterialParameterManager.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRendererManager.h"
#include "lumora/video/material/MaterialVertexAttributeMap.h"
#include "lumora/video/material/ShaderManager.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {

class CDeviceStub;

namespace scene {
class CMeshBuffer;
} // namespace scene

namespace video {

// Driver types: 0 null, 2 OpenGL ES 1.1, 8 OpenGL ES 2.0; callers test 0x7 (fixed function) and 0x18
// (programmable).
enum EDriverType : uint32_t { EDT_NULL = 0, EDT_OGLES1 = 2, EDT_OGLES2 = 8 };

enum E_TRANSFORMATION_STATE : uint32_t { ETS_VIEW = 0, ETS_PROJECTION = 1, ETS_WORLD = 2, ETS_COUNT = 3 };

// Options switched with setOption.
enum E_DRIVER_OPTION : uint32_t {
    EDO_MIPMAPS = 0x1,                 // textures are made with mipmap generation
    EDO_BATCHING = 0x2,                // small draws are collected into the draw batch
    EDO_KEEP_BATCH_MATERIAL = 0x4,     // the batch material stays bound after a draw alone
    EDO_GLSL_HIGHP = 0x8,              // programs are built with high precision
    EDO_GLSL_BIAS = 0x10,              // programs are built with texture bias
    EDO_GLSL_FORCE_BIAS = 0x20,        // programs are built with texture bias forced
    EDO_PRIME_TEXTURES = 0x40,         // new textures are drawn with once
    EDO_STREAM_PROCESS_BUFFERS = 0x80, // process buffers are stream buffers
};

// Buffers of clearBuffers.
enum E_CLEAR_BUFFER : uint32_t { ECB_COLOR = 1, ECB_DEPTH = 2, ECB_STENCIL = 4 };

// Capability bits the common code reads; 10 + texture type says that kind of texture can be made.
enum EDriverCapability : uint32_t {
    EVDC_MIPMAP_GENERATION = 2,
    EVDC_COMPRESSED_MIPMAP_GENERATION = 3,
    EVDC_NON_SQUARE_TEXTURES = 5,
    EVDC_NPOT_TEXTURES = 6,
    EVDC_NPOT_MIPMAPS = 7,
    EVDC_NPOT_WRAP_MODES = 8, // every wrap mode on non-power-of-two textures
    EVDC_MIRRORED_REPEAT = 9,
    EVDC_TEXTURE_1D = 10, // 10 + the texture type
    EVDC_TEXTURE_2D = 11,
    EVDC_MAP_BUFFERS = 33,
    EVDC_MAP_BUFFERS_FOR_READING = 34,
    EVDC_MAP_BUFFERS_FOR_WRITING = 35,
    EVDC_TEXTURE_PRIMING = 32,
};

// The engine's rendering interface, with the state that does not depend on the graphics API: the
// display orientation, the size of the current screen target, the capability bits and the texture
// manager. The concrete drivers draw.
class IVideoDriver : public io::IAttributeExchangingObject {
public:
    static constexpr uint16_t kMaxDynamicLights = 8;
    static constexpr uint16_t kFogSetCount = 4;
    static constexpr uint16_t kMaxFramebufferParameters = 8;

    ~IVideoDriver() override;

    virtual uint32_t getDriverType() const = 0;

    const std::string& getName() const { return name_; }
    const std::string& getVendor() const { return vendor_; }
    CDeviceStub* getDevice() const { return device_; }
    CTextureManager& getTextureManager() { return textureManager_; }
    IShaderManager* getShaderManager() const { return shaderManager_.get(); }

    bool queryCapability(uint32_t bit) const { return bit < 64 && (capabilities_ >> bit & 1) != 0; }
    uint64_t getCapabilities() const { return capabilities_; }

    // Orientation 0 none, 1-3 the screen turned by one to three quarter turns. The screen target of a
    // graphics API turns with it; the null driver's keeps its size.
    virtual void setOrientation(int32_t orientation) { orientation_ = orientation; }
    int32_t getOrientation() const { return orientation_; }

    // The window changed size; the screen target follows, turned with the orientation.
    virtual void onResize(const core::dimension2d<int32_t>& size);
    const core::dimension2d<int32_t>& getCurrentRenderTargetSize() const { return screenSize_; }

    // Hands the matrix to the driver and keeps a copy as the current matrix of its kind.
    void setTransform(E_TRANSFORMATION_STATE kind, const core::matrix4& matrix, uint32_t extra = 0);
    const core::matrix4& getTransform(E_TRANSFORMATION_STATE kind) const { return transforms_[kind]; }

    // A buffer of the driver; with takeOver the buffer owns and frees the data. Null when the driver
    // makes no buffers.
    virtual boost::intrusive_ptr<IBuffer> createBuffer(E_BUFFER_TYPE type, uint32_t usage, uint32_t size,
                                                       void* data, bool takeOver) = 0;

    // A texture of the description made by the driver; null when the description is refused (logged)
    // or the driver makes no textures.
    boost::intrusive_ptr<ITexture> createTexture(const char* name, const STextureDesc& desc);
    // Whether the driver can make the description: its type, non-zero sizes, square and power-of-two
    // sizes where the driver needs them, whole blocks of its pixel format. The first failure is logged.
    bool validateTextureDesc(const char* name, const STextureDesc& desc) const;

    // Dynamic lights: the scene's visible lights fill the "DynamicLight%u" globals in the order they
    // register; a light beyond the dynamic-light count is ignored. Unused ones hold the default light.
    void addDynamicLight(CLight* light);
    void deleteAllDynamicLights();
    uint16_t getDynamicLightCount() const { return dynamicLightCount_; }
    uint16_t getDynamicLightsSet() const { return dynamicLightsSet_; }
    uint16_t getMaxHardwareLights() const { return maxHardwareLights_; }
    CLight* getDefaultLight() const { return defaultLight_.get(); }
    uint8_t getStencilBits() const { return stencilBits_; }

    CMaterialRendererManager& getMaterialRendererManager() { return materialRendererManager_; }
    const CMaterialRendererManager& getMaterialRendererManager() const { return materialRendererManager_; }
    CGlobalMaterialParameterManager& getGlobalMaterialParameters() { return globalParameters_; }
    // The first ids of the driver's global groups (kNoParameter until registered): dynamic lights,
    // the "SceneAmbientLight" colour, fog sets of colour, density and start-end, framebuffer pairs of
    // colour and depth.
    uint16_t getFirstDynamicLightParameter() const { return firstDynamicLight_; }
    uint16_t getSceneAmbientLightParameter() const { return sceneAmbientLight_; }
    uint16_t getFirstFogParameter() const { return firstFog_; }
    uint16_t getFirstFramebufferParameter() const { return firstFramebuffer_; }
    uint16_t getFramebufferParameterCount() const { return framebufferCount_; }
    // The global parameter a shader parameter binds to (kNoParameter: a material parameter). Light
    // parameters skip the lights the material provides itself; "global_" names add their global.
    uint16_t getGlobalParameterBinding(const IShader& shader, uint32_t stage, uint16_t index,
                                       uint32_t materialLights);

    // The requested frame-wide render state; each write marks it dirty only when it changes a value.
    const detail::driver::SRenderState& getRenderState() const { return renderState_; }
    bool isRenderStateDirty() const { return renderStateDirty_; }
    void setClearStencil(uint8_t value);
    // Bits 0-3: red, green, blue and alpha writes.
    void setColorMask(uint8_t mask);
    uint8_t getColorMask() const { return static_cast<uint8_t>(renderState_.get(detail::driver::ColorMask)); }
    void setClearColor(const SColor& color);

    // The depth comparison of the requested pass state: 0 never, 1 less, 2 equal, 3 less or equal,
    // 4 greater, 5 not equal, 6 greater or equal, 7 always. The next material applied may replace it,
    // so callers set it after setMaterial; a change marks the pass state changed.
    uint32_t getDepthFunction() const { return passState_.get(detail::renderpass::DepthFunction); }
    void setDepthFunction(uint32_t function);
    bool isPassStateChanged() const { return passStateChanged_; }

    // The active technique map (-1: none): every material's technique passes through it.
    void setTechniqueMap(int32_t map) { techniqueMap_ = map; }
    int32_t getTechniqueMap() const { return techniqueMap_; }

    // Makes the material and its attribute map current for the following draws; both may be null.
    virtual void setMaterial(const boost::intrusive_ptr<CMaterial>& material,
                             const boost::intrusive_ptr<CMaterialVertexAttributeMap>& attributeMap);
    const boost::intrusive_ptr<CMaterial>& getCurrentMaterial() const {
        return batcher_.getCurrentMaterial();
    }
    CDrawBatcher& getDrawBatcher() { return batcher_; }

    // Draws the primitives with the current material and transformations (nothing without primitives);
    // a driver that made a new binding for them hands it back through outBinding.
    virtual void drawStreams(const boost::intrusive_ptr<CVertexStreams>& streams,
                             const CPrimitiveStream& primitives, IDriverData* data, IDriverData** outData) {
        batcher_.draw(streams, primitives, data, outData);
    }
    // Draws a mesh buffer, keeping it referenced meanwhile; driver data handed back replaces its own.
    void drawMeshBuffer(const boost::intrusive_ptr<scene::CMeshBuffer>& buffer);
    // One screen-covering quad with a colour per corner under identity transformations, which are
    // restored afterwards; the stencil test of the current material decides where it shows.
    virtual void drawStencilShadow(const SColor& leftTop, const SColor& rightTop, const SColor& leftBottom,
                                   const SColor& rightBottom) = 0;
    // A region of the texture as a 2D image; null colours draw it white.
    virtual void draw2DImage(ITexture* texture, const core::recti& destination, const core::recti& source,
                             const core::recti* clip, const SColor* colors, bool useAlpha) = 0;
    // Mask of E_CLEAR_BUFFER bits.
    virtual void clearBuffers(uint32_t mask) = 0;

    // Lets go of what nobody else holds, when memory runs short: the current material, the shaders'
    // driver bindings, renderers and shaders.
    void releaseUnusedResources();

    // Switches options on (only the allowed ones; the result is what was switched on) or off; switching
    // batching off flushes the current batch.
    uint32_t setOption(uint32_t mask, bool on);
    bool isOptionOn(uint32_t mask) const { return (options_ & mask) == mask; }
    uint32_t getOptions() const { return options_; }
    // Clears a capability bit and what depends on it: mipmap generation takes the mipmap option and
    // compressed mipmaps along, buffer mapping its read and write forms, non-power-of-two textures
    // their mipmaps.
    void disableFeature(uint32_t bit);
    // Draws and empties the current batch.
    virtual void flushBatch() { batcher_.flush(); }

protected:
    friend class CDrawBatcher;

    // The graphics API's part of drawing and of making a material current (the pass state is set).
    virtual void drawImpl(const boost::intrusive_ptr<CVertexStreams>& streams,
                          const CPrimitiveStream& primitives, IDriverData* data, IDriverData** outData) {}
    virtual void setMaterialImpl() {}
    virtual void unsetMaterialImpl() {}
    virtual uint32_t setTransformImpl(E_TRANSFORMATION_STATE kind, const core::matrix4& matrix,
                                      uint32_t extra) = 0;
    virtual boost::intrusive_ptr<ITexture> createTextureImpl(const char* name, const STextureDesc& desc) {
        return nullptr;
    }

    // The driver keeps the shader manager of its kind for its life.
    IVideoDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize,
                 const boost::intrusive_ptr<IShaderManager>& shaderManager);

    void setIdentity(const char* name, const char* vendor);

    void setCapability(uint32_t bit, bool on) {
        if (bit >= 64) return;
        capabilities_ = on ? capabilities_ | uint64_t(1) << bit : capabilities_ & ~(uint64_t(1) << bit);
    }

    // Registers the driver's globals once, at the end of the concrete driver's set-up.
    void initGlobalParameters(uint16_t maxHardwareLights, uint16_t dynamicLightCount, uint8_t stencilBits,
                              uint16_t framebufferCount);

    // A graphics-API driver calls this once it has applied the requested state.
    void clearRenderStateDirty() { renderStateDirty_ = false; }
    // The requested records as a graphics-API driver applies and changes them.
    detail::driver::SRenderState& getRequestedRenderState() { return renderState_; }
    void markRenderStateDirty() { renderStateDirty_ = true; }
    detail::renderpass::SRenderState& getRequestedPassState() { return passState_; }
    void setPassStateChanged(bool changed) { passStateChanged_ = changed; }

private:
    CDeviceStub* device_;
    std::string name_;
    std::string vendor_;
    uint64_t capabilities_ = uint64_t(1) << EVDC_TEXTURE_2D;
    int32_t orientation_ = 0;
    core::dimension2d<int32_t> screenSize_;
    boost::intrusive_ptr<IShaderManager> shaderManager_;
    CTextureManager textureManager_;
    core::matrix4 transforms_[ETS_COUNT];
    boost::intrusive_ptr<CLight> defaultLight_;

    void setRenderStateField(detail::SStateField field, uint32_t value);

    CMaterialRendererManager materialRendererManager_;
    CGlobalMaterialParameterManager globalParameters_;
    uint16_t firstDynamicLight_ = CGlobalMaterialParameterManager::kNoParameter;
    uint16_t dynamicLightsSet_ = 0;
    uint16_t dynamicLightCount_ = 0;
    uint16_t maxHardwareLights_ = 0;
    uint16_t sceneAmbientLight_ = CGlobalMaterialParameterManager::kNoParameter;
    uint16_t firstFog_ = CGlobalMaterialParameterManager::kNoParameter;
    uint16_t framebufferCount_ = kMaxFramebufferParameters;
    uint16_t firstFramebuffer_ = CGlobalMaterialParameterManager::kNoParameter;
    uint8_t stencilBits_ = 0;
    int32_t techniqueMap_ = -1;
    bool globalsRegistered_ = false;

    void releaseGlobalParameters();
    detail::driver::SRenderState renderState_;
    bool renderStateDirty_ = true;
    detail::renderpass::SRenderState passState_;
    bool passStateChanged_ = true;
    uint32_t options_ = EDO_MIPMAPS;
    uint32_t allowedOptions_ = ~0u;
    // Last: its materials go before the renderers.
    CDrawBatcher batcher_{*this};
};

} // namespace video
} // namespace lumora
