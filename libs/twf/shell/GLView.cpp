#include "twf/shell/GLView.h"

#include "twf/text/Console.h"

#include <GLES3/gl3.h>
#include <cstring>

namespace twf {
namespace {

bool hasExtension(const char* extensions, const char* name) {
    return extensions && std::strstr(extensions, name) != nullptr;
}

void storage(int32_t samples, GLenum format, int32_t width, int32_t height) {
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
}

} // namespace

GenericGLView::~GenericGLView() {
    destroyFrameBuffer();
}

void GenericGLView::setCreationSettings(CreationSettings* settings) {
    creationSettings_ = settings;
    request_.activateMSAA = settings->msaa != 0;
    request_.desiredMSAA = settings->msaa == 0 ? 0 : (settings->msaa == 1 ? 2 : 4);
    request_.depthBits = settings->depthBits;
    request_.stencilBits = settings->stencil ? 8 : 0;
}

bool GenericGLView::initWithFrame(int32_t, int32_t) {
    backingWidth_ = backingHeight_ = 0;
    viewRenderbuffer_ = viewFramebuffer_ = depthRenderbuffer_ = stencilRenderbuffer_ = 0;
    resolveFramebuffer_ = resolveColorbuffer_ = 0;
    support_ = FramebufferSupport{};
    if (!context_ || !platform::display().makeCurrent(context_)) return false;
    initGL();
    return createFrameBuffer();
}

void GenericGLView::initGL() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    support_.stencil8 = hasExtension(extensions, "GL_OES_stencil8") || context_->api == platform::GlApi::ES2;
    support_.packedDepth24Stencil8 = hasExtension(extensions, "GL_OES_packed_depth_stencil");
    support_.depth24 = hasExtension(extensions, "GL_OES_depth24");
}

bool GenericGLView::storeDrawableColor(uint32_t renderbuffer) {
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    int width = 0, height = 0;
    const bool stored = platform::display().allocateDrawableStorage(window_, width, height);
    backingWidth_ = width;
    backingHeight_ = height;
    if (stored)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    return stored;
}

void GenericGLView::createDepthAndStencil(const FramebufferPlan& plan) {
    glGenRenderbuffers(1, &depthRenderbuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer_);
    storage(plan.samples, plan.depthFormat, backingWidth_, backingHeight_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer_);
    if (plan.packedDepthStencil)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer_);
    if (plan.separateStencil) {
        glGenRenderbuffers(1, &stencilRenderbuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, stencilRenderbuffer_);
        storage(plan.samples, GL_STENCIL_INDEX8, backingWidth_, backingHeight_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  stencilRenderbuffer_);
    }
}

bool GenericGLView::createMultisampled(const FramebufferPlan& plan) {
    glGenFramebuffers(1, &resolveFramebuffer_);
    glGenRenderbuffers(1, &resolveColorbuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    if (!storeDrawableColor(resolveColorbuffer_)) return false;

    glGenFramebuffers(1, &viewFramebuffer_);
    glGenRenderbuffers(1, &viewRenderbuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, viewRenderbuffer_);
    storage(plan.samples, plan.colorFormat, backingWidth_, backingHeight_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, viewRenderbuffer_);
    createDepthAndStencil(plan);

    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status == GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer_);
            return true;
        }
    }
    print("Failed to make complete framebuffer object %x", status);
    return false;
}

bool GenericGLView::createSingleSampled(const FramebufferPlan& plan) {
    glGenFramebuffers(1, &viewFramebuffer_);
    glGenRenderbuffers(1, &viewRenderbuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer_);
    if (storeDrawableColor(viewRenderbuffer_)) {
        createDepthAndStencil(plan);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    }
    print("failed to make complete framebuffer object.");
    return false;
}

bool GenericGLView::createFrameBuffer() {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    support_.maxSamples = maxSamples;
    const FramebufferPlan plan = planFramebuffer(request_, support_);
    const bool complete = plan.samples > 0 ? createMultisampled(plan) : createSingleSampled(plan);
    if (!complete) destroyFrameBuffer();
    return complete;
}

void GenericGLView::destroyFrameBuffer() {
    platform::Display* display = platform::openedDisplay();
    if (context_ && display && display->currentContext() == context_) {
        for (uint32_t* buffer :
             {&viewRenderbuffer_, &depthRenderbuffer_, &stencilRenderbuffer_, &resolveColorbuffer_})
            if (*buffer) glDeleteRenderbuffers(1, buffer);
        for (uint32_t* framebuffer : {&viewFramebuffer_, &resolveFramebuffer_})
            if (*framebuffer) glDeleteFramebuffers(1, framebuffer);
    }
    viewRenderbuffer_ = depthRenderbuffer_ = stencilRenderbuffer_ = resolveColorbuffer_ = 0;
    viewFramebuffer_ = resolveFramebuffer_ = 0;
}

void GenericGLView::bind() {
    platform::display().makeCurrent(context_);
    glBindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer_);
}

void GenericGLView::flush() {
    if (request_.activateMSAA && resolveFramebuffer_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, viewFramebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        glBlitFramebuffer(0, 0, backingWidth_, backingHeight_, 0, 0, backingWidth_, backingHeight_,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        const GLenum discarded[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 3, discarded);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColorbuffer_);
    } else {
        glBindRenderbuffer(GL_RENDERBUFFER, viewRenderbuffer_);
    }
    platform::display().presentDrawable(window_);
    glBindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer_);
}

} // namespace twf
