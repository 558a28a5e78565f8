// Interactive display: SDL2 windows with OpenGL ES contexts. Frames are drawn into the views' own
// framebuffers and copied to the window when presented, the main screen's turned as the player holds
// it; the left button is one finger, the wheel a pinch, the keyboard's keys go out as key records.
#include "platform/device/Device.h"
#include "platform/display/Display.h"
#include "platform/display/GlCalls.h"
#include "platform/display/HeldPicture.h"
#include "platform/dynamic/SdlFunctions.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>

namespace platform {
namespace {

// The context current on each thread, as this display made it.
thread_local GlContext* tCurrent = nullptr;

struct SdlContext final : GlContext {
    SdlContext(GlApi api, SDL_GLContext sdl) : GlContext(api), sdl(sdl) {}
    SDL_GLContext sdl;
};

constexpr float kPinchStep = 0.1f;
constexpr SDL_Keycode kFirstCharacterKey = SDLK_SPACE;
constexpr SDL_Keycode kLastCharacterKey = SDLK_z;

// The character on a key; 0 for a key without one (arrows, function keys, ...).
int keyCharacter(SDL_Keycode key) {
    if (key < kFirstCharacterKey || key > kLastCharacterKey) return 0;
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    return int(key);
}
// A frame read as GL_BGRA_EXT has the bytes of these pixels; the X server's 24-bit pixels are the
// same bytes with the last unused.
constexpr uint32_t kReadPixels = SDL_PIXELFORMAT_ARGB8888;
constexpr uint32_t kShownPixels = SDL_PIXELFORMAT_RGB888;
constexpr size_t kPixelBytes = 4;
constexpr int kPixelBits = 32;
const int kMouseFinger = 0; // the identity of the one finger the mouse stands for
constexpr int kNoTurnShown = -1;

class WindowDisplay final : public Display {
public:
    WindowDisplay(const SdlFunctions& sdl, SDL_Window* window, int pixelWidth, int pixelHeight, float scale)
        : sdl_(sdl), screenWidth_(pixelWidth), screenHeight_(pixelHeight), scale_(scale) {
        windows_[0] = Window{window, pixelWidth, pixelHeight};
    }

    ~WindowDisplay() override {
        sdl_.SDL_GL_MakeCurrent(windows_[0].sdl, nullptr);
        for (Window& window : windows_)
            if (window.sdl) sdl_.SDL_DestroyWindow(window.sdl);
        sdl_.SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    int screenCount() const override { return std::max(1, sdl_.SDL_GetNumVideoDisplays()); }

    // The main screen is the phone the game was made for; further monitors are external displays.
    ScreenInfo screen(int index) const override {
        ScreenInfo info;
        SDL_DisplayMode mode;
        if (index == 0) {
            info.scale = scale_;
            info.pointWidth = static_cast<float>(screenWidth_) / info.scale;
            info.pointHeight = static_cast<float>(screenHeight_) / info.scale;
            info.modeWidth = screenWidth_;
            info.modeHeight = screenHeight_;
            info.modes.push_back(
                ScreenMode{static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)});
            if (sdl_.SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
                info.refreshRate = mode.refresh_rate;
            return info;
        }
        if (sdl_.SDL_GetCurrentDisplayMode(index, &mode) != 0) return info;
        info.pointWidth = static_cast<float>(mode.w);
        info.pointHeight = static_cast<float>(mode.h);
        info.modeWidth = mode.w;
        info.modeHeight = mode.h;
        if (mode.refresh_rate > 0) info.refreshRate = mode.refresh_rate;
        const int count = sdl_.SDL_GetNumDisplayModes(index);
        for (int i = 0; i < count; ++i)
            if (sdl_.SDL_GetDisplayMode(index, i, &mode) == 0)
                info.modes.push_back(ScreenMode{static_cast<float>(mode.w), static_cast<float>(mode.h)});
        // The second window stands in for the display switched to the chosen mode.
        const auto chosen = currentModes_.find(index);
        if (chosen != currentModes_.end()) applyMode(info, chosen->second);
        return info;
    }

    void setCurrentMode(int screen, int mode) override { currentModes_[screen] = mode; }

    GlContext* createContext(GlApi api, GlContext* shareWith) override {
        sdl_.SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        sdl_.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, api == GlApi::ES2 ? 2 : 1);
        sdl_.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, api == GlApi::ES2 ? 0 : 1);
        GlContext* previous = tCurrent;
        if (shareWith) makeCurrent(shareWith);
        sdl_.SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, shareWith ? 1 : 0);
        SDL_GLContext context = sdl_.SDL_GL_CreateContext(windows_[0].sdl);
        // Creating a context makes it current; keep what was current before.
        makeCurrent(previous);
        if (!context) return nullptr;
        return new SdlContext(api, context);
    }

