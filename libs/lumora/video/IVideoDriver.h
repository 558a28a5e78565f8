#pragma once

#include "lumora/core/IAttributeExchangingObject.h"
#include "lumora/math/Aabbox3d.h"
#include "lumora/math/Dimension2d.h"
#include "lumora/math/Matrix4.h"
#include "lumora/math/Rect.h"
#include "lumora/math/Triangle3d.h"
#include "lumora/video/Buffer.h"
#include "lumora/video/DrawBatcher.h"
#include "lumora/video/DriverData.h"
#include "lumora/video/FrameStatistics.h"
#include "lumora/video/Light.h"
#include "lumora/video/LookupTableManager.h"
#include "lumora/video/PrimitiveStream.h"
#include "lumora/video/ProcessBufferRing.h"
#include "lumora/video/Query.h"
#include "lumora/video/RenderBuffer.h"
#include "lumora/video/RenderState.h"
#include "lumora/video/RenderTarget.h"
#include "lumora/video/TextureManager.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/GlobalMaterialParameterManager.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRendererManager.h"
#include "lumora/video/material/MaterialVertexAttributeMap.h"
#include "lumora/video/material/ShaderManager.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumora {

class CDeviceStub;

namespace scene {
class CAppendMeshBuffer;
class CBatchMesh;
class CMeshBuffer;
} // namespace scene

namespace video {

class CImage;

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

// Driver state flags.
enum E_DRIVER_STATE_FLAG : uint32_t {
    EDSF_CLEAR_PENDING = 0x1,         // a full-surface clear is pending
    EDSF_DRAWING = 0x2,               // a draw is in progress
    EDSF_PUSHING_TARGET = 0x4,        // a render target is being bound by pushRenderTarget
    EDSF_APPEND_BUFFER_CHANGED = 0x8, // the batch's append buffer changed
};

// Kinds of acquireProcessBuffer and releaseProcessBuffer.
enum E_PROCESS_BUFFER_KIND : uint32_t { EPBK_POOLED = 0, EPBK_RING = 1 };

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

// An object that must redo its part when the application comes back to the foreground.
class IDriverResumeListener {
public:
    virtual void onResume() = 0;

protected:
    ~IDriverResumeListener() = default;
};

// The engine's rendering interface, with the state that does not depend on the graphics API: the
// display orientation, the size of the current screen target, the capability bits and the texture
// manager. The concrete drivers draw.
class IVideoDriver : public io::IAttributeExchangingObject {
public:
    static constexpr uint16_t kMaxDynamicLights = 8;
    static constexpr uint16_t kFogSetCount = 4;
    static constexpr uint16_t kMaxFramebufferParameters = 8;
    static constexpr uint32_t kScreenCount = 2;
    static constexpr int32_t kBatchVertexLimit = 16;
    static constexpr uint32_t kGraphicsDriverConstant = 10;

    ~IVideoDriver() override;

    virtual uint32_t getDriverType() const = 0;

    const std::string& getName() const { return name_; }
    const std::string& getVendor() const { return vendor_; }
    CDeviceStub* getDevice() const { return device_; }
    CTextureManager& getTextureManager() { return *textureManager_; }
    CLookupTableManager& getLookupTableManager() { return lookupTables_; }
    IShaderManager* getShaderManager() const { return shaderManager_.get(); }

    bool queryCapability(uint32_t bit) const { return bit < 64 && (capabilities_ >> bit & 1) != 0; }
    uint64_t getCapabilities() const { return capabilities_; }
    uint32_t getStateFlags() const { return stateFlags_; }
    virtual uint32_t getMaximalPrimitiveCount() const { return 0xFFFFFFFF; }
    // The largest texture width and height the graphics API takes; 0 where the driver has reported
    // no limit.
    void setMaxTextureSize(const core::dimension2d<int32_t>& size) { maxTextureSize_ = size; }
    const core::dimension2d<int32_t>& getMaxTextureSize() const { return maxTextureSize_; }
    // Values kept for drivers to answer; no caller reads meaning into them.
    virtual uint32_t getReservedValue() const { return 0; }
    virtual uint32_t getDriverConstant() const { return kGraphicsDriverConstant; }

