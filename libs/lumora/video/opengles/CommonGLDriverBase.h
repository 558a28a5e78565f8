#pragma once

#include "lumora/video/ITexture.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/RenderBuffer.h"
#include "lumora/video/ScreenOrientation.h"
#include "lumora/video/opengles/GLExtensions.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace twf {
struct ContextSettings;
} // namespace twf

namespace twf {
class Mutex;
} // namespace twf

namespace lumora {
namespace video {

namespace detail {

// Capability bits the OpenGL ES start-up sets.
enum EGLStartupCapability : uint32_t {
    EGLC_TWO_TEXTURE_UNITS = 1,
    EGLC_3D_TEXTURES = 12,
    EGLC_CUBE_MAP_TEXTURES = 13,
    EGLC_RECTANGLE_TEXTURES = 14,
    EGLC_FRAMEBUFFER_OBJECTS = 19,
    EGLC_ANISOTROPIC_FILTERING = 25,
    EGLC_BLEND_EQUATIONS = 26,
    EGLC_SEPARATE_BLEND_FUNCTIONS = 27,
    EGLC_COVERAGE_SAMPLING = 36,
    EGLC_MULTISAMPLED_FRAMEBUFFERS = 37,
    EGLC_OCCLUSION_QUERIES = 38,
    EGLC_SAMPLE_COUNTING_QUERIES = 39,
    EGLC_ANY_SAMPLES_QUERIES = 40,
    EGLC_CONSERVATIVE_ANY_SAMPLES_QUERIES = 41,
};

} // namespace detail

// What the drivers do with a pixel format: the format a texture of it is made in (itself, a
// conversion target, or EPF_COUNT for none), the format a render buffer of it is made in, and the GL
// enumerants of both. GL values of 0 mean none.
struct SGLPixelFormat {
    uint16_t TextureFormat = EPF_COUNT;
    uint16_t RenderBufferFormat = EPF_COUNT;
    uint32_t InternalFormat = 0;
    uint32_t Format = 0;
    uint32_t Type = 0;
    uint32_t RenderBufferInternalFormat = 0;
};

enum E_RENDER_TARGET_ATTACHMENT : uint8_t {
    ERTA_COLOR = 0,
    ERTA_DEPTH = 1,
    ERTA_STENCIL = 2,
    ERTA_DEPTH_STENCIL = 3, // one packed object in both the depth and the stencil record
};

// Scene modes of the driver.
enum E_SCENE_MODE : uint8_t { ESM_NONE = 0, ESM_2D = 1, ESM_3D = 2 };

// The half of the OpenGL ES drivers that does not depend on the GL version: the GL state caches, the
// pixel-format table, the context's extensions, the render-target attachment rules and the window
// rectangle and 2D transform helpers. CCommonGLDriver completes it per GL version.
class CCommonGLDriverBase : public IVideoDriver {
public:
    static constexpr uint32_t kMaxTextureUnits = 8;
    static constexpr uint32_t kTextureTypeCount = 8;
    static constexpr uint32_t kMaxColorAttachments = 4;

    class CBufferBase;
    class CQueryBase;
    class CRenderTargetBase;
    class CTextureBase;

    static constexpr uint32_t kCoreWideIndexVersion = 300;

    uint32_t getGLVersion() const { return glVersion_; }
    // Whether glDrawElements takes 32-bit indices.
    bool hasWideIndices() const {
        return glVersion_ >= kCoreWideIndexVersion || extensions_.has(EGLX_OES_element_index_uint);
    }
    const CGLExtensionSet& getExtensions() const { return extensions_; }
    const SGLPixelFormat& getPixelFormatInfo(uint32_t format) const {
        return pixelFormats_[format < EPF_COUNT ? format : EPF_COUNT];
    }
    uint32_t getTextureUnitCount() const { return textureUnitCount_; }
    uint8_t getMaxColorAttachments() const { return maxColorAttachments_; }
    int32_t getMaxSamples() const { return maxSamples_; }
    float getMaxAnisotropy() const { return maxAnisotropy_; }
    E_SCENE_MODE getSceneMode() const { return sceneMode_; }
    bool isUpsideDown() const { return upsideDown_; }
    // The window of the screen target within its surface, in logical coordinates.
    SScreenWindow getScreenWindow() const;

