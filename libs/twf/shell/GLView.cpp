/*
 * Builds, presents and tears down the framebuffer of one window. Creation settings become a
 * request, the current context is asked what it supports, and planFramebuffer turns both into a
 * plan that the create methods carry out and may amend. setContext has to come before
 * initWithFrame, because both the GL call table and the support queries depend on the context.
 * With multisampling, drawing goes to the view framebuffer and flush resolves it into a second one
 * that holds the drawable's colour buffer; otherwise the view framebuffer holds that buffer
 * itself. Framebuffer and renderbuffer names are 0 when there is no such object, and the teardown
 * relies on that.
 */
#include "twf/shell/GLView.h"

#include "platform/display/GlCalls.h"
#include "twf/log/Log.h"
#include "twf/text/Console.h"

#include <algorithm>
#include <cstring>

namespace twf {
namespace {

// A null list, which glGetString returns on error, counts as having no extension.
bool hasExtension(const char* extensions, const char* name) {
    return extensions && std::strstr(extensions, name) != nullptr;
}

// An incomplete view draws nothing: besides its console line, that goes to the error output whether the
// console is on or not.
void reportIncomplete(GLenum status) {
    logf(kStandardError, LogSeverity::Error,
         "error: the view's framebuffer is incomplete (%x): nothing will be drawn\n", status);
}

} // namespace

GenericGLView::~GenericGLView() {
    destroyFrameBuffer();
}

// The settings are read here without a null check, and the pointer is kept for creationSettings(),
// so the object has to outlive that use. The msaa setting is a level and not a sample count: 0
// gives none, 1 gives 2 samples and any other value gives 4. The colour depth is not among the
// values taken, so screenBits keeps its default of 32. A change takes effect the next time
// createFrameBuffer makes a plan.
void GenericGLView::setCreationSettings(CreationSettings* settings) {
    creationSettings_ = settings;
    request_.activateMSAA = settings->msaa != 0;
    request_.desiredMSAA = settings->msaa == 0 ? 0 : (settings->msaa == 1 ? 2 : 4);
    request_.depthBits = settings->depthBits;
    request_.stencilBits = settings->stencil ? 8 : 0;
}

// The call table always matches the context's API. A null context clears it, after which
// createFrameBuffer returns false and flush does nothing.
void GenericGLView::setContext(platform::GlContext* context) {
    context_ = context;
    gl_ = context ? &platform::glCallTable(context->api) : nullptr;
}

// The frame size passed in is ignored: the backing size comes from the drawable when its storage
// is allocated.
bool GenericGLView::initWithFrame(int32_t, int32_t) {
    backingWidth_ = backingHeight_ = 0;
    viewRenderbuffer_ = viewFramebuffer_ = depthRenderbuffer_ = stencilRenderbuffer_ = 0;
    resolveFramebuffer_ = resolveColorbuffer_ = 0;
    support_ = FramebufferSupport{};
    // The context must be current before initGL, since glGetString and glGetIntegerv answer for
    // the current context.
    if (!context_ || !platform::display().makeCurrent(context_)) return false;
    initGL();
    return createFrameBuffer();
}

void GenericGLView::initGL() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool es2 = context_->api == platform::GlApi::ES2;
    // OpenGL ES 2.0 has 8-bit stencil renderbuffers in its core, so no extension is needed there.
    support_.stencil8 = hasExtension(extensions, "GL_OES_stencil8") || es2;
    support_.packedDepth24Stencil8 = hasExtension(extensions, "GL_OES_packed_depth_stencil");
    support_.depth24 = hasExtension(extensions, "GL_OES_depth24");
    GLint maxSamples = 0;
    // OpenGL ES 1.1 has no multisampled renderbuffers.
    if (gl_->renderbufferStorageMultisample) glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Limits can only lower what was found. With the default limits of INT32_MAX and true, the
    // context's own values pass unchanged.
    support_.maxSamples = std::min<int32_t>(maxSamples, supportLimits_.maxSamples);
    support_.stencil8 = support_.stencil8 && supportLimits_.stencil8;
    support_.packedDepth24Stencil8 = support_.packedDepth24Stencil8 && supportLimits_.packedDepth24Stencil8;
    support_.depth24 = support_.depth24 && supportLimits_.depth24;
}

