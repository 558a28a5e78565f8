/*
 * Sends the batched draws out before the scene mode, the viewport or the buffer contents change,
 * and compares with cached GL state to skip calls that would change nothing. A frame closes with
 * endScene, which empties the batch, and then swapBuffers, which presents and may clear for the
 * next frame. beginScene2D and endScene2D bracket 2D drawing and share the saved matrices and
 * batching option. Texture binding keeps one cache slot per type and unit, and selects the unit
 * before it touches the texture there.
 */
#pragma once
// The frame, clearing, the viewport, presentation, screenshots, texture units and GL errors of the
// common OpenGL ES driver. Included by CommonGLDriver.h.

#include "lumora/core/Printer.h"
#include "lumora/core/ProcessBufferHeap.h"
#include "lumora/video/opengles/CommonGLDriverObjects.h"
#include "twf/app/App.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace lumora {
namespace video {

namespace detail {

// GL_COVERAGE_BUFFER_BIT_NV: the coverage samples clear with the colour.
constexpr uint32_t kCoverageBufferBit = 0x8000;
constexpr float kColorScale = 1.0f / 255.0f;
constexpr uint32_t kRGBABytes = 4;
constexpr uint32_t kRGBBytes = 3;

struct SGLErrorName {
    uint32_t Code;
    const char* Name;
};

// Searched in order by testGLError; a code not listed here is logged as a hex number instead.
constexpr SGLErrorName kGLErrorNames[] = {
    {0x500, "GL_INVALID_ENUM"},
    {0x501, "GL_INVALID_VALUE"},
    {0x502, "GL_INVALID_OPERATION"},
    {0x503, "GL_STACK_OVERFLOW"},
    {0x504, "GL_STACK_UNDERFLOW"},
    {0x505, "GL_OUT_OF_MEMORY"},
    {0x506, "GL_INVALID_FRAMEBUFFER_OPERATION"},
};

} // namespace detail

// The batch goes first, so that its draws are among the commands glFlush pushes out.
template <class Final, class Set> bool CCommonGLDriver<Final, Set>::endScene() {
    flushBatch();
    gl_.Flush();
    return IVideoDriver::endScene();
}

// The batch is not flushed before presenting, so endScene has to come first: draws still batched
// here would miss the presented image. Without an application object nothing is presented, yet the
// clear still runs and the result is true.
template <class Final, class Set> bool CCommonGLDriver<Final, Set>::swapBuffers(uint32_t clearMask) {
    if (twf::App* app = twf::App::getInstance()) app->present(getCurrentScreen());
    if (clearMask != 0) clearBuffers(clearMask);
    return true;
}

// Not nestable: there is one set of saved values, so a second call before endScene2D would save
// the 2D matrices over the 3D ones.
template <class Final, class Set> bool CCommonGLDriver<Final, Set>::beginScene2D() {
    // Draws batched so far belong to the 3D matrices and must leave before these are replaced.
    flushBatch();
    savedBatching_ = isOptionOn(EDO_BATCHING);
    if (!savedBatching_) setOption(EDO_BATCHING, true);
    for (uint32_t kind = 0; kind < ETS_COUNT; ++kind)
        saved3DMatrices_[kind] = getTransform(static_cast<E_TRANSFORMATION_STATE>(kind));
    setTransform(ETS_VIEW, core::matrix4());
    setTransform(ETS_WORLD, core::matrix4());
    sceneMode_ = ESM_2D;
    set2DTransform();
    return true;
}

template <class Final, class Set> bool CCommonGLDriver<Final, Set>::endScene2D() {
    // The 2D draws go out while the 2D matrices and mode are still in force; only then is batching
    // put back and the 3D state restored.
    flushBatch();
    if (!savedBatching_) setOption(EDO_BATCHING, false);
    sceneMode_ = ESM_3D;
    setTransform(ETS_WORLD, saved3DMatrices_[ETS_WORLD]);
    setTransform(ETS_VIEW, saved3DMatrices_[ETS_VIEW]);
    setTransform(ETS_PROJECTION, saved3DMatrices_[ETS_PROJECTION]);
    return true;
}

template <class Final, class Set> void CCommonGLDriver<Final, Set>::clearBuffers(uint32_t flags) {
    flushBatch();
    // glClear obeys the write masks and the scissor, so pending state is applied first; the
    // applied values read below are then what GL really holds.
    if (isRenderStateDirty()) applyDriverState();
    GLbitfield mask = 0;
    const bool depthWritesOff = !appliedPassState_.is(detail::renderpass::DepthWriteEnable);
    const uint32_t stencilMask = appliedDriverState_.get(detail::driver::StencilMask);
    if (flags & ECB_COLOR) {
        mask |= GL_COLOR_BUFFER_BIT;
        // The coverage bit is valid only where the extension exists: glClear rejects a mask with
        // an unknown bit and clears nothing.
        if (queryCapability(detail::EGLC_COVERAGE_SAMPLING) && !isOffscreenTargetBound())
            mask |= detail::kCoverageBufferBit;
    }
    if (flags & ECB_DEPTH) {
        mask |= GL_DEPTH_BUFFER_BIT;
        // With depth writes off, glClear would leave the depth buffer as it is.
        if (depthWritesOff) gl_.DepthMask(GL_TRUE);
    }
    if (flags & ECB_STENCIL) {
        mask |= GL_STENCIL_BUFFER_BIT;
        // A partial mask would keep some stencil bits: with 0x0F applied, the upper four would
        // survive. The mask is widened to 0xFF for the clear and 0x0F is sent back afterwards.
        if (stencilMask != 0xFF) gl_.StencilMask(0xFF);
    }
    const bool scissorWasOn = appliedDriverState_.is(detail::driver::ScissorEnable);
    bool scissorOn = scissorWasOn;
    const SScreenWindow window = getScreenWindow();
    if (flags != 0 && !isOffscreenTargetBound() && (window.ExtraWidth != 0 || window.ExtraHeight != 0)) {
        if (!scissorOn) gl_.Enable(GL_SCISSOR_TEST);
        scissorOn = true;
        detail::driver::SRenderState& requested = getRequestedRenderState();
        if (!(requested.Scissor == viewport_)) {
            requested.Scissor = viewport_;
            markRenderStateDirty();
        }
    }
    if (mask != 0) gl_.Clear(mask);
    // These direct calls bypass the applied-state caches, so GL is put back to what the caches
    // still say.
    if (scissorOn != scissorWasOn) gl_.Disable(GL_SCISSOR_TEST);
    if ((flags & ECB_DEPTH) && depthWritesOff) gl_.DepthMask(GL_FALSE);
    if ((flags & ECB_STENCIL) && stencilMask != 0xFF) gl_.StencilMask(stencilMask);
}

template <class Final, class Set> void CCommonGLDriver<Final, Set>::setViewportImpl(const core::recti& rect) {
    flushBatch();
    const int32_t orientation = getCurrentOrientation();
    // The orientation counts too, since the same rectangle can map to another GL rectangle once
    // the screen turns. A restored context empties viewport_, which lets the next non-empty
    // rectangle through.
    if (rect == viewport_ && orientation == viewportOrientation_) return;
    int32_t x = 0, y = 0, width = 0, height = 0;
    if (getGLRect(rect, x, y, width, height, false, false)) {
        gl_.Viewport(x, y, width, height);
        // In 2D mode a new size needs a new 2D transform; a viewport that only moves keeps the
        // present one.
        if (sceneMode_ == ESM_2D &&
            (rect.getWidth() != viewport_.getWidth() || rect.getHeight() != viewport_.getHeight()))
            set2DTransform();
    }
    viewport_ = rect;
    viewportOrientation_ = orientation;
}

template <class Final, class Set>
boost::intrusive_ptr<CImage> CCommonGLDriver<Final, Set>::createScreenShot() {
    flushBatch();
    const core::dimension2d<int32_t>& size = getCurrentRenderTargetSize();
    // A negative size becomes 0; cast directly, -1 would turn into 4294967295.
    const uint32_t width = static_cast<uint32_t>(std::max(size.Width, 0));
    const uint32_t height = static_cast<uint32_t>(std::max(size.Height, 0));
    boost::intrusive_ptr<CImage> image(new CImage(EPF_R8G8B8, core::dimension2d<uint32_t>(width, height)));
    if (!image->getData()) return nullptr;
    // Some contexts only read RGBA: read that and keep the first three bytes, bottom row last.
    const size_t rowBytes = size_t(width) * detail::kRGBABytes;
    core::CScopedProcessBuffer scratch(rowBytes * height);
    auto* rgba = static_cast<uint8_t*>(scratch.get());
    if (!rgba) return nullptr;
    gl_.ReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                   rgba);
    for (uint32_t row = 0; row < height; ++row) {
        // GL returns the bottom row first. For a 2x3 image rowBytes is 8, so row 0 is taken from
        // byte 16, the last row read. The target steps by the image's pitch, which may exceed
        // width * 3.
        const uint8_t* from = rgba + rowBytes * (height - 1 - row);
        uint8_t* to = image->getData() + size_t(image->getPitch()) * row;
        for (uint32_t pixel = 0; pixel < width; ++pixel)
            std::memcpy(to + pixel * detail::kRGBBytes, from + pixel * detail::kRGBABytes, detail::kRGBBytes);
    }
    // GL holds an error until it is read, so one left by an earlier call also makes the result
    // null.
    if (testGLError()) return nullptr;
    return image;
}