    // Listeners are not owned and must be removed before they go; notifyResume calls each in the
    // order they were added.
    void addResumeListener(IDriverResumeListener* listener);
    void removeResumeListener(IDriverResumeListener* listener);
    void notifyResume();

    // The graphics context goes, with every object it holds, and a new one takes its place. Before,
    // with the old context current, each GL object lets its name go and keeps what rebuilds it (client
    // data, its source file, shader sources); after, with the new one current, the driver's state is
    // sent to it and the programs are built again. Drivers without a graphics API have nothing to do.
    virtual void releaseContextResources() {}
    virtual void restoreContextResources() {}

    // A frame of a screen (0 the main view, 1 a secondary one whose size onResize reported): begin
    // makes the screen's target current and zeroes the frame counters; end adds the frame to the
    // screen's statistics. False for a screen that cannot be drawn.
    virtual bool beginScene(int32_t screen);
    virtual bool endScene();
    virtual bool beginScene2D() = 0;
    virtual bool endScene2D() = 0;
    // Presents the current screen, then clears the buffers of the E_CLEAR_BUFFER mask when it is not 0.
    virtual bool swapBuffers(uint32_t clearMask) = 0;
    bool isInScene() const { return inScene_; }
    int32_t getCurrentScreen() const { return currentScreen_; }
    // Null for a screen outside 0 and 1.
    const SFrameStatistics* getFrameStatistics(int32_t screen) const;
    const uint32_t (&getFrameCounters() const)[kFrameCounterCount] { return frameCounters_; }

    // Orientation 0 none, 1-3 the screen turned by one to three quarter turns; the current screen's
    // target turns with it.
    void setOrientation(int32_t orientation);
    int32_t getOrientation() const { return orientation_; }
    // Turns a projection for the screen's orientation, only while the screen's own target is current.
    void adjustProjectionForOrientation(core::matrix4& projection) const;

    // The window changed size; the current screen's target follows, turned with the orientation.
    void onResize(const core::dimension2d<int32_t>& size);
    core::dimension2d<int32_t> getCurrentRenderTargetSize() const;

    // The render-target stack: its bottom entry is the current screen's target, its top the current one.
    void pushRenderTarget(const boost::intrusive_ptr<IRenderTarget>& target);
    // Takes the top target off and binds the one below; the screen's own target stays. Null when empty.
    boost::intrusive_ptr<IRenderTarget> popRenderTarget();
    IRenderTarget* getCurrentRenderTarget() const {
        return renderTargets_.empty() ? nullptr : renderTargets_.back().get();
    }
    IScreenRenderTarget* getScreenRenderTarget(int32_t screen) const {
        return screen >= 0 && screen < int32_t(kScreenCount) ? screenTargets_[screen].get() : nullptr;
    }
    // The target of a screen's framebuffer (a platform name, 0: the default one); null when the driver
    // makes none.
    virtual boost::intrusive_ptr<IScreenRenderTarget>
    createFramebuffer(const core::dimension2d<int32_t>& size, int32_t framebuffer) {
        return nullptr;
    }

    // Storage for render targets, of the format or the driver's substitute for it; null when the driver
    // makes none or cannot make the format.
    virtual boost::intrusive_ptr<IRenderBuffer> createRenderBuffer(const core::dimension2d<int32_t>& size,
                                                                   E_PIXEL_FORMAT format) {
        return nullptr;
    }
    // A target drawing into the texture's level; null when the driver makes none or the texture's
    // format cannot be drawn into.
    virtual boost::intrusive_ptr<IRenderTarget>
    createRenderTarget(const boost::intrusive_ptr<ITexture>& texture, uint32_t level,
                       E_ANTIALIASING_SETTING antialiasing) {
        return nullptr;
    }
    // A target without attachments; null when the driver makes none.
    virtual boost::intrusive_ptr<IRenderTarget>
    createMultipleRenderTarget(E_ANTIALIASING_SETTING antialiasing) {
        return nullptr;
    }

