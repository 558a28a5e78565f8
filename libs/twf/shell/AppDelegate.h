#pragma once

#include "platform/app/ApplicationMain.h"
#include "platform/display/Display.h"
#include "twf/app/CreationSettings.h"
#include "twf/shell/GLView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace twf {

class App;

// The platform shell: the application delegate that the application loop talks to. It owns the main
// window, the main view and the OpenGL ES context, runs the frame driver that calls the application's
// per-frame update, turns life-cycle callbacks into framework events and answers the framework's
// drawing requests. The framework reaches it through its class methods only.
class AppDelegate : public platform::ApplicationDelegate {
public:
    using AppFactory = App* (*)(int argc, char** argv);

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

    // Life cycle.
    bool didFinishLaunching() override;
    void didBecomeActive() override;
    void willResignActive() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    void willTerminate() override;
    void didReceiveMemoryWarning();
    // `platformOrientation` is the device's value: 0 unknown, 1 portrait ... 6 face down.
    void didRotate(int32_t platformOrientation);

    void initView(CreationSettings* settings, PlatformInfo* info);
    void startAnimation();
    void stopAnimation();
    void setAnimationFrameInterval(int32_t interval);
    void drawView();

    bool isForeground() const { return isForeground_; }
    bool isAnimating() const { return animating_; }
    int32_t updateMode() const { return updateMode_; }
    int32_t animationFrameInterval() const { return animationFrameInterval_; }
    platform::GlContext* context() const { return context_; }
    GenericGLView* mainView() const { return mainView_.get(); }

protected:
    virtual void createMainWindow();
    void sendSystemEvent(int32_t code);

private:
    void createGLContexts(PlatformInfo* info);
    std::unique_ptr<GenericGLView> createViewForScreen(bool mainScreen);
    void countFrame();
    void failStart(const char* why);

    AppFactory factory_;
    std::vector<std::string> arguments_;
    std::vector<char*> argv_;
    std::unique_ptr<CreationSettings> creationSettings_;
    std::unique_ptr<GenericGLView> mainView_;
    platform::GlContext* context_ = nullptr;
    std::vector<platform::GlContext*> extraContexts_;
    bool animating_ = false;
    int32_t updateMode_ = 0;
    int32_t animationFrameInterval_ = 1;
    double animationInterval_ = 1.0 / 60.0;
    int displayLinkTimer_ = 0;
    int animationTimer_ = 0;
    bool isForeground_ = false;
    int framesRun_ = 0;
};

} // namespace twf