template <class Final, class Set> bool CCommonGLDriver<Final, Set>::testGLError() {
    const uint32_t code = gl_.GetError();
    if (code == GL_NO_ERROR) return false;
    for (const detail::SGLErrorName& known : detail::kGLErrorNames) {
        if (known.Code != code) continue;
        os::Printer::log(known.Name, ELL_ERROR);
        return true;
    }
    os::Printer::logf(ELL_ERROR, "GL Unknown error 0x%x", code);
    return true;
}

template <class Final, class Set> void CCommonGLDriver<Final, Set>::selectTextureUnit(uint32_t unit) {
    // Relies on activeTextureUnit_ matching GL, so unit changes have to go through here.
    if (activeTextureUnit_ == unit) return;
    gl_.ActiveTexture(GL_TEXTURE0 + unit);
    activeTextureUnit_ = unit;
}

namespace detail {

// Texel data goes through the texture's bind; changed sampling values alone straight to GL.
inline void applyTextureChanges(ITexture* texture, CCommonGLDriverBase::CTextureBase* glTexture) {
    // The texture's unit must already be selected, as GL applies sampling values to the texture
    // bound to the active unit.
    const uint16_t dirty = texture->getDirtyBits();
    if (dirty == 0) return;
    if (glTexture && !(dirty & ETD_TEXEL_DATA))
        glTexture->updateParameters();
    else
        texture->bind(0, 0);
}

} // namespace detail