    // Keeps the colour, sample, depth and stencil values of the platform's context block, for
    // diagnostics: none of the driver's operations reads them.
    virtual bool initDriver(const twf::ContextSettings* context);
    using SWindowValues = std::array<int32_t, 4>;
    const SWindowValues& getWindowValues() const { return windowValues_; }

    // 0, 2 or 4 samples for the setting, at most the context's maximum.
    uint32_t getSampleCount(E_ANTIALIASING_SETTING setting) const;

    // GL window coordinates of a rectangle of the current target: y counts up from the bottom, and the
    // screen target turns with the display. False for an empty rectangle unless allowEmpty.
    bool getGLRect(const core::recti& rect, int32_t& x, int32_t& y, int32_t& width, int32_t& height,
                   bool allowEmpty, bool forceConvert) const;
    // The projection that maps the current target's pixels (centres at .375) to clip space.
    void set2DTransform();
    // A quad of the destination showing the source region of the current material's first texture
    // (texture coordinates all 0 without one), clipped with its texture coordinates and colours.
    void draw2DRectangle(const core::recti& destination, const core::recti& source, const SColor* colors,
                         const core::recti* clip) override;
    // The OpenGL ES drivers do not copy the framebuffer into textures this way.
    bool captureFramebufferImpl(const boost::intrusive_ptr<ITexture>& texture,
                                const core::vector2di& position, const core::recti& source, uint8_t level,
                                E_TEXTURE_CUBE_MAP_FACE face, bool flag) override {
        return false;
    }
    // The value of the first texture parameter bound in pass 0 of the current material's technique.
    boost::intrusive_ptr<ITexture> getCurrentMaterialTexture() const;
    // Flips a projection upside down while drawing into a texture, then turns it with the display.
    void applyOrientation(core::matrix4& matrix) const;

    // Whether the calling thread has a GL context current: without one, GL work goes to the graphics
    // task queue.
    virtual bool hasCurrentGLContext() const;
    // Run the object's bind on the graphics thread; with EBBF_WAIT the caller waits for it (at most
    // the time-out, in milliseconds, unless the task is still queued then).
    static void scheduleBufferBind(IBuffer* buffer, uint32_t flags, uint32_t waitTimeOut);
    static void scheduleTextureBind(ITexture* texture, uint32_t flags, uint32_t waitTimeOut);

    // The lock of every driver's list of live buffers. A buffer holds it while it leaves its driver,
    // and a driver while it lets its buffers go, so neither disappears under the other.
    static twf::Mutex& getLiveBufferLock();
    // Called under that lock by the buffers of this driver as they are made and destroyed.
    void enlistBuffer(CBufferBase* buffer);
    void unlistBuffer(CBufferBase* buffer);
    // Counts the graphics contexts the driver has drawn into; a GL name made in an earlier one names
    // nothing of the current one.
    uint32_t getContextGeneration() const { return contextGeneration_; }

protected:
    CCommonGLDriverBase(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize,
                        const boost::intrusive_ptr<IShaderManager>& shaderManager);

    // Logs the extension string a name a line and records the known ones; the text after the last
    // space is not a name.
    void initExtensions(const char* extensions);
    // Fills the pixel-format table from the extensions.
    void initPixelFormats();
    // Whether an off-screen target is current (the screen is then not turned).
    bool isOffscreenTargetBound() const {
        const IRenderTarget* current = getCurrentRenderTarget();
        return current && current != getScreenRenderTarget(getCurrentScreen());
    }
    int32_t getCurrentOrientation() const { return isOffscreenTargetBound() ? 0 : getOrientation(); }
    void setCapabilityBit(uint32_t bit, bool on) { setCapability(bit, on); }
    // Buffers still held elsewhere give up their GL objects while the context is there and forget
    // the driver, which is going.
    void releaseLiveBuffers();
    // The context goes: every live buffer lets its GL object go and keeps its client data.
    void releaseLiveBufferObjects();