    // A query of the kind; null when the driver makes none.
    boost::intrusive_ptr<IQuery> createQuery(E_QUERY_TYPE type);
    // Counting runs from begin to end; false (nothing sent) for a null query, a query already begun
    // or, at the end, one not begun.
    bool beginQuery(IQuery* query);
    bool endQuery(IQuery* query);

    // Hands the matrix to the driver and keeps a copy as the current matrix of its kind.
    void setTransform(E_TRANSFORMATION_STATE kind, const core::matrix4& matrix, uint32_t extra = 0);
    const core::matrix4& getTransform(E_TRANSFORMATION_STATE kind) const { return transforms_[kind]; }

    // A buffer of the driver; with takeOver the buffer owns and frees the data. Null when the driver
    // makes no buffers.
    virtual boost::intrusive_ptr<IBuffer> createBuffer(E_BUFFER_TYPE type, uint32_t usage, uint32_t size,
                                                       void* data, bool takeOver) = 0;

    // Process buffers: vertex buffers for vertices made on the processor each draw (skinning).
    // A new empty ring for the caller, who owns it.
    CProcessBufferRing* createProcessBufferContext() { return new CProcessBufferRing(this); }
    // Creates the ring on first use and sizes its buffers; an E_PROCESS_BUFFER_STATUS.
    uint32_t processBuffer(uint32_t vertexCount, uint32_t mask, CVertexStreams& streams,
                           CProcessBufferRing*& ring, E_BUFFER_USAGE usage, uint32_t bufferCount,
                           bool keepClientCopy);
    // EPBK_POOLED lays the masked streams out in a buffer of the driver's pool for the vertex range;
    // EPBK_RING turns the caller's ring (made on first use), or, when the ring has a source mesh,
    // points the masked streams at that mesh's buffer so that vertex first is the buffer's first
    // vertex. An E_PROCESS_BUFFER_STATUS.
    uint32_t acquireProcessBuffer(uint32_t kind, uint32_t first, uint32_t end, uint32_t mask,
                                  CVertexStreams& streams, CProcessBufferRing*& ring);
    // Hands the buffers taken by acquireProcessBuffer back.
    void releaseProcessBuffer(uint32_t kind, CVertexStreams& streams, uint32_t mask,
                              CProcessBufferRing* ring);
    uint32_t getProcessBufferFlags() const { return 0; }
    size_t getPooledProcessBufferCount() const { return processBufferPool_.size(); }

    // A texture of the description made by the driver; null when the description is refused (logged)
    // or the driver makes no textures.
    boost::intrusive_ptr<ITexture> createTexture(const char* name, const STextureDesc& desc);
    // Gives the texture the new description; false when refused (logged under the texture's name).
    bool recreateTexture(const boost::intrusive_ptr<ITexture>& texture, const STextureDesc& desc);
    // Whether the driver can make the description: its type, non-zero sizes within the driver's
    // maximum, square and power-of-two sizes where the driver needs them, whole blocks of its pixel
    // format, and data whose every size fits 32 bits. The first failure is logged.
    bool validateTextureDesc(const char* name, const STextureDesc& desc) const;
    // Draws one point with the texture so that the graphics API takes it in now rather than at its first
    // real use. Off the frame thread the work is queued for the graphics thread.
    void primeTexture(const boost::intrusive_ptr<ITexture>& texture, uint32_t bindFlags = 0);

