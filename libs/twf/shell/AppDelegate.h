#pragma once

#include "platform/app/ApplicationMain.h"
#include "platform/display/Display.h"
#include "twf/app/CreationSettings.h"
#include "twf/event/CoreEvent.h"
#include "twf/shell/GLView.h"
#include "twf/shell/ShellCommands.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class View;
class ViewRenderer;
class Window;
} // namespace platform

namespace twf {

class App;
class Thread;

// The platform shell: the application delegate that the application loop talks to. It owns the main
// window, the main view and the OpenGL ES context, runs the frame driver that calls the application's
// per-frame update, turns life-cycle callbacks into framework events, answers the framework's drawing
// requests and drives an external display. The framework reaches it through its class methods only.
class AppDelegate : public platform::ApplicationDelegate, public platform::ScreenObserver {
public:
    using AppFactory = App* (*)(int argc, char** argv);

    enum UpdateMode : int32_t { DISPLAY_LINK = 1, REPEATING_TIMER = 2, UPDATE_THREAD = 3, EVENT_PUMP = 4 };
    enum DisplayStatus : int32_t { DISPLAY_NOT_AVAILABLE = 0, DISPLAY_AVAILABLE = 1, DISPLAY_IN_USE = 2 };

    // `arguments` are handed to the factory on the first activation (program path first).
    AppDelegate(AppFactory factory, std::vector<std::string> arguments);
    ~AppDelegate() override;

    // Class methods, forwarded to the shared delegate instance.
    static AppDelegate* sharedInstance();
    static App* drivenApplication();
    static void InitView(CreationSettings* settings, PlatformInfo* info);
    static bool Prepare(int32_t screen);
    static void Present(int32_t screen);
    static int32_t GetFrameBufferAtScreenIndex(int32_t screen);
    static void GetWindowSizeAtScreenIndex(int32_t screen, int32_t* width, int32_t* height);
    static platform::GlContext* GetMainContext();
    // The engine draws the screen's picture turned by this many quarter turns from the screen as held.
    static void SetPictureTurns(int32_t screen, int32_t quarterTurns);
    static int32_t GetDisplayStatus(int32_t screen);
    static bool ConnectDisplay(int32_t screen);
    static bool DisconnectDisplay(int32_t screen);

    // Life cycle.
    bool didFinishLaunching() override;
    void didBecomeActive() override;
    void willResignActive() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    void willTerminate() override;
    void didReceiveMemoryWarning() override;
    // The main graphics context goes and a new one takes its place, as when the system takes the
    // graphics away: the application lets its GL objects go first and rebuilds them after. Between
    // frames on the main thread; false (nothing changed) while the update thread draws, with a
    // second screen or shared contexts, and when the new context cannot be made (the run then ends).
    bool recreateContext();
    // `platformOrientation` is the device's value: 0 unknown, 1 portrait ... 6 face down.
    void didRotate(int32_t platformOrientation);

    // External displays.
    void onScreenConnected(int screen) override;
    void onScreenDisconnected(int screen) override;
    void addScreen(int screen);
    void removeScreen(int screen);

    void initView(CreationSettings* settings, PlatformInfo* info);
    void startAnimation();
    void stopAnimation();
    void setAnimationFrameInterval(int32_t interval);
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    void setUseEventPump(bool use) { useEventPump_ = use; }
    void drawView();
    void drawViewEventPump();
    void pumpEvents(uint32_t microseconds, bool draw);

    bool isForeground() const { return isForeground_; }
    bool isAnimating() const { return animating_; }
    bool isMultipleScreenSupported() const { return multipleScreenSupported_; }
    int32_t updateMode() const { return updateMode_; }
    int32_t animationFrameInterval() const { return animationFrameInterval_; }
    double animationInterval() const { return animationInterval_; }
    bool useEventPump() const { return useEventPump_; }
    platform::GlContext* context() const { return context_; }
    GenericGLView* mainView() const { return mainView_.get(); }
    GenericGLView* secondView() const { return secondView_.get(); }
    // The views laid over the main screen's picture (in its points), drawn after each frame.
    platform::View* overlay() const;

protected:
    virtual void createMainWindow();
    void sendSystemEvent(int32_t code);
    void sendCodeEvent(CodeEvent event);

private:
    class UpdateThread;

    void createGLContexts(PlatformInfo* info);
    std::unique_ptr<GenericGLView> createViewForScreen(int screen);
    void createSecondWindow(int screen);
    GenericGLView* viewForScreen(int32_t screen) const;
    void countFrame();
    bool saveScreenshot(const std::string& path);
    void tapAfterFrame();
    void touchView(platform::TouchReceiver::Phase phase, float heldX, float heldY);
    void runCommandsOfFrame();
    void runCommandLine(const ShellCommands::Entry& entry);
    void pressKeysOfFrame();
    void failStart(const char* why);
    // Once the application's launch has finished on the main thread, mode 3 frames may begin.
    void handContextToUpdateThread();
    void drawOverlay(GenericGLView& view);
    // The overlay's views stand for the system's own, which show whether or not the application drew
    // a frame (it draws none while the portal is up): a frame it did not present shows them over its
    // last picture.
    void presentOverlayOfIdleFrame();

    AppFactory factory_;
    std::vector<std::string> arguments_;
    std::vector<char*> argv_;
    std::unique_ptr<CreationSettings> creationSettings_;
    std::unique_ptr<GenericGLView> mainView_;
    std::unique_ptr<GenericGLView> secondView_;
    std::unique_ptr<platform::Window> overlay_;
    std::unique_ptr<platform::ViewRenderer> overlayRenderer_;
    int secondScreen_ = -1; // the platform screen the second window shows
    platform::GlContext* context_ = nullptr;
    std::vector<platform::GlContext*> extraContexts_;
    bool animating_ = false;
    bool launched_ = false; // the application's launch has returned
    int32_t updateMode_ = 0;
    bool multipleScreenSupported_ = false;
    std::unique_ptr<UpdateThread> updateThread_;
    int32_t animationFrameInterval_ = 1;
    int displayLinkTimer_ = 0;
    int animationTimer_ = 0;
    double animationInterval_ = 1.0 / 60.0;
    bool isForeground_ = false;
    bool useEventPump_ = true;
    bool observingRotation_ = false;
    int framesRun_ = 0;
    bool presentedThisFrame_ = false; // the application presented screen 0 during the current frame
    ShellCommands commands_;
};

} // namespace twf
