// Interactive display: an SDL2 window with OpenGL ES contexts. Frames are drawn into the view's own
// framebuffer and copied to the window when presented; the left button is one finger, the wheel a pinch.
#include "platform/display/Display.h"
#include "platform/display/GlCalls.h"

#include <SDL2/SDL.h>
#include <cstdio>

namespace platform {
namespace {

// The context current on each thread, as this display made it.
thread_local GlContext* tCurrent = nullptr;

struct SdlContext final : GlContext {
    SdlContext(GlApi api, SDL_GLContext sdl) : GlContext(api), sdl(sdl) {}
    SDL_GLContext sdl;
};

constexpr float kPinchStep = 0.1f;
const int kMouseFinger = 0; // the identity of the one finger the mouse stands for

class WindowDisplay final : public Display {
public:
    WindowDisplay(SDL_Window* window, int pixelWidth, int pixelHeight)
        : window_(window), width_(pixelWidth), height_(pixelHeight) {}

    ~WindowDisplay() override {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    ScreenInfo mainScreen() const override {
        ScreenInfo info;
        info.scale = 2.0f;
        info.pointWidth = static_cast<float>(width_) / info.scale;
        info.pointHeight = static_cast<float>(height_) / info.scale;
        info.modeWidth = width_;
        info.modeHeight = height_;
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
            info.refreshRate = mode.refresh_rate;
        return info;
    }

    GlContext* createContext(GlApi api, GlContext* shareWith) override {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, api == GlApi::ES2 ? 2 : 1);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, api == GlApi::ES2 ? 0 : 1);
        GlContext* previous = tCurrent;
        if (shareWith) makeCurrent(shareWith);
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, shareWith ? 1 : 0);
        SDL_GLContext context = SDL_GL_CreateContext(window_);
        // Creating a context makes it current; keep what was current before.
        makeCurrent(previous);
        if (!context) return nullptr;
        return new SdlContext(api, context);
    }

    void destroyContext(GlContext* context) override {
        if (!context) return;
        if (tCurrent == context) makeCurrent(nullptr);
        SDL_GL_DeleteContext(static_cast<SdlContext*>(context)->sdl);
        delete context;
    }

    bool makeCurrent(GlContext* context) override {
        SDL_GLContext sdl = context ? static_cast<SdlContext*>(context)->sdl : nullptr;
        if (SDL_GL_MakeCurrent(window_, sdl) != 0) return false;
        tCurrent = context;
        return true;
    }

    GlContext* currentContext() const override { return SDL_GL_GetCurrentContext() ? tCurrent : nullptr; }

    bool showWindow(int pixelWidth, int pixelHeight) override {
        width_ = pixelWidth;
        height_ = pixelHeight;
        SDL_SetWindowSize(window_, pixelWidth / 2, pixelHeight / 2);
        SDL_ShowWindow(window_);
        return true;
    }

    bool allocateDrawableStorage(int& pixelWidth, int& pixelHeight) override {
        if (!tCurrent) return false;
        pixelWidth = width_;
        pixelHeight = height_;
        return glcalls::renderbufferStorage(tCurrent->api, GL_RGBA8, width_, height_);
    }

    bool presentDrawable() override {
        if (!tCurrent) return false;
        if (tCurrent->api == GlApi::ES2) {
            const GLint source = glcalls::boundFramebuffer(tCurrent->api);
            int windowWidth = 0, windowHeight = 0;
            SDL_GL_GetDrawableSize(window_, &windowWidth, &windowHeight);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(source));
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, width_, height_, 0, windowHeight, windowWidth, 0, GL_COLOR_BUFFER_BIT,
                              GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(source));
        }
        SDL_GL_SwapWindow(window_);
        return true;
    }

    void pumpEvents(DisplayListener& listener) override {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            dispatch(event, listener);
    }

    bool readPixels(int width, int height, std::vector<uint8_t>& rgba) const override {
        return tCurrent && glcalls::readBoundFramebuffer(width, height, rgba);
    }

    std::string describe() const override {
        const char* version = tCurrent ? reinterpret_cast<const char*>(glGetString(GL_VERSION)) : nullptr;
        return std::string("window (") + (version ? version : "no context") + ")";
    }

private:
    // Mouse positions are in window pixels; the window shows the points at half size.
    float toPoints(int windowCoordinate, int windowExtent, int pixelExtent) const {
        const float points = static_cast<float>(pixelExtent) / 2.0f;
        return windowExtent > 0
                   ? static_cast<float>(windowCoordinate) * points / static_cast<float>(windowExtent)
                   : 0;
    }

    void touch(DisplayListener& listener, DisplayListener::TouchPhase phase, int x, int y) {
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        listener.onTouch(phase, &kMouseFinger, toPoints(x, windowWidth, width_),
                         toPoints(y, windowHeight, height_));
    }

    void dispatch(const SDL_Event& event, DisplayListener& listener) {
        using Phase = DisplayListener::TouchPhase;
        switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                fingerDown_ = true;
                touch(listener, Phase::Began, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (fingerDown_) touch(listener, Phase::Moved, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && fingerDown_) {
                fingerDown_ = false;
                touch(listener, Phase::Ended, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.y != 0)
                listener.onPinch(1.0f + kPinchStep * static_cast<float>(event.wheel.y), 0.0f);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                listener.onFocusGained();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                listener.onFocusLost();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                listener.onMinimized();
                break;
            case SDL_WINDOWEVENT_RESTORED:
                listener.onRestored();
                break;
            case SDL_WINDOWEVENT_CLOSE:
                listener.onCloseRequested();
                break;
            default:
                break;
            }
            break;
        case SDL_QUIT:
            listener.onCloseRequested();
            break;
        default:
            break;
        }
    }

    SDL_Window* window_;
    int width_;
    int height_;
    bool fingerDown_ = false;
};

} // namespace

std::unique_ptr<Display> createWindowDisplay(int pixelWidth, int pixelHeight) {
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window =
        SDL_CreateWindow("Island", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pixelWidth / 2,
                         pixelHeight / 2, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<WindowDisplay>(window, pixelWidth, pixelHeight);
}

} // namespace platform
