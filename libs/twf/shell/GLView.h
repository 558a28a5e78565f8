#pragma once

#include "platform/app/ApplicationMain.h"
#include "platform/display/Display.h"
#include "twf/app/CreationSettings.h"
#include "twf/shell/FramebufferPlan.h"

#include <cstdint>

namespace platform {
struct GlCallTable;
}

namespace twf {

// One screen's OpenGL ES output: its framebuffer with colour, depth and stencil buffers, optionally
// multisampled with a resolve step, bound for drawing and presented when the frame is done.
class GenericGLView {
public:
    virtual ~GenericGLView();

    void setCreationSettings(CreationSettings* settings);
    CreationSettings* creationSettings() const { return creationSettings_; }
    // The view's GL calls go through the context's call table (core or OES names).
    void setContext(platform::GlContext* context);
    platform::GlContext* context() const { return context_; }
    // The display window the view presents in: 0 the main screen, 1 the external display.
    void setWindow(int window) { window_ = window; }
    int window() const { return window_; }

    // Creates the framebuffer; false when it could not be completed (the view then has none).
    bool initWithFrame(int32_t pixelWidth, int32_t pixelHeight);
    bool createFrameBuffer();
    void destroyFrameBuffer();
    void bind();
    void flush();

    uint32_t viewFramebuffer() const { return viewFramebuffer_; }
    // The single-sampled framebuffer that holds what the screen shows after flush.
    uint32_t shownFramebuffer() const { return resolveFramebuffer_ ? resolveFramebuffer_ : viewFramebuffer_; }
    int32_t backingWidth() const { return backingWidth_; }
    int32_t backingHeight() const { return backingHeight_; }
    int32_t requestedScreenBits() const { return request_.screenBits; }
    int32_t requestedDepthBits() const { return request_.depthBits; }
    int32_t requestedStencilBits() const { return request_.stencilBits; }
    int32_t desiredMSAA() const { return request_.desiredMSAA; }
    bool activateMSAA() const { return request_.activateMSAA; }
    const FramebufferSupport& support() const { return support_; }
    // The buffers made, after any fallback from the planned ones.
    const FramebufferPlan& plan() const { return plan_; }
    // Caps what the context is taken to offer, as a lesser device would (before initWithFrame).
    void setSupportLimits(const FramebufferSupport& limits) { supportLimits_ = limits; }

private:
    void initGL();
    void storage(int32_t samples, uint32_t format);
    bool storeDrawableColor(uint32_t renderbuffer);
    void createDepthAndStencil(const FramebufferPlan& plan);
    void deleteDepthAndStencil();
    uint32_t attachDepthAndStencil(FramebufferPlan& plan);
    bool createMultisampled(FramebufferPlan& plan);
    bool createSingleSampled(FramebufferPlan& plan);

    int32_t backingWidth_ = 0;
    int32_t backingHeight_ = 0;
    FramebufferRequest request_;
    FramebufferSupport support_;
    FramebufferSupport supportLimits_{INT32_MAX, true, true, true};
    FramebufferPlan plan_;
    platform::GlContext* context_ = nullptr;
    const platform::GlCallTable* gl_ = nullptr;
    int window_ = 0;
    uint32_t viewRenderbuffer_ = 0;
    uint32_t viewFramebuffer_ = 0;
    uint32_t depthRenderbuffer_ = 0;
    uint32_t stencilRenderbuffer_ = 0;
    uint32_t resolveFramebuffer_ = 0;
    uint32_t resolveColorbuffer_ = 0;
    CreationSettings* creationSettings_ = nullptr;
};

// The main screen's view; it is also where touches and the pinch arrive. It hands them to the touch
// controller, which posts them for the next frame.
class MainGLView : public GenericGLView, public platform::TouchReceiver {
public:
    void onTouch(Phase phase, const void* touch, float x, float y) override;
    void onPinch(float scale, float velocity) override;
    void onKey(bool pressed, int key) override;
    // A key record of the application's keyboard, queued for the next frame.
    static void postKey(bool pressed, int32_t key);
};

} // namespace twf