    // Marks a draw or a commit in progress (nested ones included), so that a texture bound for the
    // first time meanwhile is not primed: a priming draw would replace the state in the middle.
    class CDrawingScope {
    public:
        explicit CDrawingScope(CCommonGLDriverBase& driver)
            : driver_(driver), outer_((driver.getStateFlags() & EDSF_DRAWING) != 0) {
            driver_.setStateFlags(EDSF_DRAWING, true);
        }
        ~CDrawingScope() {
            if (!outer_) driver_.setStateFlags(EDSF_DRAWING, false);
        }
        CDrawingScope(const CDrawingScope&) = delete;
        CDrawingScope& operator=(const CDrawingScope&) = delete;

    private:
        CCommonGLDriverBase& driver_;
        bool outer_;
    };

    // What GL holds.
    detail::renderpass::SRenderState appliedPassState_;
    detail::driver::SRenderState appliedDriverState_;
    uint32_t boundBuffers_[2] = {0, 0}; // GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER
    uint32_t activeTextureUnit_ = 0;
    uint32_t unpackAlignment_ = 4;
    uint32_t enabledAttributeArrays_ = 0;
    core::recti viewport_{0, 0, 0, 0};
    int32_t viewportOrientation_ = 0;
    int32_t scissorOrientation_ = 0;
    const ITexture* boundTextures_[kTextureTypeCount][kMaxTextureUnits] = {};

    // Saved by beginScene2D: view, projection, world, and whether batching was on.
    core::matrix4 saved3DMatrices_[ETS_COUNT];
    bool savedBatching_ = false;
    E_SCENE_MODE sceneMode_ = ESM_NONE;
    bool upsideDown_ = false;

    uint8_t maxColorAttachments_ = 0;
    uint32_t glVersion_ = 0;
    float maxAnisotropy_ = 0.0f;
    int32_t maxSamples_ = 0;
    uint32_t textureUnitCount_ = 0;
    SGLPixelFormat pixelFormats_[EPF_COUNT + 1];
    CGLExtensionSet extensions_;
    bool oldMBX_ = false;
    // Set while the driver is being destroyed.
    bool releasing_ = false;
    uint32_t contextGeneration_ = 0;

private:
    std::vector<CBufferBase*> liveBuffers_;
    SWindowValues windowValues_ = {};
};

// A texture of an OpenGL ES driver: the GL name once the texture was first bound, and whether the
// next setTexture must bind it even when the unit holds it.
class CCommonGLDriverBase::CTextureBase : public ITexture {
public:
    uint32_t getGLName() const { return glName_; }
    bool needsRebind() const { return needsRebind_; }
    void setNeedsRebind(bool rebind) { needsRebind_ = rebind; }
    // Sends the changed sampling values to the texture bound on the active unit.
    virtual void updateParameters() const {}

protected:
    CTextureBase(const char* name, IVideoDriver* driver, const STextureDesc& desc)
        : ITexture(name, driver, desc) {}

    uint32_t glName_ = 0;
    bool needsRebind_ = false;
};

// A query of an OpenGL ES driver: its GL query name, 0 while GL holds no object for it.
class CCommonGLDriverBase::CQueryBase : public IQuery {
public:
    uint32_t getGLName() const { return glName_; }

protected:
    CQueryBase(CCommonGLDriverBase* driver, E_QUERY_TYPE type) : IQuery(type), driver_(driver) {}

    CCommonGLDriverBase* driver_;
    uint32_t glName_ = 0;
};

// The attachments of a render target and the rules that keep them consistent: up to four colour
// attachments of one format and one size, a depth and a stencil attachment that are one packed object
// or two objects of which neither is packed. Multisampled colour goes to a render buffer of this
// target and is resolved into a single-sample target that holds the caller's object.
class CCommonGLDriverBase::CRenderTargetBase : public IRenderTarget {
public:
    enum E_ATTACHMENT_KIND : uint16_t { EAK_TEXTURE = 0, EAK_RENDER_BUFFER = 1, EAK_EMPTY = 255 };