// Allocates for the bound renderbuffer at the backing size, so storeDrawableColor must have set
// that size first. The multisample entry can be missing from the table, but then maxSamples stays
// 0 and no plan asks for samples.
void GenericGLView::storage(int32_t samples, uint32_t format) {
    if (samples > 0)
        gl_->renderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, backingWidth_, backingHeight_);
    else
        gl_->renderbufferStorage(GL_RENDERBUFFER, format, backingWidth_, backingHeight_);
}

// Expects the target framebuffer to be bound already. The backing size is overwritten even on
// failure; the colour buffer is then left unattached, so the callers' status check has an
// incomplete framebuffer to report.
bool GenericGLView::storeDrawableColor(uint32_t renderbuffer) {
    gl_->bindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    int width = 0, height = 0;
    const bool stored = platform::display().allocateDrawableStorage(window_, width, height);
    backingWidth_ = width;
    backingHeight_ = height;
    if (stored)
        gl_->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    return stored;
}

void GenericGLView::createDepthAndStencil(const FramebufferPlan& plan) {
    gl_->genRenderbuffers(1, &depthRenderbuffer_);
    gl_->bindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer_);
    storage(plan.samples, plan.depthFormat);
    gl_->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer_);
    // One renderbuffer serves both attachment points, so stencilRenderbuffer_ stays 0 and the
    // buffer is deleted only once, as the depth buffer.
    if (plan.packedDepthStencil)
        gl_->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                     depthRenderbuffer_);
    if (plan.separateStencil) {
        gl_->genRenderbuffers(1, &stencilRenderbuffer_);
        gl_->bindRenderbuffer(GL_RENDERBUFFER, stencilRenderbuffer_);
        storage(plan.samples, GL_STENCIL_INDEX8);
        gl_->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                     stencilRenderbuffer_);
    }
}

void GenericGLView::deleteDepthAndStencil() {
    for (uint32_t* buffer : {&depthRenderbuffer_, &stencilRenderbuffer_}) {
        if (*buffer) gl_->deleteRenderbuffers(1, buffer);
        *buffer = 0;
    }
}

// The bound framebuffer's status with the planned depth and stencil attached. Some drivers take depth
// and stencil only in one buffer: where the separate pair leaves the framebuffer incomplete, a packed
// 24/8 buffer takes its place when the context has one.
uint32_t GenericGLView::attachDepthAndStencil(FramebufferPlan& plan) {
    createDepthAndStencil(plan);
    GLenum status = gl_->checkFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE || !plan.separateStencil || !support_.packedDepth24Stencil8)
        return status;
    print("Separate depth and stencil buffers leave the framebuffer incomplete (%x): using a packed 24/8 "
          "depth-stencil buffer\n",
          status);
    // The old pair has to go first, because createDepthAndStencil writes new names over the same
    // fields and the old ones could no longer be deleted. The plan is changed along with the
    // buffers so that plan() tells what was really made; its sample count stays.
    deleteDepthAndStencil();
    plan.depthFormat = GL_DEPTH24_STENCIL8;
    plan.packedDepthStencil = true;
    plan.separateStencil = false;
    createDepthAndStencil(plan);
    return gl_->checkFramebufferStatus(GL_FRAMEBUFFER);
}

// The resolve framebuffer comes first because its drawable storage sets the backing size that the
// multisampled colour, depth and stencil buffers are then allocated with. On failure the objects
// made so far stay in the fields for createFrameBuffer to destroy.
bool GenericGLView::createMultisampled(FramebufferPlan& plan) {
    gl_->genFramebuffers(1, &resolveFramebuffer_);
    gl_->genRenderbuffers(1, &resolveColorbuffer_);
    gl_->bindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    if (!storeDrawableColor(resolveColorbuffer_)) {
        const GLenum status = gl_->checkFramebufferStatus(GL_FRAMEBUFFER);
        print("Failed to make complete framebuffer object %x", status);
        reportIncomplete(status);
        return false;
    }

    gl_->genFramebuffers(1, &viewFramebuffer_);
    gl_->genRenderbuffers(1, &viewRenderbuffer_);
    gl_->bindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer_);
    gl_->bindRenderbuffer(GL_RENDERBUFFER, viewRenderbuffer_);
    storage(plan.samples, plan.colorFormat);
    gl_->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, viewRenderbuffer_);

    GLenum status = attachDepthAndStencil(plan);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // The status check covers just the bound framebuffer, so the resolve side needs its own.
        // On success the view framebuffer is bound again, ready for drawing.
        gl_->bindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
        status = gl_->checkFramebufferStatus(GL_FRAMEBUFFER);
        if (status == GL_FRAMEBUFFER_COMPLETE) {
            gl_->bindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer_);
            return true;
        }
    }
    print("Failed to make complete framebuffer object %x", status);
    reportIncomplete(status);
    return false;
}

