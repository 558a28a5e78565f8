#pragma once
// The common OpenGL ES driver across a change of graphics context: what each GL object keeps to be
// rebuilt, and the driver's caches sent to the new context. Included by CommonGLDriver.h.

#include <GLES2/gl2.h>

namespace lumora {
namespace video {

// With the old context current. Textures and buffers are made again from what they keep at their next
// bind; render targets and render buffers see the new generation at theirs.
template <class Final, class Set> void CCommonGLDriver<Final, Set>::releaseContextResources() {
    flushBatch();
    getTextureManager().releaseContextTextures();
    releaseLiveBufferObjects();
    final().releaseProgramObjects();
}

// With the new context current, whose state is GL's initial one: the caches are made to say so, or
// their values are sent again.
template <class Final, class Set> void CCommonGLDriver<Final, Set>::restoreContextResources() {
    ++contextGeneration_;
    boundBuffers_[detail::kArrayBufferSlot] = 0;
    boundBuffers_[detail::kElementBufferSlot] = 0;
    gl_.ActiveTexture(GL_TEXTURE0 + activeTextureUnit_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, static_cast<GLint>(unpackAlignment_));
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    viewport_ = core::recti(0, 0, 0, 0);
    final().restoreProgramObjects();
    if (auto* window = dynamic_cast<CFramebuffer*>(getScreenRenderTarget(0))) {
        window->takeApplicationFramebuffer();
        window->bind();
    }
    final().initPipelineState();
    final().restoreRenderStates();
}

} // namespace video
} // namespace lumora