    struct SAttachment {
        uint16_t Kind = EAK_EMPTY;
        uint8_t CubeFace = 0;
        uint8_t MipLevel = 0;
        ITexture* Texture = nullptr;     // counted, with EAK_TEXTURE
        IRenderBuffer* Buffer = nullptr; // counted, with EAK_RENDER_BUFFER

        void release();
        const IReferenceCounted* getObject() const {
            return Texture ? static_cast<const IReferenceCounted*>(Texture) : Buffer;
        }
    };

    static constexpr uint32_t kDepthRecord = kMaxColorAttachments;
    static constexpr uint32_t kStencilRecord = kMaxColorAttachments + 1;
    static constexpr int32_t kAppend = -1;

    ~CRenderTargetBase() override;

    CCommonGLDriverBase* getDriver() const { return driver_; }
    E_ANTIALIASING_SETTING getAntialiasing() const { return antialiasing_; }

    E_PIXEL_FORMAT getColorFormat() const { return static_cast<E_PIXEL_FORMAT>(colorFormat_); }
    E_PIXEL_FORMAT getDepthFormat() const { return static_cast<E_PIXEL_FORMAT>(depthFormat_); }
    bool attach(E_RENDER_TARGET_ATTACHMENT type, IRenderBuffer* buffer, int32_t index = kAppend);
    bool attach(E_RENDER_TARGET_ATTACHMENT type, ITexture* texture, uint8_t cubeFace, uint8_t mipLevel,
                int32_t index = kAppend);
    // The colour count for ERTA_COLOR; for the others whether the record (both, for the packed type)
    // holds an object.
    uint32_t hasAttachment(E_RENDER_TARGET_ATTACHMENT type) const;
    bool detach(E_RENDER_TARGET_ATTACHMENT type, uint32_t index);

    const SAttachment& getAttachment(uint32_t record) const { return attachments_[record]; }
    CRenderTargetBase* getResolveTarget() const { return resolveTarget_.get(); }
    bool isDirty() const { return dirty_; }

protected:
    CRenderTargetBase(CCommonGLDriverBase* driver, E_ANTIALIASING_SETTING antialiasing);

    void setDirty(bool dirty) { dirty_ = dirty; }
    uint8_t getColorCount() const { return colorCount_; }

    uint32_t glName_ = 0;

private:
    // The record an object of the format and size goes to, or null (logged where the rule says).
    SAttachment* getAttachmentSlot(E_RENDER_TARGET_ATTACHMENT type, E_PIXEL_FORMAT format,
                                   const core::dimension2d<int32_t>& size, const IReferenceCounted* object,
                                   int32_t index);
    // One of texture and buffer is null.
    bool fill(E_RENDER_TARGET_ATTACHMENT type, ITexture* texture, IRenderBuffer* buffer, uint8_t face,
              uint8_t level, int32_t index);
    // Colour with samples: the object goes to the resolve target, a render buffer like it to this one.
    bool attachMultisampled(ITexture* texture, IRenderBuffer* buffer, uint8_t face, uint8_t level,
                            int32_t index);
    static E_PIXEL_FORMAT formatOf(const SAttachment& record);

    CCommonGLDriverBase* driver_;
    E_ANTIALIASING_SETTING antialiasing_;
    SAttachment attachments_[kMaxColorAttachments + 2];
    boost::intrusive_ptr<CRenderTargetBase> resolveTarget_;
    uint8_t colorFormat_ = EPF_COUNT;
    uint8_t depthFormat_ = EPF_COUNT;
    uint8_t colorCount_ = 0;
    bool dirty_ = true;
    bool inMultisamplePath_ = false;
};

} // namespace video
} // namespace lumora