bool GenericGLView::createSingleSampled(FramebufferPlan& plan) {
    gl_->genFramebuffers(1, &viewFramebuffer_);
    gl_->genRenderbuffers(1, &viewRenderbuffer_);
    gl_->bindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer_);
    // Depth and stencil take their size from the drawable, so they are made only once its colour
    // storage exists.
    const GLenum status = storeDrawableColor(viewRenderbuffer_) ? attachDepthAndStencil(plan)
                                                                : gl_->checkFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    print("failed to make complete framebuffer object.");
    reportIncomplete(status);
    return false;
}

bool GenericGLView::createFrameBuffer() {
    if (!gl_ || !gl_->genFramebuffers) return false;
    // The plan is made afresh on each call, so a packed fallback from an earlier creation is not
    // carried over; the separate pair is tried again first.
    plan_ = planFramebuffer(request_, support_);
    const bool complete = plan_.samples > 0 ? createMultisampled(plan_) : createSingleSampled(plan_);
    if (!complete) destroyFrameBuffer();
    return complete;
}

// Object names mean something only within their own context, so GL deletes are issued only while
// this view's context is current; otherwise the same numbers could name another context's objects.
// The fields are cleared in either case, which makes a second call, such as the destructor's,
// harmless.
void GenericGLView::destroyFrameBuffer() {
    platform::Display* display = platform::openedDisplay();
    if (context_ && display && display->currentContext() == context_) {
        for (uint32_t* buffer :
             {&viewRenderbuffer_, &depthRenderbuffer_, &stencilRenderbuffer_, &resolveColorbuffer_})
            if (*buffer) gl_->deleteRenderbuffers(1, buffer);
        for (uint32_t* framebuffer : {&viewFramebuffer_, &resolveFramebuffer_})
            if (*framebuffer) gl_->deleteFramebuffers(1, framebuffer);
    }
    viewRenderbuffer_ = depthRenderbuffer_ = stencilRenderbuffer_ = resolveColorbuffer_ = 0;
    viewFramebuffer_ = resolveFramebuffer_ = 0;
}

void GenericGLView::bind() {
    platform::display().makeCurrent(context_);
    if (gl_) gl_->bindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer_);
}

void GenericGLView::flush() {
    if (!gl_) return;
    // MSAA may be requested and still not be in use, when the plan came out with 0 samples. The
    // resolve framebuffer is then 0 and the plain path is taken.
    if (request_.activateMSAA && resolveFramebuffer_) {
        gl_->bindFramebuffer(GL_READ_FRAMEBUFFER, viewFramebuffer_);
        gl_->bindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        // A multisample resolve in OpenGL ES 3.0 needs identical source and destination
        // rectangles, hence the same backing size on both sides.
        gl_->blitFramebuffer(0, 0, backingWidth_, backingHeight_, 0, 0, backingWidth_, backingHeight_,
                             GL_COLOR_BUFFER_BIT, GL_NEAREST);
        const GLenum discarded[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        // Once resolved, the multisampled contents are not needed any more, and invalidating them
        // spares the driver from storing them. This must follow the blit, which reads the colour.
        gl_->invalidateFramebuffer(GL_READ_FRAMEBUFFER, 3, discarded);
        gl_->bindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
        gl_->bindRenderbuffer(GL_RENDERBUFFER, resolveColorbuffer_);
    } else {
        gl_->bindRenderbuffer(GL_RENDERBUFFER, viewRenderbuffer_);
    }
    platform::display().presentDrawable(window_);
    // Presenting may leave the resolve framebuffer bound, so the view framebuffer is put back for
    // the next frame's drawing.
    gl_->bindFramebuffer(GL_FRAMEBUFFER, viewFramebuffer_);
}

} // namespace twf
