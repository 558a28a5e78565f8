// Offscreen display: EGL's surfaceless platform on Mesa, no window; frames stay in their framebuffers.
#include "platform/device/Device.h"
#include "platform/display/Display.h"
#include "platform/display/GlCalls.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace platform {

namespace {

// The context current on each thread, as this display made it.
thread_local GlContext* tCurrent = nullptr;

// The casts in HeadlessDisplay rely on each context handed to it having come from its own
// createContext.
struct EglContext final : GlContext {
    EglContext(GlApi api, EGLContext egl) : GlContext(api), egl(egl) {}
    EGLContext egl;
};

// Every offscreen display of the process shares EGL's one surfaceless display, so only the last one
// to go may terminate it.
int openDisplays = 0;

// Answers the shell's questions about screen and windows from stored numbers and draws through
// contexts that have no surface. A window here is only a remembered size: showWindow sets it, and
// allocateDrawableStorage later sizes the bound renderbuffer from it. Calls that touch GL check
// tCurrent first, so they need a makeCurrent on the same thread.
class HeadlessDisplay final : public Display {
public:
    HeadlessDisplay(EGLDisplay display, int pixelWidth, int pixelHeight, double refreshRate, float scale)
        : display_(display), screenWidth_(pixelWidth), screenHeight_(pixelHeight), refreshRate_(refreshRate),
          scale_(scale) {
        ++openDisplays;
    }

    ~HeadlessDisplay() override {
        if (--openDisplays > 0) return;
        // Released before terminating, because EGL keeps a context alive for as long as it is
        // current on a thread.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglTerminate(display_);
    }

    int screenCount() const override { return 1; }

    ScreenInfo screen(int index) const override {
        ScreenInfo info;
        // Another index gets the defaults, with a mode of 0 x 0 and an empty mode list.
        if (index != 0) return info;
        info.scale = scale_;
        // Points are pixels divided by the scale: 640 x 960 at scale 2 gives 320 x 480. The scale
        // must not be zero.
        info.pointWidth = static_cast<float>(screenWidth_) / info.scale;
        info.pointHeight = static_cast<float>(screenHeight_) / info.scale;
        info.modeWidth = screenWidth_;
        info.modeHeight = screenHeight_;
        info.refreshRate = refreshRate_;
        info.modes.push_back(ScreenMode{static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)});
        return info;
    }

    // The one mode that screen() lists is already the current one.
    void setCurrentMode(int, int) override {}

    GlContext* createContext(GlApi api, GlContext* shareWith) override {
        const EGLint renderable = api == GlApi::ES2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_ES_BIT;
        // EGL looks for window-capable configurations unless told otherwise, which a platform
        // without windows need not offer; hence the pbuffer bit, though no pbuffer is made.
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                           EGL_PBUFFER_BIT,
                                           EGL_RENDERABLE_TYPE,
                                           renderable,
                                           EGL_RED_SIZE,
                                           8,
                                           EGL_GREEN_SIZE,
                                           8,
                                           EGL_BLUE_SIZE,
                                           8,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // The call can succeed with no match, so the count is checked as well.
        if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1) return nullptr;
        // eglCreateContext makes a context of the API bound on the calling thread.
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, api == GlApi::ES2 ? 2 : 1, EGL_NONE};
        EGLContext share = shareWith ? static_cast<EglContext*>(shareWith)->egl : EGL_NO_CONTEXT;
        EGLContext context = eglCreateContext(display_, config, share, contextAttributes);
        if (context == EGL_NO_CONTEXT) return nullptr;
        // The caller holds a plain pointer and gives it back through destroyContext, which frees
        // both the EGL context and this object.
        return new EglContext(api, context);
    }

    void destroyContext(GlContext* context) override {
        if (!context) return;
        // Otherwise tCurrent would point at the deleted object.
        if (tCurrent == context) makeCurrent(nullptr);
        eglDestroyContext(display_, static_cast<EglContext*>(context)->egl);
        delete context;
    }

    bool makeCurrent(GlContext* context) override {
        EGLContext egl = context ? static_cast<EglContext*>(context)->egl : EGL_NO_CONTEXT;
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, egl)) return false;
        // Updated only after EGL has accepted the switch, so a failed one leaves the former
        // context recorded.
        tCurrent = context;
        return true;
    }

    GlContext* currentContext() const override {
        // EGL is asked first because the destructor releases the context without clearing
        // tCurrent.
        return eglGetCurrentContext() == EGL_NO_CONTEXT ? nullptr : tCurrent;
    }

    bool showWindow(int window, int pixelWidth, int pixelHeight) override {
        if (window < 0 || window >= kWindows) return false;
        windows_[window] = Size{pixelWidth, pixelHeight};
        return true;
    }

    void hideWindow(int window) override {
        if (window >= 0 && window < kWindows) windows_[window] = Size{};
    }

    // Fails without touching the sizes when no context is current or the window is out of range.
    // Otherwise both are set even if GL then refuses the storage; a window not shown gives 0 x 0.
    bool allocateDrawableStorage(int window, int& pixelWidth, int& pixelHeight) override {
        if (!tCurrent || window < 0 || window >= kWindows) return false;
        pixelWidth = windows_[window].width;
        pixelHeight = windows_[window].height;
        return glcalls::renderbufferStorage(tCurrent->api, GL_RGBA8, pixelWidth, pixelHeight);
    }

    bool presentDrawable(int) override {
        if (!tCurrent) return false;
        // There is nothing to swap: the flush only hands the queued commands to the driver, and
        // the picture stays in the bound buffer.
        glFlush();
        return true;
    }

    void pumpEvents(DisplayListener&) override {}

    bool readPixels(int width, int height, std::vector<uint8_t>& rgba) const override {
        return tCurrent && glcalls::readBoundFramebuffer(width, height, rgba);
    }

    std::string describe() const override {
        // glGetString needs a current context, so without one the text is "offscreen (no
        // context)".
        const char* renderer = tCurrent ? reinterpret_cast<const char*>(glGetString(GL_VERSION)) : nullptr;
        return std::string("offscreen (") + (renderer ? renderer : "no context") + ")";
    }

private:
    struct Size {
        int width = 0;
        int height = 0;
    };
    static constexpr int kWindows = 2;

    EGLDisplay display_;
    int screenWidth_;
    int screenHeight_;
    double refreshRate_;
    float scale_;
    Size windows_[kWindows];
};

} // namespace

std::unique_ptr<Display> createHeadlessDisplay(int pixelWidth, int pixelHeight, double refreshRate,
                                               float scale) {
    // An extension function, so it is looked up at run time; if it is not found, display stays
    // EGL_NO_DISPLAY and takes the failure path below.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        platform::log("EGL: no surfaceless display\n");
        // Null lets display() fall back to the null display.
        return nullptr;
    }
    return std::make_unique<HeadlessDisplay>(display, pixelWidth, pixelHeight, refreshRate, scale);
}

} // namespace platform
