/*
 * Settles which buffers a view gets from what it asks for and what the context offers. It only
 * computes values and makes no GL call.
 */
#include "twf/shell/FramebufferPlan.h"

#include <GLES3/gl3.h>
#include <algorithm>

namespace twf {

FramebufferPlan planFramebuffer(const FramebufferRequest& request, const FramebufferSupport& support) {
    FramebufferPlan plan;
    // The lower number wins: 4 samples asked of a context that offers 2 give 2. An offer of 0
    // gives a single-sampled plan even with MSAA switched on.
    const int32_t samples = std::min(support.maxSamples, request.desiredMSAA);
    plan.samples = request.activateMSAA && samples > 0 ? samples : 0;
    plan.colorFormat = request.screenBits < 17 ? GL_RGB565 : GL_RGBA8;
    // The packed format fits only a request for exactly 24 depth and 8 stencil bits.
    if (support.packedDepth24Stencil8 && request.depthBits == 24 && request.stencilBits == 8) {
        plan.depthFormat = GL_DEPTH24_STENCIL8;
        plan.packedDepthStencil = true;
        return plan;
    }
    plan.depthFormat =
        support.depth24 && request.depthBits == 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
    plan.separateStencil = support.stencil8 && request.stencilBits >= 8;
    return plan;
}

} // namespace twf