    void destroyContext(GlContext* context) override {
        if (!context) return;
        if (tCurrent == context) makeCurrent(nullptr);
        sdl_.SDL_GL_DeleteContext(static_cast<SdlContext*>(context)->sdl);
        delete context;
    }

    bool makeCurrent(GlContext* context) override {
        SDL_GLContext sdl = context ? static_cast<SdlContext*>(context)->sdl : nullptr;
        if (sdl_.SDL_GL_MakeCurrent(windows_[0].sdl, sdl) != 0) return false;
        tCurrent = context;
        return true;
    }

    // SDL keeps a thread's current window and context in storage of its own, freed only for the
    // threads it starts.
    void releaseThread() override {
        makeCurrent(nullptr);
        sdl_.SDL_TLSCleanup();
    }

    GlContext* currentContext() const override {
        return sdl_.SDL_GL_GetCurrentContext() ? tCurrent : nullptr;
    }

    bool showWindow(int index, int pixelWidth, int pixelHeight) override {
        if (index < 0 || index >= kWindows) return false;
        Window& window = windows_[index];
        if (!window.sdl) {
            window.sdl = sdl_.SDL_CreateWindow(
                "Island (second display)", SDL_WINDOWPOS_UNDEFINED_DISPLAY(index),
                SDL_WINDOWPOS_UNDEFINED_DISPLAY(index), pixelWidth, pixelHeight, SDL_WINDOW_OPENGL);
            if (!window.sdl) return false;
        }
        window.width = pixelWidth;
        window.height = pixelHeight;
        if (index == 0) {
            shownTurns_ = kNoTurnShown;
            fitMainWindow();
        }
        sdl_.SDL_ShowWindow(window.sdl);
        return true;
    }

    void hideWindow(int index) override {
        if (index <= 0 || index >= kWindows || !windows_[index].sdl) return;
        sdl_.SDL_DestroyWindow(windows_[index].sdl);
        windows_[index] = Window{};
    }

    bool allocateDrawableStorage(int index, int& pixelWidth, int& pixelHeight) override {
        if (!tCurrent || index < 0 || index >= kWindows) return false;
        pixelWidth = windows_[index].width;
        pixelHeight = windows_[index].height;
        return glcalls::renderbufferStorage(tCurrent->api, GL_RGBA8, pixelWidth, pixelHeight);
    }