    // Dynamic lights: the scene's visible lights fill the "DynamicLight%u" globals in the order they
    // register; a light beyond the dynamic-light count is ignored. Unused ones hold the default light.
    void addDynamicLight(CLight* light);
    void deleteAllDynamicLights();
    uint16_t getDynamicLightCount() const { return dynamicLightCount_; }
    uint16_t getDynamicLightsSet() const { return dynamicLightsSet_; }
    uint16_t getMaxHardwareLights() const { return maxHardwareLights_; }
    CLight* getDefaultLight() const { return defaultLight_.get(); }
    uint8_t getStencilBits() const { return stencilBits_; }

    CMaterialRendererManager& getMaterialRendererManager() { return *materialRendererManager_; }
    const CMaterialRendererManager& getMaterialRendererManager() const { return *materialRendererManager_; }
    CGlobalMaterialParameterManager& getGlobalMaterialParameters() { return *globalParameters_; }
    const CGlobalMaterialParameterManager& getGlobalMaterialParameters() const { return *globalParameters_; }
    // Whether the managers and the shader manager are another driver's (a driver that records draws).
    bool sharesManagers() const { return sharedFrom_ != nullptr; }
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
    // Takes a whole saved record back and has it applied again.
    void setRenderState(const detail::driver::SRenderState& state);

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
    const boost::intrusive_ptr<CMaterialVertexAttributeMap>& getCurrentAttributeMap() const {
        return batcher_.getCurrentAttributeMap();
    }
    CDrawBatcher& getDrawBatcher() { return batcher_; }

    // Draws the primitives with the current material and transformations (nothing without primitives);
    // a driver that made new data for them hands it back through outData.
    virtual void draw(const boost::intrusive_ptr<CVertexStreams>& streams, const CPrimitiveStream& primitives,
                      IDriverData* data, IDriverData** outData);
    // Draws the primitives again with the program, parameters and vertex set-up the last drawImpl left,
    // applying no pending state; false where the driver cannot.
    virtual bool redrawImpl(const CPrimitiveStream& primitives, IDriverData* data) { return false; }
    // Draws a mesh buffer, keeping it referenced meanwhile; driver data handed back replaces its own.
    void drawMeshBuffer(const boost::intrusive_ptr<scene::CMeshBuffer>& buffer);
    // The mesh buffer drawMeshBuffer is drawing; null outside it.
    scene::CMeshBuffer* getDrawnMeshBuffer() const { return drawnMeshBuffer_; }
    // The data a batch mesh attaches to an updatable source buffer: vertex updates of the buffer reach
    // the segment. The caller owns it.
    virtual IDriverData* createMeshBufferLink(scene::CBatchMesh& mesh, uint32_t segment);

    // Immediate drawing under the current material, from the caller's arrays (which only have to live
    // until the call returns). Lines unless said otherwise.
    void draw3DLine(const core::vector3df& start, const core::vector3df& end, const SColor& startColor,
                    const SColor& endColor);
    // Index pairs, one per line, into the positions and their colours.
    void draw3DLines(const core::vector3df* positions, const uint16_t* indices, const SColor* colors,
                     uint32_t vertexCount, uint32_t lineCount);
    // The outline, or one filled triangle.
    void draw3DTriangle(const core::triangle3df& triangle, const SColor& color, bool filled);
    // The twelve edges.
    void draw3DBox(const core::aabbox3df& box, const SColor& color);
    virtual void draw2DLine(const core::vector2di& start, const core::vector2di& end, const SColor& color);
    void draw2DLines(const core::vector2di* points, const uint16_t* indices, const SColor* colors,
                     uint32_t pointCount, uint32_t lineCount);
    // A quad over the whole target under identity transformations (restored afterwards), one colour
    // per corner: (-1, -1), (-1, 1), (1, -1), (1, 1).
    void drawFullScreenQuad(const SColor& c1, const SColor& c2, const SColor& c3, const SColor& c4);
    // Triangles (x, y per corner, in normalised device coordinates of the current target) written into
    // the depth buffer at the near plane, colours untouched: what the scene draws after fails its depth
    // test there. The current material is left unset.
    void drawDepthOccluders(const float* points, uint32_t vertexCount);
    // A screen rectangle showing the source region of the current material's texture; null colours
    // (four, one per corner) and a null clip are allowed.
    virtual void draw2DRectangle(const core::recti& destination, const core::recti& source,
                                 const SColor* colors, const core::recti* clip) = 0;
    // Clips the destination, its texture coordinates (x0, y0, x1, y1) and the corner colours (null, or
    // at (x0, y0), (x0, y1), (x1, y1), (x1, y0)) to the clip; false when nothing remains.
    static bool clipTexturedRectangle(core::recti& destination, float (&texCoords)[4],
                                      const core::recti& clip, SColor* colors);
    // The destination as a strip of four textured vertices under the current material and matrices;
    // texture coordinates and colours as for clipTexturedRectangle.
    void draw2DQuad(const core::recti& destination, const float (&texCoords)[4], const SColor (&colors)[4]);

