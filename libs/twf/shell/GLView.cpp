#include "twf/shell/GLView.h"

#include "twf/text/Console.h"

#include <GLES3/gl3.h>
#include <cstring>

namespace twf {
namespace {

constexpr GLenum kDepth24 = 0x81A6;         // GL_DEPTH_COMPONENT24(_OES)
constexpr GLenum kDepth24Stencil8 = 0x88F0; // GL_DEPTH24_STENCIL8(_OES)

bool hasExtension(const char* extensions, const char* name) {
    return extensions && std::strstr(extensions, name) != nullptr;
}

} // namespace

GenericGLView::~GenericGLView() {
    destroyFrameBuffer();
}

void GenericGLView::setCreationSettings(CreationSettings* settings) {
    creationSettings_ = settings;
    activateMSAA_ = settings->msaa != 0;
    desiredMSAA_ = settings->msaa == 0 ? 0 : (settings->msaa == 1 ? 2 : 4);
    requestedDepthBits_ = settings->depthBits;
    requestedStencilBits_ = settings->stencil ? 8 : 0;
}

bool GenericGLView::initWithFrame(int32_t, int32_t) {
    backingWidth_ = backingHeight_ = 0;
    viewRenderbuffer_ = viewFramebuffer_ = depthRenderbuffer_ = stencilRenderbuffer_ = 0;
    stencil8Supported_ = packedDepth24Stencil8Supported_ = depth24Supported_ = false;
    if (!context_ || !platform::display().makeCurrent(context_)) return false;
    initGL();
    return createFrameBuffer();
}

void GenericGLView::initGL() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    stencil8Supported_ = hasExtension(extensions, "GL_OES_stencil8") || context_->api == platform::GlApi::ES2;
    packedDepth24Stencil8Supported_ = hasExtension(extensions, "GL_OES_packed_depth_stencil");
    depth24Supported_ = hasExtension(extensions, "GL_OES_depth24");
}

void GenericGLView::createDepthAndStencil() {
    glGenRenderbuffers(1, &depthRenderbuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer_);
    if (packedDepth24Stencil8Supported_ && requestedDepthBits_ == 24 && requestedStencilBits_ == 8) {
        glRenderbufferStorage(GL_RENDERBUFFER, kDepth24Stencil8, backingWidth_, backingHeight_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer_);
        return;
    }
    const GLenum depthFormat =
        depth24Supported_ && requestedDepthBits_ == 24 ? kDepth24 : GL_DEPTH_COMPONENT16;
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, backingWidth_, backingHeight_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer_);
    if (stencil8Supported_ && requestedStencilBits_ >= 8) {
        glGenRenderbuffers(1, &stencilRenderbuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, stencilRenderbuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, backingWidth_, backingHeight_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  stencilRenderbuffer_);
    }
}

bool GenericGLView::createFrameBuffer() {
    glGenFramebuffers(1, &viewFramebuffer_);
    glGenRenderbuffers(1, &viewRenderbuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, viewRenderbuffer_);
    int width = 0, height = 0;
    const bool stored = platform::display().allocateDrawableStorage(width, height);
    backingWidth_ = width;
    backingHeight_ = height;
    if (stored) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, viewRenderbuffer_);
        createDepthAndStencil();
    }
    if (stored && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    print("failed to make complete framebuffer object.");
    destroyFrameBuffer();
    return false;
}

void GenericGLView::destroyFrameBuffer() {
    const bool current =
        context_ && platform::openedDisplay() && platform::display().currentContext() == context_;
    if (current) {
        for (uint32_t* buffer : {&viewRenderbuffer_, &depthRenderbuffer_, &stencilRenderbuffer_})
            if (*buffer) glDeleteRenderbuffers(1, buffer);
        if (viewFramebuffer_) glDeleteFramebuffers(1, &viewFramebuffer_);
    }
    viewRenderbuffer_ = depthRenderbuffer_ = stencilRenderbuffer_ = viewFramebuffer_ = 0;
}

void GenericGLView::bind() {
    platform::display().makeCurrent(context_);
    glBindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer_);
}

void GenericGLView::flush() {
    glBindRenderbuffer(GL_RENDERBUFFER, viewRenderbuffer_);
    platform::display().presentDrawable();
    glBindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer_);
}

} // namespace twf
