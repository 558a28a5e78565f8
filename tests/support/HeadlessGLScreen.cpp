/*
 * Makes a display, a context and then a framebuffer with two renderbuffers, which stays bound for
 * the caller's drawing. A step that fails leaves ready_ false.
 */
#include "support/HeadlessGLScreen.h"

#include <GLES3/gl3.h>

namespace testsupport {

HeadlessGLScreen::HeadlessGLScreen(int32_t width, int32_t height)
    : display_(platform::createHeadlessDisplay(width, height)) {
    if (!display_) return;
    context_ = display_->createContext(platform::GlApi::ES2, nullptr);
    if (!context_ || !display_->makeCurrent(context_)) return;
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(2, renderbuffers_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers_[0]);
    // One packed buffer serves both depth and stencil, hence the combined attachment point.
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffers_[1]);
    ready_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

HeadlessGLScreen::~HeadlessGLScreen() {
    // Without a context no GL object was made, and there may be no display either.
    if (!context_) return;
    // The GL names belong to the context, so they are deleted while it still exists.
    glDeleteRenderbuffers(2, renderbuffers_);
    glDeleteFramebuffers(1, &framebuffer_);
    display_->destroyContext(context_);
}

} // namespace testsupport
