#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class GlApi { ES1 = 1, ES2 = 2 };

// An OpenGL ES context of the display; each display keeps its own handles behind it.
struct GlContext {
    explicit GlContext(GlApi api) : api(api) {}
    virtual ~GlContext() = default;
    const GlApi api;
};

struct ScreenMode {
    float width = 0; // pixels
    float height = 0;
};

struct ScreenInfo {
    float pointWidth = 0; // bounds in points, portrait
    float pointHeight = 0;
    bool answersScale = true;
    float scale = 1.0f; // device pixels per point as the screen reports it
    bool answersMode = true;
    int modeWidth = 0; // current mode in pixels
    int modeHeight = 0;
    double refreshRate = 60.0;
    std::vector<ScreenMode> modes; // the screen's modes in the platform's order
};

// Makes the screen's mode at `mode` its current one: the mode's size and the bounds it gives at the
// screen's scale. An index outside the list changes nothing.
void applyMode(ScreenInfo& screen, int mode);

// Input and life-cycle news from the window system, pumped on the main thread.
class DisplayListener {
public:
    virtual ~DisplayListener() = default;
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    // Position in view points; `touch` identifies one finger for as long as it is down.
    virtual void onTouch(TouchPhase phase, const void* touch, float x, float y) = 0;
    virtual void onPinch(float scale, float velocity) = 0;
    // Keyboard input for the text field that has the keyboard: typed text, and the editing keys.
    enum class EditingKey { Backspace, Return };
    virtual void onTextInput(const std::string& utf8) = 0;
    virtual void onEditingKey(EditingKey key) = 0;
    // A key of the keyboard went down or up; `key` is the character on it (letters upper case).
    virtual void onKey(bool pressed, int key) = 0;
    virtual void onFocusGained() = 0;
    virtual void onFocusLost() = 0;
    virtual void onMinimized() = 0;
    virtual void onRestored() = 0;
    virtual void onCloseRequested() = 0;
    virtual void onScreenConnected(int screen) = 0;
    virtual void onScreenDisconnected(int screen) = 0;
};

// The window system and OpenGL ES as the shell sees them: the main screen, contexts, the window and
// the drawable that receives the finished frames. One display per process.
class Display {
public:
    virtual ~Display() = default;

    ScreenInfo mainScreen() const { return screen(0); }
    // Screen 0 is the main screen; further screens are external displays.
    virtual int screenCount() const = 0;
    virtual ScreenInfo screen(int index) const = 0;
    virtual void setCurrentMode(int screen, int mode) = 0;

    virtual GlContext* createContext(GlApi api, GlContext* shareWith) = 0; // null on failure
    virtual void destroyContext(GlContext* context) = 0;
    virtual bool makeCurrent(GlContext* context) = 0; // null makes no context current
    virtual GlContext* currentContext() const = 0;
    // A thread other than the main one that is done with the display lets go of its context and of
    // what the window system keeps for it, which would otherwise outlive the thread.
    virtual void releaseThread() { makeCurrent(nullptr); }

    // Windows: 0 on the main screen, 1 on the external display. Showing one gives it its pixel size.
    virtual bool showWindow(int window, int pixelWidth, int pixelHeight) = 0;
    virtual void hideWindow(int window) = 0;

    // Gives the bound GL_RENDERBUFFER the storage of the window's colour buffer, at the window's size.
    virtual bool allocateDrawableStorage(int window, int& pixelWidth, int& pixelHeight) = 0;
    // Shows the bound colour buffer in the window.
    virtual bool presentDrawable(int window) = 0;

    virtual void pumpEvents(DisplayListener& listener) = 0;

    // Reads the bound framebuffer as tightly packed RGBA rows, top row first.
    virtual bool readPixels(int width, int height, std::vector<uint8_t>& rgba) const = 0;

    virtual std::string describe() const = 0;

    // Quarter turns (0 to 3) of the main screen's picture in its framebuffer from the screen as the
    // player holds it: the engine's display orientation. A window and the screenshots show it as held.
    void setPictureTurns(int turns) { pictureTurns_.store(turns & kTurnMask); }
    int pictureTurns() const { return pictureTurns_.load(); }

private:
    static constexpr int kTurnMask = 3;
    std::atomic<int> pictureTurns_{0}; // set by the drawing thread, read by the window's
};

// The pixels a point of the phone screen a desktop run shows unless a device option names another.
constexpr float kSharpScreenScale = 2.0f;

// The display of this process: the window system when there is one and it is wanted, else offscreen.
Display& display();
// The display if one was opened, without opening one.
Display* openedDisplay();
// Replaces the display (tests install the scripted one); answers the previous one.
std::unique_ptr<Display> installDisplay(std::unique_ptr<Display> display);

// The offscreen screen reports `refreshRate` frames a second, the pace of a run without a window. The
// main screen of either has `scale` pixels a point.
std::unique_ptr<Display> createHeadlessDisplay(int pixelWidth, int pixelHeight,
                                               double refreshRate = ScreenInfo().refreshRate,
                                               float scale = kSharpScreenScale);
std::unique_ptr<Display> createWindowDisplay(int pixelWidth, int pixelHeight,
                                             float scale = kSharpScreenScale);
std::unique_ptr<Display> createNullDisplay();

} // namespace platform
