#pragma once

#include "twf/app/CreationSettings.h"
#include "twf/event/CoreEvent.h"
#include "twf/event/EventManager.h"
#include "twf/fs/Fs.h"
#include "twf/input/InputManager.h"
#include "twf/thread/SpinLock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace twf {

struct ScreenPoint {
    int16_t x;
    int16_t y;
};

struct NormalizedPoint {
    float x;
    float y;
};

struct ViewPoint {
    float x;
    float y;
};

class App;

// The platform part of the application: bundle-relative paths and the development file server thread.
class ImplAppBase {
public:
    virtual ~ImplAppBase() = default;
    virtual void present(int32_t screen) {}
};

// The framework's application object: owns the event manager, the input manager and the file
// system, keeps the creation settings, the window size, the content scale and the orientation,
// and runs the framework's part of every frame. One per process.
class App : public EventReceiver {
public:
    class Impl;

    App();
    ~App() override;

    static App* getInstance();

    bool onEvent(CoreEvent& event) override = 0;
    virtual void setCreationSettings(const CreationSettings& settings) { settings_ = settings; }
    virtual void setPlatformInfo(const PlatformInfo& info) { platformInfo_ = info; }
    virtual bool init(CreationSettings& settings);
    virtual void deinit();
    virtual void run();
    virtual void destroy() { delete this; }
    virtual void update();
    virtual int32_t query() { return 0; }
    virtual void setValueA(int32_t) {}
    virtual void setValueB(int32_t) {}
    // A line of a desktop run's commands that the shell does not run itself (twf::ShellCommands);
    // the application answers it on standard output and returns true, or false when it is not its.
    virtual bool runCommand(const std::string& line) { return false; }

    // Start-up from the shell's first activation.
    bool launch();

    EventManager& getEventManager() { return eventManager_; }
    InputManager& getInputManager() { return inputManager_; }
    Fs& getFs() { return fs_; }
    CreationSettings& getCreationSettings() { return settings_; }
    PlatformInfo& getPlatformInfo() { return platformInfo_; }
    // What the creation settings asked of the context, kept for the video driver.
    const ContextSettings& getContextSettings();

    bool isRunning() const { return running_; }
    void stop() { running_ = false; }

    int32_t getOrientation() const { return orientation_; }
    bool setOrientation(int32_t orientation);
    int32_t getAllowedOrientations() const { return allowedOrientations_; }
    float getContentScale() const { return contentScale_; }
    bool isMultitaskingSupported() const { return multitaskingSupported_; }

    void getScreenSize(int32_t* width, int32_t* height, int32_t screen) const;
    void getWindowSize(int32_t* width, int32_t* height, int32_t screen) const;
    ScreenPoint normalizedToScreen(NormalizedPoint point) const;
    NormalizedPoint screenToNormalized(ScreenPoint point) const;
    ScreenPoint viewToScreen(ViewPoint point) const;

    bool prepare(int32_t screen);
    void present(int32_t screen);
    int32_t getFrameBuffer(int32_t screen) const;
    bool hasCurrentContext() const;
    void acquireMainContext();
    bool releaseThreadContext();

protected:
    // For tests and the shell: the stored portrait window size and scale.
    void setWindowMetrics(int32_t width, int32_t height, float contentScale);

private:
    bool sideways() const {
        return orientation_ == ORIENTATION_LANDSCAPE_RIGHT || orientation_ == ORIENTATION_LANDSCAPE_LEFT;
    }

    std::atomic<bool> running_{false}; // read by the update thread of mode 3, cleared from the main thread
    EventManager eventManager_;
    InputManager inputManager_;
    Fs fs_;
    int32_t orientation_ = 0;
    int32_t allowedOrientations_ = 15;
    bool multitaskingSupported_ = false;
    float contentScale_ = 1.0f;
    int32_t windowWidth_ = 0;
    int32_t windowHeight_ = 0;
    PlatformInfo platformInfo_;
    SpinLock contextLock_;
    CreationSettings settings_;
    ContextSettings contextSettings_;
    std::unique_ptr<Impl> impl_;
};

} // namespace twf
