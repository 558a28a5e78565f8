#pragma once

#include "lumora/video/Image.h"
#include "lumora/video/opengles/CommonGLDriverBase.h"

#include <GLES2/gl2.h>
#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace video {

// The one implementation of the driver operations for OpenGL ES, written once for both GL versions.
// `Final` is the concrete driver, reached by static down-cast for the per-pass work that differs
// between versions (setupPass, setupVertexAttributes, setMaterialImpl, restoreRenderStates and the
// start-up hooks); `FunctionPointerSet` holds the GL entry points the driver calls. Every GL state
// call goes through the caches of CCommonGLDriverBase and is sent only when the value changes.
template <class Final, class FunctionPointerSet> class CCommonGLDriver : public CCommonGLDriverBase {
public:
    class CBuffer;
    class CQuery;
    class CTexture;

    // The driver's objects go while the GL part of the driver still exists; their GL names are
    // deleted at once, those of buffers held elsewhere too.
    ~CCommonGLDriver() override {
        releasing_ = true;
        releaseDriverResources();
        releaseLiveBuffers();
    }

    const FunctionPointerSet& gl() const { return gl_; }

    // The frame's GL part: the end flushes, presenting hands the screen to the application framework.
    bool endScene() override;
    bool swapBuffers(uint32_t clearMask) override;
    // Pixel-exact 2D drawing with batching on, until endScene2D restores the 3D matrices.
    bool beginScene2D() override;
    bool endScene2D() override;
    void clearBuffers(uint32_t mask) override;
    void setViewportImpl(const core::recti& rect) override;
    // The current target as an R8G8B8 image, top row first; null on a GL error.
    boost::intrusive_ptr<CImage> createScreenShot() override;
    // False when the unit is beyond the driver's units. A null texture only forgets the cached one.
    bool setTexture(uint32_t unit, const ITexture* texture, uint32_t type);
    // True (logged) when GL reports an error.
    bool testGLError();
    // Sends every cached state again, after foreign code used GL.
    void restoreRenderState();

    void releaseContextResources() override;
    void restoreContextResources() override;

    // Reads the context's version, extensions and limits into the capability bits and the tables.
    bool genericDriverInit(const core::dimension2d<int32_t>& screenSize);

    boost::intrusive_ptr<IBuffer> createBuffer(E_BUFFER_TYPE type, uint32_t usage, uint32_t size, void* data,
                                               bool takeOver) override;
    // Applies pending states, binds the indices and draws every pass of the current material.
    bool drawImpl(const CVertexStreams* streams, const CPrimitiveStream& primitives, IDriverData* bindings);
    // The stream again with the program, parameters and vertex set-up the last drawImpl left.
    bool redrawImpl(const CPrimitiveStream& primitives, IDriverData* bindings) override;

    // Sends what differs between the requested and the applied record, then records it as applied.
    void applyDriverState();
    void applyPassState();

    // GL_ELEMENT_ARRAY_BUFFER or GL_ARRAY_BUFFER through the bound-buffer cache.
    void bindBuffer(E_BUFFER_TYPE type, uint32_t name, bool force);
    void selectTextureUnit(uint32_t unit);

    boost::intrusive_ptr<IRenderBuffer> createRenderBuffer(const core::dimension2d<int32_t>& size,
                                                           E_PIXEL_FORMAT format) override;

    // Start-up and draw hooks with the OpenGL ES 2.0 behaviour; a final driver declares its own to
    // replace one.
    static constexpr uint32_t kTextureUnitLimitQuery = GL_MAX_TEXTURE_IMAGE_UNITS;
    uint32_t queryLightLimit() const;
    void readFirstCapabilityWord();
    void queryMaxVertexAttributes() {}
    void initPipelineState() {}
    // The programs of a driver that has them, across a change of context.
    void releaseProgramObjects() {}
    void restoreProgramObjects() {}
    void beginDraw(const CPrimitiveStream&) {}
    void endPass() {}
    void sendBlendEquation(uint32_t equation);
    uint32_t getGLStencilOperation(uint32_t operation) const;
    void sendPointSize(float) {}
    void applyTextureLODBias(uint32_t, const ITexture&) {}
    // Copies the window's lower-left corner into level 0 of the 2D texture bound on the active unit.
    void copyWindowToTexture(int32_t width, int32_t height) {
        gl_.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    }
    // Whether queries get GL query objects (through the occlusion-query extension's entry points).
    static constexpr bool kQueryObjects = true;
    boost::intrusive_ptr<IRenderTarget> createRenderTarget(const boost::intrusive_ptr<ITexture>& texture,
                                                           uint32_t level,
                                                           E_ANTIALIASING_SETTING setting) override;
    boost::intrusive_ptr<IRenderTarget> createMultipleRenderTarget(E_ANTIALIASING_SETTING setting) override;
    // The window's framebuffer: the platform's name, or for 0 the application's screen 0 framebuffer.
    boost::intrusive_ptr<IScreenRenderTarget> createFramebuffer(const core::dimension2d<int32_t>& size,
                                                                int32_t framebuffer) override;
    // The name of the application's screen 0 framebuffer.
    uint32_t applicationFramebuffer() const;

    // The description the driver makes of the requested one (logged adjustments); false when refused.
    bool updateTextureDescription(STextureDesc& out, const char* name, const STextureDesc& in) const;
    // Deletes a GL name with the entry point (glDeleteBuffers, glDeleteTextures, …): now, or on the
    // graphics thread when `now` is false.
    // The entry may be declared by a base of the set.
    template <class Entry, class Owner> void deleteGLName(Entry Owner::*entry, uint32_t name, bool now);

protected:
    CCommonGLDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize,
                    const boost::intrusive_ptr<IShaderManager>& shaderManager,
                    const FunctionPointerSet& functions)
        : CCommonGLDriverBase(device, screenSize, shaderManager), gl_(functions) {}

    Final& final() { return static_cast<Final&>(*this); }
    void drawImpl(const boost::intrusive_ptr<CVertexStreams>& streams, const CPrimitiveStream& primitives,
                  IDriverData* data, IDriverData** outData) override {
        drawImpl(streams.get(), primitives, data);
    }

    boost::intrusive_ptr<ITexture> createTextureImpl(const char* name, const STextureDesc& desc) override;
    bool recreateTextureImpl(const boost::intrusive_ptr<ITexture>& texture,
                             const STextureDesc& desc) override;
    boost::intrusive_ptr<IQuery> createQueryImpl(E_QUERY_TYPE type) override;
    void beginQueryImpl(IQuery& query) override;
    void endQueryImpl(IQuery& query) override;

    FunctionPointerSet gl_;

private:
    class CFramebuffer;
    class CRenderBuffer;
    class CRenderTarget;

    // Adds the draw to the frame counters of the scene mode.
    void countDraw(const CPrimitiveStream& primitives);
    // Uploads pending index data and binds the element buffer; the client index address, or null for
    // indices in the bound element buffer (or none).
    const void* bindIndexBuffer(const CPrimitiveStream& primitives);
    void readCapabilities();
    void logDriverInformation();
    void sendFrontFace();
    void sendScissorRect(const core::recti& rect);
    uint32_t getGLInteger(uint32_t name) const;
};

} // namespace video
} // namespace lumora

#include "lumora/video/opengles/CommonGLDriverDraw.h"
#include "lumora/video/opengles/CommonGLDriverFrame.h"
#include "lumora/video/opengles/CommonGLDriverInit.h"
#include "lumora/video/opengles/CommonGLDriverState.h"
#include "lumora/video/opengles/CommonGLDriverTexture.h"
// After the others: it uses their objects and constants.
#include "lumora/video/opengles/CommonGLDriverContext.h"
