#pragma once

#include <cstdint>

namespace twf {

// What a view asks of its framebuffer and what the context offers.
struct FramebufferRequest {
    bool activateMSAA = false;
    int32_t desiredMSAA = 0;
    int32_t screenBits = 32;
    int32_t depthBits = 24;
    int32_t stencilBits = 8;
};

struct FramebufferSupport {
    int32_t maxSamples = 0;
    bool stencil8 = false;
    bool packedDepth24Stencil8 = false;
    bool depth24 = false;
};

// The buffers a view makes: sample count (0 single-sampled, with no resolve step), colour format,
// and depth with either a packed stencil or a separate one.
struct FramebufferPlan {
    int32_t samples = 0;
    uint32_t colorFormat = 0;
    uint32_t depthFormat = 0;
    bool packedDepthStencil = false;
    bool separateStencil = false;
};

FramebufferPlan planFramebuffer(const FramebufferRequest& request, const FramebufferSupport& support);

} // namespace twf