    bool presentDrawable(int index) override {
        if (!tCurrent || index < 0 || index >= kWindows || !windows_[index].sdl) return false;
        const Window& window = windows_[index];
        const int turns = index == 0 ? pictureTurns() : 0;
        if (tCurrent->api == GlApi::ES1 || turns != 0) return presentThroughSurface(window, turns);
        SDL_GLContext sdl = static_cast<SdlContext*>(tCurrent)->sdl;
        if (index != 0) sdl_.SDL_GL_MakeCurrent(window.sdl, sdl);
        const GLint source = glcalls::boundFramebuffer();
        blitToWindow(static_cast<GLuint>(source), window.sdl, window.width, window.height);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(source));
        sdl_.SDL_GL_SwapWindow(window.sdl);
        if (index != 0) sdl_.SDL_GL_MakeCurrent(windows_[0].sdl, sdl);
        return true;
    }

    void pumpEvents(DisplayListener& listener) override {
        fitMainWindow();
        SDL_Event event;
        while (sdl_.SDL_PollEvent(&event))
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
    struct Window {
        SDL_Window* sdl = nullptr;
        int width = 0;
        int height = 0;
    };
    static constexpr int kWindows = 2;

    // The main window shows the whole picture, a window pixel for each of its pixels, as the player
    // holds it.
    void fitMainWindow() {
        const int turns = pictureTurns();
        if (turns == shownTurns_) return;
        shownTurns_ = turns;
        int width = 0, height = 0;
        heldSize(turns, windows_[0].width, windows_[0].height, width, height);
        sdl_.SDL_SetWindowSize(windows_[0].sdl, width, height);
    }

    // A main window the user resized keeps the picture's shape: its height follows the new width.
    void keepAspect(int windowWidth) {
        int width = 0, height = 0;
        heldSize(pictureTurns(), windows_[0].width, windows_[0].height, width, height);
        if (width <= 0 || windowWidth <= 0) return;
        const int shaped = int(std::lround(double(windowWidth) * height / width));
        int shownWidth = 0, shownHeight = 0;
        sdl_.SDL_GetWindowSize(windows_[0].sdl, &shownWidth, &shownHeight);
        if (shaped != shownHeight) sdl_.SDL_SetWindowSize(windows_[0].sdl, windowWidth, shaped);
    }

    // Draws the framebuffer `source` (width x height) of the current context over the whole window.
    // The frame's first row is the bottom one.
    void blitToWindow(GLuint source, SDL_Window* window, int width, int height) const {
        int windowWidth = 0, windowHeight = 0;
        sdl_.SDL_GL_GetDrawableSize(window, &windowWidth, &windowHeight);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
    }

    // OpenGL ES 1.1 cannot blit, and a blit cannot turn: the frame is read back and turned straight
    // into the window's own pixels, which the X server takes through shared memory. The frame is read
    // in the order of bytes of those pixels. A window of another size takes the picture stretched
    // linearly, as a blit filters it; one of another kind of pixel through SDL's converting copy.
    bool presentThroughSurface(const Window& window, int turns) {
        if (!glcalls::readBoundRows(window.width, window.height, GL_BGRA_EXT, panel_)) return false;
        SDL_Surface* shown = sdl_.SDL_GetWindowSurface(window.sdl);
        if (!shown) return false;
        int heldWidth = 0, heldHeight = 0;
        heldSize(turns, window.width, window.height, heldWidth, heldHeight);
        const uint32_t format = shown->format->format;
        const bool sameBytes = format == kShownPixels || format == kReadPixels;
        if (sameBytes && shown->w == heldWidth && shown->h == heldHeight) {
            turnPixels(turns, window.width, window.height, panel_.data(), RowOrder::BottomFirst,
                       static_cast<uint8_t*>(shown->pixels), size_t(shown->pitch) / kPixelBytes);
            return sdl_.SDL_UpdateWindowSurface(window.sdl) == 0;
        }
        held_.resize(size_t(heldWidth) * size_t(heldHeight) * kPixelBytes);
        turnPixels(turns, window.width, window.height, panel_.data(), RowOrder::BottomFirst, held_.data(),
                   size_t(heldWidth));
        SDL_Surface* held = sdl_.SDL_CreateRGBSurfaceWithFormatFrom(held_.data(), heldWidth, heldHeight,
                                                                    kPixelBits, heldWidth * int(kPixelBytes),
                                                                    sameBytes ? format : kReadPixels);
        if (!held) return false;
        const bool copied = sameBytes ? sdl_.SDL_SoftStretchLinear(held, nullptr, shown, nullptr) == 0
                                      : sdl_.SDL_UpperBlitScaled(held, nullptr, shown, nullptr) == 0;
        sdl_.SDL_FreeSurface(held);
        return copied && sdl_.SDL_UpdateWindowSurface(window.sdl) == 0;
    }

    // Mouse positions are in window pixels of the picture as held, at whatever size the window has.
    // The view takes them in the panel's points.
    void touch(DisplayListener& listener, DisplayListener::TouchPhase phase, int x, int y) {
        int windowWidth = 0, windowHeight = 0;
        sdl_.SDL_GetWindowSize(windows_[0].sdl, &windowWidth, &windowHeight);
        fingerX_ = x;
        fingerY_ = y;
        const int turns = pictureTurns();
        const float pointWidth = static_cast<float>(screenWidth_) / scale_;
        const float pointHeight = static_cast<float>(screenHeight_) / scale_;
        int heldWidth = 0, heldHeight = 0;
        heldSize(turns, int(pointWidth), int(pointHeight), heldWidth, heldHeight);
        const float heldX = windowWidth > 0 ? float(x) * float(heldWidth) / float(windowWidth) : 0.0f;
        const float heldY = windowHeight > 0 ? float(y) * float(heldHeight) / float(windowHeight) : 0.0f;
        float viewX = 0, viewY = 0;
        heldToPanel(turns, pointWidth, pointHeight, heldX, heldY, viewX, viewY);
        listener.onTouch(phase, &kMouseFinger, viewX, viewY);
    }

    // The window lost the button to something else: the finger is cancelled where it last was, so the
    // next touch starts afresh. The button's release, when it comes, ends nothing.
    void cancelFinger(DisplayListener& listener) {
        if (!fingerDown_) return;
        fingerDown_ = false;
        touch(listener, DisplayListener::TouchPhase::Cancelled, fingerX_, fingerY_);
    }

    // Only the main window takes input: the second display's window shows, it is not touched.
    bool fromMainWindow(uint32_t windowId) const { return windowId == sdl_.SDL_GetWindowID(windows_[0].sdl); }

    void dispatch(const SDL_Event& event, DisplayListener& listener) {
        using Phase = DisplayListener::TouchPhase;
        switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && fromMainWindow(event.button.windowID)) {
                fingerDown_ = true;
                touch(listener, Phase::Began, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (fingerDown_ && fromMainWindow(event.motion.windowID))
                touch(listener, Phase::Moved, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && fingerDown_ &&
                fromMainWindow(event.button.windowID)) {
                fingerDown_ = false;
                touch(listener, Phase::Ended, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.y != 0 && fromMainWindow(event.wheel.windowID))
                listener.onPinch(1.0f + kPinchStep * static_cast<float>(event.wheel.y), 0.0f);
            break;
        case SDL_TEXTINPUT:
            if (fromMainWindow(event.text.windowID)) listener.onTextInput(event.text.text);
            break;
        case SDL_KEYDOWN:
            if (!fromMainWindow(event.key.windowID)) break;
            if (event.key.keysym.sym == SDLK_BACKSPACE)
                listener.onEditingKey(DisplayListener::EditingKey::Backspace);
            if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                listener.onEditingKey(DisplayListener::EditingKey::Return);
            if (!event.key.repeat && keyCharacter(event.key.keysym.sym))
                listener.onKey(true, keyCharacter(event.key.keysym.sym));
            break;
        case SDL_KEYUP:
            if (fromMainWindow(event.key.windowID) && keyCharacter(event.key.keysym.sym))
                listener.onKey(false, keyCharacter(event.key.keysym.sym));
            break;
        case SDL_WINDOWEVENT:
            if (!fromMainWindow(event.window.windowID)) break;
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                listener.onFocusGained();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                cancelFinger(listener);
                listener.onFocusLost();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                cancelFinger(listener);
                listener.onMinimized();
                break;
            case SDL_WINDOWEVENT_RESTORED:
                listener.onRestored();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                keepAspect(event.window.data1);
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
        case SDL_DISPLAYEVENT:
            if (event.display.event == SDL_DISPLAYEVENT_CONNECTED)
                listener.onScreenConnected(event.display.display);
            if (event.display.event == SDL_DISPLAYEVENT_DISCONNECTED)
                listener.onScreenDisconnected(event.display.display);
            break;
        default:
            break;
        }
    }

    const SdlFunctions& sdl_;
    int screenWidth_;
    int screenHeight_;
    float scale_; // the main screen's pixels a point
    Window windows_[kWindows];
    std::map<int, int> currentModes_;
    // The frame as read and as turned for a window of another size, kept from frame to frame.
    std::vector<uint8_t> panel_;
    std::vector<uint8_t> held_;
    bool fingerDown_ = false;
    int shownTurns_ = 0; // the turn the main window's shape follows
    int fingerX_ = 0;    // where the finger last was, in window coordinates
    int fingerY_ = 0;
};

} // namespace

std::unique_ptr<Display> createWindowDisplay(int pixelWidth, int pixelHeight, float scale) {
    const SdlFunctions* sdl = sdlFunctions();
    if (!sdl) return nullptr;
    sdl->SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // A turned frame goes to the window's own pixels, not through a renderer of SDL's on the window.
    sdl->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        platform::log("SDL: %s\n", sdl->SDL_GetError());
        return nullptr;
    }
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window =
        sdl->SDL_CreateWindow("Island", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pixelWidth,
                              pixelHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        platform::log("SDL: %s\n", sdl->SDL_GetError());
        sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<WindowDisplay>(*sdl, window, pixelWidth, pixelHeight, scale);
}

} // namespace platform