    // Mask of E_CLEAR_BUFFER bits.
    virtual void clearBuffers(uint32_t mask) = 0;
    // Sends again every graphics-API state the driver caches, after other code used the API.
    virtual void restoreRenderStates() = 0;
    // The pixels of the current render target or framebuffer as a new image, or none where the driver
    // keeps no pixels.
    virtual boost::intrusive_ptr<CImage> createScreenShot();
    // Copies the source rectangle of the current target into the texture's level (and face) at the
    // position; false where the driver cannot.
    virtual bool captureFramebufferImpl(const boost::intrusive_ptr<ITexture>& texture,
                                        const core::vector2di& position, const core::recti& source,
                                        uint8_t level, E_TEXTURE_CUBE_MAP_FACE face, bool flag) = 0;

    // Lets go of what nobody else holds, when memory runs short: the current material, the 2D
    // materials' textures, the shaders' driver bindings, renderers and shaders.
    void releaseUnusedResources();

    // Switches options on (only the allowed ones; the result is what was switched on) or off; switching
    // batching off flushes the current batch.
    uint32_t setOption(uint32_t mask, bool on);
    bool isOptionOn(uint32_t mask) const { return (options_ & mask) == mask; }
    uint32_t getOptions() const { return options_; }
    // Early storage: a texture loaded to be uploaded gets its storage by an empty upload before its
    // data is read; compressed textures take it only in the Linear Uniform Pitch layout and only with
    // the second setting.
    void setEarlyTextureStorage(bool on, bool compressedUniformPitch) {
        earlyTextureStorage_ = on;
        earlyCompressedStorage_ = compressedUniformPitch;
    }
    bool hasEarlyTextureStorage() const { return earlyTextureStorage_; }
    bool hasEarlyCompressedStorage() const { return earlyCompressedStorage_; }
    // Clears a capability bit and what depends on it: mipmap generation takes the mipmap option and
    // compressed mipmaps along, buffer mapping its read and write forms, non-power-of-two textures
    // their mipmaps.
    void disableFeature(uint32_t bit);
    // Draws and empties the current batch.
    virtual void flushBatch() { batcher_.flush(); }

    // The draw batch's append buffers (null before initCommonResources).
    static constexpr uint32_t kAppendBufferCount = CDrawBatcher::kAppendBufferCount;
    scene::CAppendMeshBuffer* getAppendBuffer(uint32_t index) const {
        return batcher_.getAppendBuffer(index);
    }

protected:
    friend class CDrawBatcher;
    friend class IRenderTarget;

