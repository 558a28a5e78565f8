#pragma once

#include "platform/display/Display.h"
#include "twf/app/CreationSettings.h"

#include <cstdint>

namespace twf {

// One screen's OpenGL ES output: its framebuffer with colour, depth and stencil buffers, bound for
// drawing and presented when the frame is done.
class GenericGLView {
public:
    virtual ~GenericGLView();

    void setCreationSettings(CreationSettings* settings);
    void setContext(platform::GlContext* context) { context_ = context; }
    platform::GlContext* context() const { return context_; }

    // Creates the framebuffer; false when it could not be completed.
    bool initWithFrame(int32_t pixelWidth, int32_t pixelHeight);
    bool createFrameBuffer();
    void destroyFrameBuffer();
    void bind();
    void flush();

    uint32_t viewFramebuffer() const { return viewFramebuffer_; }
    int32_t backingWidth() const { return backingWidth_; }
    int32_t backingHeight() const { return backingHeight_; }
    int32_t requestedDepthBits() const { return requestedDepthBits_; }
    int32_t requestedStencilBits() const { return requestedStencilBits_; }
    int32_t desiredMSAA() const { return desiredMSAA_; }
    bool activateMSAA() const { return activateMSAA_; }

private:
    void initGL();
    void createDepthAndStencil();

    int32_t backingWidth_ = 0;
    int32_t backingHeight_ = 0;
    bool activateMSAA_ = false;
    int32_t desiredMSAA_ = 0;
    int32_t requestedDepthBits_ = 24;
    int32_t requestedStencilBits_ = 8;
    platform::GlContext* context_ = nullptr;
    uint32_t viewRenderbuffer_ = 0;
    uint32_t viewFramebuffer_ = 0;
    uint32_t depthRenderbuffer_ = 0;
    uint32_t stencilRenderbuffer_ = 0;
    bool stencil8Supported_ = false;
    bool packedDepth24Stencil8Supported_ = false;
    bool depth24Supported_ = false;
    CreationSettings* creationSettings_ = nullptr;
};

// The main screen's view; it is also where touches arrive.
class MainGLView : public GenericGLView {};

} // namespace twf