template <class Final, class Set>
bool CCommonGLDriver<Final, Set>::setTexture(uint32_t unit, const ITexture* texture, uint32_t type) {
    // Both values index boundTextures_ below, so out-of-range ones are refused before anything
    // changes.
    if (unit >= textureUnitCount_ || type >= kTextureTypeCount) return false;
    // A texture whose full data is not in yet starts loading it and gives way to its reduced copy.
    CTextureManager::TexturePtr handle(const_cast<ITexture*>(texture));
    // May replace the handle, so the cache is compared with the texture really bound, not the one
    // asked for.
    if (texture) getTextureManager().prepareForBinding(handle);
    texture = handle.get();
    const ITexture*& cached = boundTextures_[type][unit];
    auto* writable = const_cast<ITexture*>(texture);
    auto* glTexture = dynamic_cast<CTextureBase*>(writable);
    if (cached == texture) {
        if (!texture) return true;
        // The same pointer is not enough: a texture marked for rebinding goes on to the full bind
        // below.
        if (!glTexture || !glTexture->needsRebind()) {
            if (texture->getDirtyBits() != 0) {
                selectTextureUnit(unit);
                detail::applyTextureChanges(writable, glTexture);
            }
            return true;
        }
    } else {
        cached = texture;
        // A null texture only empties the cache slot; no GL call is made.
        if (!texture) return true;
    }
    selectTextureUnit(unit);
    // Without a GL name there is nothing to bind directly, so the texture's own bind does the
    // work.
    if (!glTexture || glTexture->getGLName() == 0) {
        writable->bind(0, 0);
    } else {
        gl_.BindTexture(detail::kTextureTargets[type], glTexture->getGLName());
        detail::applyTextureChanges(writable, glTexture);
        glTexture->setNeedsRebind(false);
    }
    final().applyTextureLODBias(unit, *texture);
    return true;
}

template <class Final, class Set>
boost::intrusive_ptr<IBuffer> CCommonGLDriver<Final, Set>::createBuffer(E_BUFFER_TYPE type, uint32_t usage,
                                                                        uint32_t size, void* data,
                                                                        bool takeOver) {
    // The usage is cast unchecked, so the caller must pass a valid E_BUFFER_USAGE value.
    return boost::intrusive_ptr<IBuffer>(
        new CBuffer(this, type, static_cast<E_BUFFER_USAGE>(usage), size, data, takeOver));
}

} // namespace video
} // namespace lumora