    // The graphics API's part of making a material current (the pass state is set).
    virtual void setMaterialImpl() {}
    virtual void unsetMaterialImpl() {}
    virtual uint32_t setTransformImpl(E_TRANSFORMATION_STATE kind, const core::matrix4& matrix,
                                      uint32_t extra) = 0;
    virtual void setViewportImpl(const core::recti& viewport) = 0;
    // Draws the primitives with the current material, whatever their size.
    virtual void drawImpl(const boost::intrusive_ptr<CVertexStreams>& streams,
                          const CPrimitiveStream& primitives, IDriverData* data, IDriverData** outData) = 0;
    virtual boost::intrusive_ptr<ITexture> createTextureImpl(const char* name, const STextureDesc& desc) {
        return nullptr;
    }
    virtual bool recreateTextureImpl(const boost::intrusive_ptr<ITexture>& texture, const STextureDesc& desc);
    virtual boost::intrusive_ptr<IQuery> createQueryImpl(E_QUERY_TYPE type) { return nullptr; }
    virtual void beginQueryImpl(IQuery& query) {}
    virtual void endQueryImpl(IQuery& query) {}

    // The driver keeps the shader manager of its kind for its life.
    IVideoDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize,
                 const boost::intrusive_ptr<IShaderManager>& shaderManager);
    // A driver over the source's device, screen size, shader manager and managers, which stay the
    // source's: it neither sets them up nor empties them. It finds the source's driver globals by name
    // and registers no dynamic lights of its own.
    explicit IVideoDriver(IVideoDriver* source);

    void setIdentity(const char* name, const char* vendor);

    void setCapability(uint32_t bit, bool on) {
        if (bit >= 64) return;
        capabilities_ = on ? capabilities_ | uint64_t(1) << bit : capabilities_ & ~(uint64_t(1) << bit);
    }
    void setStateFlags(uint32_t flags, bool on) {
        stateFlags_ = on ? stateFlags_ | flags : stateFlags_ & ~flags;
    }
    uint32_t (&frameCounters())[kFrameCounterCount] { return frameCounters_; }

    // Registers the driver's globals once, at the end of the concrete driver's set-up.
    void initGlobalParameters(uint16_t maxHardwareLights, uint16_t dynamicLightCount, uint8_t stencilBits,
                              uint16_t framebufferCount);
    // Makes the target the main screen's and the bottom of the render-target stack.
    void setScreenRenderTarget(const boost::intrusive_ptr<IScreenRenderTarget>& target);
    // The pooled process buffer, the immediate-drawing buffers and streams and the batch's append
    // buffers; once, at the end of the concrete driver's set-up.
    void initCommonResources();
    // Lets go of every object of the driver and of its managers; first thing of every destructor.
    void releaseDriverResources();

    // A graphics-API driver calls this once it has applied the requested state.
    void clearRenderStateDirty() { renderStateDirty_ = false; }
    // The requested records as a graphics-API driver applies and changes them.
    detail::driver::SRenderState& getRequestedRenderState() { return renderState_; }
    void markRenderStateDirty() { renderStateDirty_ = true; }
    detail::renderpass::SRenderState& getRequestedPassState() { return passState_; }
    void setPassStateChanged(bool changed) { passStateChanged_ = changed; }

private:
    // The immediate-drawing stream sets.
    enum EImmediateStreams { EIS_COLORED = 0, EIS_SEPARATE = 1, EIS_TEXTURED = 2, EIS_COUNT = 3 };

    // Points the buffer at the caller's array for the draw; nothing is copied.
    static void borrowArray(IBuffer& buffer, const void* data, uint32_t bytes);
    void drawImmediate(EImmediateStreams set, uint32_t vertexCount, const uint16_t* indices,
                       uint32_t indexCount, uint16_t primitiveType);
    void drawSeparateArrays(const core::vector3df* positions, const SColor* colors, const uint16_t* indices,
                            uint32_t vertexCount, uint32_t indexCount, uint16_t primitiveType);
    boost::intrusive_ptr<IBuffer> createProcessBuffer();
    static uint32_t serveFromSourceMesh(CProcessBufferRing& ring, uint32_t first, uint32_t mask,
                                        CVertexStreams& streams);
    void createImmediateStreams();
    void releaseGlobalParameters();
    // Takes the ids of the globals a source driver registered, by their first names.
    void findSharedGlobalParameters();
    void setRenderStateField(detail::SStateField field, uint32_t value);

    CDeviceStub* device_;
    scene::CMeshBuffer* drawnMeshBuffer_ = nullptr;
    std::string name_;
    std::string vendor_;
    uint64_t capabilities_ = uint64_t(1) << EVDC_TEXTURE_2D;
    uint32_t stateFlags_ = 0;
    int32_t orientation_ = 0;
    core::dimension2d<int32_t> screenSize_;
    core::dimension2d<int32_t> maxTextureSize_{0, 0};
    boost::intrusive_ptr<IShaderManager> shaderManager_;
    IVideoDriver* sharedFrom_ = nullptr;
    std::unique_ptr<CTextureManager> ownTextureManager_;
    CTextureManager* textureManager_;
    CLookupTableManager lookupTables_{this};
    core::matrix4 transforms_[ETS_COUNT];
    boost::intrusive_ptr<CLight> defaultLight_;

    bool inScene_ = false;
    bool processBufferUsageDirty_ = false;
    int32_t currentScreen_ = 0;
    core::dimension2d<int32_t> secondaryScreenSize_;
    SFrameStatistics frameStatistics_[kScreenCount];
    uint32_t frameCounters_[kFrameCounterCount] = {};
    std::vector<boost::intrusive_ptr<IRenderTarget>> renderTargets_;
    boost::intrusive_ptr<IScreenRenderTarget> screenTargets_[kScreenCount];
    std::vector<boost::intrusive_ptr<IBuffer>> processBufferPool_;
    boost::intrusive_ptr<CVertexStreams> immediateStreams_[EIS_COUNT];
    boost::intrusive_ptr<IBuffer> immediateVertices_[2];
    boost::intrusive_ptr<IBuffer> immediateIndices_;

    std::unique_ptr<CMaterialRendererManager> ownMaterialRendererManager_;
    CMaterialRendererManager* materialRendererManager_;
    std::unique_ptr<CGlobalMaterialParameterManager> ownGlobalParameters_;
    CGlobalMaterialParameterManager* globalParameters_;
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

    detail::driver::SRenderState renderState_;
    bool renderStateDirty_ = true;
    detail::renderpass::SRenderState passState_;
    bool passStateChanged_ = true;
    uint32_t options_ = EDO_MIPMAPS;
    bool earlyTextureStorage_ = false;
    bool earlyCompressedStorage_ = false;
    uint32_t allowedOptions_ = ~0u;
    // Last: its materials go before the renderers.
    CDrawBatcher batcher_{*this};

    // Texture priming: a material that draws one point with a texture of each primable type.
    static constexpr uint32_t kPrimableTextureTypes = 5;
    struct SPrimingObjects {
        boost::intrusive_ptr<CMaterialRenderer> Renderer; // whose shared material primes
        boost::intrusive_ptr<CVertexStreams> Point;
        boost::intrusive_ptr<CMaterialVertexAttributeMap> AttributeMap;
        uint16_t Parameters[kPrimableTextureTypes];
    };
    // Null when the driver cannot draw the point.
    std::unique_ptr<SPrimingObjects> makePrimingObjects();
    std::unique_ptr<SPrimingObjects> priming_;

    // The depth-only drawing of drawDepthOccluders: a material of one pass and a position stream.
    struct SDepthOnlyObjects {
        boost::intrusive_ptr<CMaterial> Material;
        boost::intrusive_ptr<IBuffer> Positions;
        boost::intrusive_ptr<CVertexStreams> Streams;
    };
    // Null when the driver cannot draw them.
    std::unique_ptr<SDepthOnlyObjects> makeDepthOnlyObjects();
    std::unique_ptr<SDepthOnlyObjects> depthOnly_;
    std::vector<IDriverResumeListener*> resumeListeners_;
};

} // namespace video
} // namespace lumora
