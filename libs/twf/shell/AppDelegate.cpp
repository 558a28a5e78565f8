#include "twf/shell/AppDelegate.h"

#include "platform/app/ApplicationMain.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/NotificationCenter.h"
#include "platform/app/RunLoop.h"
#include "platform/device/Device.h"
#include "platform/display/GlCalls.h"
#include "platform/display/HeldPicture.h"
#include "platform/image/PngWriter.h"
#include "platform/motion/Motion.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "twf/app/App.h"
#include "twf/core/Globals.h"
#include "twf/event/DisplayEvent.h"
#include "twf/input/InputEvents.h"
#include "twf/input/InputManager.h"
#include "twf/input/Keyboard.h"
#include "twf/log/Log.h"
#include "twf/text/Console.h"
#include "twf/thread/Thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace twf {
namespace {

AppDelegate* sharedDelegate = nullptr;
App* drivenApp = nullptr;

constexpr uint32_t kUpdateThreadStack = 65536;
constexpr uint32_t kPumpSleepUs = 1000;
// How long the main thread pauses between looks for the update thread's work while it waits for it.
constexpr uint32_t kServingPauseMilliseconds = 1;

// The screen's pixels are 1.5 times as long as wide from 960 up, or at least 1024 long.
bool isHighResolution(const platform::ScreenInfo& screen) {
    if (!screen.answersMode) return false;
    const int longer = std::max(screen.modeWidth, screen.modeHeight);
    const int shorter = std::min(screen.modeWidth, screen.modeHeight);
    return (longer >= 960 && shorter > 0 && longer * 2 == shorter * 3) || longer >= 1024;
}

// A mode's side as the 16-bit display record holds it: truncated, and held to the record's range.
uint16_t modeSide(float pixels) {
    const float held = std::clamp(pixels, 0.0f, static_cast<float>(UINT16_MAX));
    return static_cast<uint16_t>(held);
}

} // namespace

// Mode 3: frames on a thread of their own, which owns the main context while it runs. Frames follow the
// display's refresh rate; the events the main thread's callbacks send are delivered here, between frames.
// The thread starts while the application's initialization still runs on the main thread, with the
// context: it waits until the main thread hands the context over once that chain has finished.
class AppDelegate::UpdateThread : public Thread {
public:
    using Clock = std::chrono::steady_clock;

    explicit UpdateThread(double refreshRate)
        : Thread(kUpdateThreadStack),
          period_(std::chrono::duration_cast<Clock::duration>(
              std::chrono::duration<double>(1.0 / (refreshRate > 0 ? refreshRate : kDefaultRefreshRate)))) {}
    // The base would join only once the event queue is gone, while the thread may still deliver from it.
    ~UpdateThread() override { join(); }

    // Queues the event for the thread; false once the thread takes none any more.
    bool post(const CodeEvent& event) {
        std::lock_guard<std::mutex> hold(eventLock_);
        if (!takingEvents_) return false;
        events_.push_back(event);
        return true;
    }

    void run() override {
        App* app = waitForHandOver() ? drivenApp : nullptr;
        if (app) runFrames(*app);
        std::lock_guard<std::mutex> hold(eventLock_);
        takingEvents_ = false;
        ended_ = true;
    }

    // Joins on the main thread, which meanwhile runs the work the thread hands to the main loop: a
    // frame waiting for such work (a loading step that builds a view) ends instead of waiting forever.
    void endServingTheMainLoop() {
        platform::RunLoop& loop = platform::RunLoop::main();
        while (!ended_)
            if (!loop.runPerformed()) sleep(kServingPauseMilliseconds);
        join();
    }

    // The main thread let go of the context (true), or the thread is to end before its first frame.
    void handOver(bool frames) {
        std::lock_guard<std::mutex> hold(gateLock_);
        gateOpen_ = true;
        framesAllowed_ = frames;
        gate_.notify_all();
    }

private:
    bool waitForHandOver() {
        std::unique_lock<std::mutex> hold(gateLock_);
        gate_.wait(hold, [this] { return gateOpen_; });
        return framesAllowed_;
    }

    void runFrames(App& app) {
        app.acquireMainContext();
        if (!app.hasCurrentContext())
            logf(kStandardError, LogSeverity::Error, "error: the update thread has no OpenGL ES context\n");
        app.prepare(0);
        Clock::time_point next = Clock::now();
        while (app.isRunning()) {
            deliverEvents(app);
            app.update();
            if (sharedDelegate) sharedDelegate->countFrame();
            waitForNextFrame(next);
        }
        {
            std::lock_guard<std::mutex> hold(eventLock_);
            takingEvents_ = false;
        }
        deliverEvents(app);
        // A context stays bound to the thread that made it current: let go so the main thread can take it.
        platform::display().releaseThread();
    }

    void deliverEvents(App& app) {
        std::vector<CodeEvent> events;
        {
            std::lock_guard<std::mutex> hold(eventLock_);
            events.swap(events_);
        }
        for (CodeEvent& event : events)
            app.getEventManager().sendEvent(event);
    }

    // Frames keep to the period on average; one that ran later than a whole period starts the count anew.
    void waitForNextFrame(Clock::time_point& next) {
        next += period_;
        const Clock::time_point now = Clock::now();
        if (now < next)
            std::this_thread::sleep_until(next);
        else if (now - next > period_)
            next = now;
    }

    static constexpr double kDefaultRefreshRate = 60.0;

    const Clock::duration period_;
    std::mutex gateLock_;
    std::condition_variable gate_;
    bool gateOpen_ = false;
    bool framesAllowed_ = false;
    std::mutex eventLock_;
    std::vector<CodeEvent> events_;
    bool takingEvents_ = true;
    std::atomic<bool> ended_{false};
};

AppDelegate::AppDelegate(AppFactory factory, std::vector<std::string> arguments)
    : factory_(factory), arguments_(std::move(arguments)) {
    for (std::string& argument : arguments_)
        argv_.push_back(argument.data());
    argv_.push_back(nullptr);
}

AppDelegate::~AppDelegate() {
    stopAnimation();
    platform::NotificationCenter::defaultCenter().removeObserver(this, platform::kDeviceOrientationDidChange,
                                                                 nullptr);
    platform::setScreenObserver(nullptr);
    platform::setTouchReceiver(nullptr);
    secondView_.reset();
    mainView_.reset();
    overlayRenderer_.reset();
    overlay_.reset();
    if (platform::Display* display = platform::openedDisplay()) {
        for (platform::GlContext* extra : extraContexts_)
            display->destroyContext(extra);
        display->destroyContext(context_);
    }
    if (sharedDelegate == this) {
        sharedDelegate = nullptr;
        drivenApp = nullptr; // the application object outlives its shell; whoever ends the process frees it
    }
}

AppDelegate* AppDelegate::sharedInstance() {
    return sharedDelegate;
}

App* AppDelegate::drivenApplication() {
    return drivenApp;
}

void AppDelegate::InitView(CreationSettings* settings, PlatformInfo* info) {
    if (sharedDelegate) sharedDelegate->initView(settings, info);
}

GenericGLView* AppDelegate::viewForScreen(int32_t screen) const {
    if (screen == 0) return mainView_.get();
    if (screen == 1) return secondView_.get();
    return nullptr;
}

bool AppDelegate::Prepare(int32_t screen) {
    GenericGLView* view = sharedDelegate ? sharedDelegate->viewForScreen(screen) : nullptr;
    if (!view) return false;
    view->bind();
    return true;
}

void AppDelegate::Present(int32_t screen) {
    GenericGLView* view = sharedDelegate ? sharedDelegate->viewForScreen(screen) : nullptr;
    if (!view) return;
    if (screen == 0) {
        sharedDelegate->drawOverlay(*view);
        sharedDelegate->presentedThisFrame_ = true;
    }
    view->flush();
}

platform::View* AppDelegate::overlay() const {
    return overlay_.get();
}

// The overlay's views belong to the main thread: frames of the update thread leave them undrawn. They
// are drawn with ES 2 only.
void AppDelegate::drawOverlay(GenericGLView& view) {
    if (!overlay_ || overlay_->subviews().empty() || updateMode_ == UPDATE_THREAD || !context_ ||
        context_->api != platform::GlApi::ES2)
        return;
    if (!overlayRenderer_) overlayRenderer_ = std::make_unique<platform::ViewRenderer>();
    overlayRenderer_->draw(*overlay_, view.backingWidth(), view.backingHeight());
}

int32_t AppDelegate::GetFrameBufferAtScreenIndex(int32_t screen) {
    GenericGLView* view = sharedDelegate ? sharedDelegate->viewForScreen(screen) : nullptr;
    return view ? static_cast<int32_t>(view->viewFramebuffer()) : -1;
}

void AppDelegate::GetWindowSizeAtScreenIndex(int32_t screen, int32_t* width, int32_t* height) {
    *width = *height = 0;
    GenericGLView* view = sharedDelegate ? sharedDelegate->viewForScreen(screen) : nullptr;
    if (!view) return;
    const platform::ScreenInfo info =
        platform::display().screen(screen == 0 ? 0 : sharedDelegate->secondScreen_);
    *width = static_cast<int32_t>(info.pointWidth);
    *height = static_cast<int32_t>(info.pointHeight);
}

void AppDelegate::SetPictureTurns(int32_t screen, int32_t quarterTurns) {
    // Only the main screen is held in the hand; an external display shows its picture as drawn.
    platform::Display* display = platform::openedDisplay();
    if (screen == 0 && display) display->setPictureTurns(quarterTurns);
}

platform::GlContext* AppDelegate::GetMainContext() {
    return sharedDelegate ? sharedDelegate->context_ : nullptr;
}

int32_t AppDelegate::GetDisplayStatus(int32_t screen) {
    if (screen == 0) return DISPLAY_IN_USE;
    if (screen != 1 || !sharedDelegate) return DISPLAY_NOT_AVAILABLE;
    if (sharedDelegate->secondView_) return DISPLAY_IN_USE;
    if (!sharedDelegate->multipleScreenSupported_) return DISPLAY_NOT_AVAILABLE;
    return platform::display().screenCount() > 1 ? DISPLAY_AVAILABLE : DISPLAY_NOT_AVAILABLE;
}

bool AppDelegate::ConnectDisplay(int32_t screen) {
    if (screen != 1 || GetDisplayStatus(1) != DISPLAY_AVAILABLE) return false;
    platform::RunLoop::main().performOnMainThread([] {
        if (sharedDelegate) sharedDelegate->addScreen(1);
    });
    return true;
}

bool AppDelegate::DisconnectDisplay(int32_t screen) {
    if (screen != 1 || GetDisplayStatus(1) != DISPLAY_IN_USE) return false;
    // The list may have lost the display already (unplugged): give up whichever screen is shown.
    platform::RunLoop::main().performOnMainThread([] {
        if (sharedDelegate) sharedDelegate->removeScreen(sharedDelegate->secondScreen_);
    });
    return true;
}

bool AppDelegate::didFinishLaunching() {
    sharedDelegate = this;
    // A run driven by commands answers them line by line to whoever waits for the answers.
    if (platform::launchOptions().commands) std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return true;
}

void AppDelegate::didBecomeActive() {
    isForeground_ = true;
    if (!drivenApp && factory_) {
        drivenApp = factory_(static_cast<int>(arguments_.size()), argv_.data());
        if (!drivenApp) {
            failStart("the game factory made no application");
        } else if (!drivenApp->launch()) {
            failStart("the application's initialization failed");
        }
        launched_ = true;
        handContextToUpdateThread();
    }
    if (GetDisplayStatus(1) == DISPLAY_AVAILABLE) addScreen(1);
    sendSystemEvent(SYSTEM_BECAME_ACTIVE);
}

// The update thread makes the main context current, which it cannot while this thread holds it.
void AppDelegate::handContextToUpdateThread() {
    if (!updateThread_) return;
    platform::display().makeCurrent(nullptr);
    updateThread_->handOver(true);
}

void AppDelegate::willResignActive() {
    DisconnectDisplay(1);
    isForeground_ = false;
    sendSystemEvent(SYSTEM_WILL_RESIGN_ACTIVE);
}

void AppDelegate::didEnterBackground() {
    isForeground_ = false;
    sendSystemEvent(SYSTEM_ENTERED_BACKGROUND);
}

void AppDelegate::willEnterForeground() {
    isForeground_ = true;
    sendSystemEvent(SYSTEM_WILL_ENTER_FOREGROUND);
}

void AppDelegate::willTerminate() {
    isForeground_ = false;
    observingRotation_ = false;
    platform::NotificationCenter::defaultCenter().removeObserver(this, platform::kDeviceOrientationDidChange,
                                                                 nullptr);
    sendSystemEvent(SYSTEM_WILL_TERMINATE);
}

void AppDelegate::didReceiveMemoryWarning() {
    sendSystemEvent(SYSTEM_MEMORY_WARNING);
}

void AppDelegate::didRotate(int32_t platformOrientation) {
    if (!observingRotation_) return;
    sendCodeEvent(makeCodeEvent(AET_ORIENTATION, platformOrientation - 1));
}

bool AppDelegate::recreateContext() {
    platform::Display& display = platform::display();
    if (!context_ || !mainView_ || updateThread_ || secondView_ || !extraContexts_.empty() ||
        !display.makeCurrent(context_))
        return false;
    sendSystemEvent(SYSTEM_CONTEXT_WILL_BE_LOST);
    overlayRenderer_.reset();
    mainView_->destroyFrameBuffer();
    const platform::GlApi api = context_->api;
    display.destroyContext(context_);
    context_ = display.createContext(api, nullptr);
    mainView_->setContext(context_);
    if (!context_ || !mainView_->initWithFrame(creationSettings_->width, creationSettings_->height)) {
        logf(kStandardError, LogSeverity::Fatal, "The graphics context could not be made again\n");
        platform::endApplication(1);
        return false;
    }
    sendSystemEvent(SYSTEM_CONTEXT_RECREATED);
    return true;
}

void AppDelegate::sendSystemEvent(int32_t code) {
    sendCodeEvent(makeCodeEvent(AET_SYSTEM, code));
}

// While the update thread runs the frames, it delivers the event between two of them.
void AppDelegate::sendCodeEvent(CodeEvent event) {
    if (!drivenApp) return;
    if (updateThread_ && updateThread_->post(event)) return;
    drivenApp->getEventManager().sendEvent(event);
}

void AppDelegate::failStart(const char* why) {
    logf(kStandardError, LogSeverity::Fatal, "Cannot start: %s\n", why);
    platform::endApplication(1);
}

void AppDelegate::initView(CreationSettings* settings, PlatformInfo* info) {
    const platform::ScreenInfo screen = platform::display().mainScreen();
    float scale = 1.0f;
    if (screen.answersScale && isHighResolution(screen)) scale = screen.scale;
    if (scale < 1.0f) scale = 1.0f;
    settings->contentScale = scale;
    settings->width = static_cast<int32_t>(screen.pointWidth * scale);
    settings->height = static_cast<int32_t>(screen.pointHeight * scale);
    if ((settings->renderApi & 3) == 0) settings->renderApi = 3;
    creationSettings_ = std::make_unique<CreationSettings>(*settings);
    createGLContexts(info);

    const std::string& version = platform::deviceFacts().systemVersion;
    updateMode_ = settings->updateMode;
    if (updateMode_ == DISPLAY_LINK && platform::compareVersions(version, "3.1") < 0)
        updateMode_ = REPEATING_TIMER;
    multipleScreenSupported_ = platform::compareVersions(version, "3.2") >= 0;
    platform::log("Multiple screen supported: %d\n", multipleScreenSupported_ ? 1 : 0);

    createMainWindow();
    observingRotation_ = true;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::kDeviceOrientationDidChange, nullptr,
        [this](const platform::Notification&) { didRotate(platform::deviceOrientation()); });
    if (multipleScreenSupported_) platform::setScreenObserver(this);
    startAnimation();
}

void AppDelegate::createGLContexts(PlatformInfo* info) {
    platform::Display& display = platform::display();
    context_ = nullptr;
    const int32_t api = creationSettings_->renderApi;
    if ((api & 3) == 0) return;
    if (api & 2) context_ = display.createContext(platform::GlApi::ES2, nullptr);
    if (!context_ && (api & 1)) context_ = display.createContext(platform::GlApi::ES1, nullptr);
    if (context_) {
        // The platform info holds as many extra contexts as it has room for, no more.
        const int extra = std::min<int>(creationSettings_->sharedContexts, PlatformInfo::kMaxExtraContexts);
        for (int i = 0; i < extra; ++i) {
            platform::GlContext* shared = display.createContext(context_->api, context_);
            extraContexts_.push_back(shared);
            info->extraContexts[i] = shared;
        }
    }
    if (!context_ || !display.makeCurrent(context_)) {
        print("Error while creating OpenGL context....");
        failStart("no OpenGL ES context could be made");
    }
}

void AppDelegate::createMainWindow() {
    platform::display().showWindow(0, creationSettings_->width, creationSettings_->height);
    const platform::ScreenInfo main = platform::display().mainScreen();
    overlay_ = std::make_unique<platform::Window>(platform::Rect{0, 0, main.pointWidth, main.pointHeight});
    mainView_ = createViewForScreen(0);
    platform::setTouchReceiver(static_cast<MainGLView*>(mainView_.get()));
}

std::unique_ptr<GenericGLView> AppDelegate::createViewForScreen(int screen) {
    std::unique_ptr<GenericGLView> view =
        screen == 0 ? std::make_unique<MainGLView>() : std::make_unique<GenericGLView>();
    view->setCreationSettings(creationSettings_.get());
    view->setContext(context_);
    view->setWindow(screen == 0 ? 0 : 1);
    if (context_) view->initWithFrame(creationSettings_->width, creationSettings_->height);
    return view;
}

void AppDelegate::onScreenConnected(int screen) {
    platform::log("handleScreenConnectNotification\n");
    addScreen(screen);
}

void AppDelegate::onScreenDisconnected(int screen) {
    platform::log("handleScreenDisconnectNotification\n");
    removeScreen(screen);
}

void AppDelegate::addScreen(int screen) {
    removeScreen(screen);
    platform::Display& display = platform::display();
    if (display.screenCount() < 2 || screen != 1) return;
    DisplayEvent request = makeDisplayEvent(DisplayEvent::OFFERED);
    const std::vector<platform::ScreenMode> modes = display.screen(screen).modes;
    // The record has room for 16 modes; further ones are not offered.
    const size_t offered = std::min<size_t>(modes.size(), DisplayEvent::kMaxModes);
    for (size_t i = 0; i < offered; ++i) {
        platform::log("Screen mode #%d %fx%f\n", static_cast<int>(i), modes[i].width, modes[i].height);
        const DisplayEvent::Mode& selected = request.modes[request.selectedMode];
        if (i > 0 && modes[i].width * modes[i].height < float(selected.width) * float(selected.height))
            request.selectedMode = static_cast<uint8_t>(i);
        request.modes[i] = DisplayEvent::Mode{modeSide(modes[i].width), modeSide(modes[i].height)};
        ++request.modeCount;
    }
    const bool accepted = drivenApp && drivenApp->getEventManager().sendEvent(request);
    if (!accepted || request.selectedMode >= request.modeCount) {
        platform::log("User abort usage of second display\n");
        return;
    }
    display.setCurrentMode(screen, request.selectedMode);
    createSecondWindow(screen);
    DisplayEvent connected = makeDisplayEvent(DisplayEvent::CONNECTED);
    connected.modes[0] = request.modes[request.selectedMode];
    drivenApp->getEventManager().postEvent(connected);
}

void AppDelegate::createSecondWindow(int screen) {
    const platform::ScreenInfo info = platform::display().screen(screen);
    platform::display().showWindow(1, static_cast<int>(info.pointWidth), static_cast<int>(info.pointHeight));
    secondScreen_ = screen;
    secondView_ = createViewForScreen(screen);
    platform::log("Second window created: %fx%f\n", info.pointWidth, info.pointHeight);
}

void AppDelegate::removeScreen(int screen) {
    if (!secondView_ || secondScreen_ != screen) return;
    DisplayEvent disconnecting = makeDisplayEvent(DisplayEvent::DISCONNECTING);
    if (drivenApp) drivenApp->getEventManager().sendEvent(disconnecting);
    secondView_.reset();
    platform::display().hideWindow(1);
    secondScreen_ = -1;
    platform::log("Second window destroyed\n");
    DisplayEvent disconnected = makeDisplayEvent(DisplayEvent::DISCONNECTED);
    if (drivenApp) drivenApp->getEventManager().postEvent(disconnected);
}

void AppDelegate::startAnimation() {
    if (animating_) return;
    platform::RunLoop& loop = platform::RunLoop::main();
    switch (updateMode_) {
    case DISPLAY_LINK: {
        const double refresh = platform::display().mainScreen().refreshRate;
        displayLinkTimer_ = loop.addTimer(animationFrameInterval_ / refresh, true, [this] { drawView(); });
        break;
    }
    case REPEATING_TIMER:
        animationTimer_ = loop.addTimer(animationInterval_, true, [this] { drawView(); });
        break;
    case UPDATE_THREAD:
        if (!updateThread_) {
            // Our threads are POSIX threads from the start: there is no separate multithreaded mode to enter.
            platform::log("Multithreaded mode is already enabled\n");
            updateThread_ = std::make_unique<UpdateThread>(platform::display().mainScreen().refreshRate);
            updateThread_->start(THREAD_PRIORITY_NORMAL);
            if (launched_) handContextToUpdateThread();
        }
        break;
    case EVENT_PUMP:
        animationTimer_ = loop.addTimer(animationInterval_, false, [this] { drawViewEventPump(); });
        break;
    default:
        return;
    }
    animating_ = true;
}

void AppDelegate::stopAnimation() {
    if (!animating_) return;
    platform::RunLoop& loop = platform::RunLoop::main();
    if (displayLinkTimer_) loop.removeTimer(displayLinkTimer_);
    if (animationTimer_) loop.removeTimer(animationTimer_);
    displayLinkTimer_ = animationTimer_ = 0;
    if (updateThread_) {
        if (drivenApp) drivenApp->stop();
        updateThread_->handOver(false); // a thread still waiting for the context ends
        updateThread_->endServingTheMainLoop();
        updateThread_.reset();
        // This thread is the framework's main thread again, with the context.
        if (drivenApp)
            drivenApp->acquireMainContext();
        else
            platform::display().makeCurrent(context_);
    }
    animating_ = false;
}

void AppDelegate::setAnimationFrameInterval(int32_t interval) {
    if (interval < 1) return;
    animationFrameInterval_ = interval;
    if (animating_) {
        stopAnimation();
        startAnimation();
    }
}

void AppDelegate::drawView() {
    if (!drivenApp) return;
    drivenApp->update();
    countFrame();
}

void AppDelegate::drawViewEventPump() {
    platform::RunLoop& loop = platform::RunLoop::main();
    animationTimer_ = 0; // the one-shot timer has fired
    if (isForeground_ && useEventPump_) {
        platform::log("Start pump events\n");
        while (isForeground_ && useEventPump_ && !loop.isStopping())
            pumpEvents(kPumpSleepUs, true);
        platform::log("Stop pump events\n");
    } else if (isForeground_) {
        drawView();
    } else if (drivenApp) {
        drivenApp->update();
        countFrame();
    }
    if (animating_) {
        stopAnimation();
        startAnimation();
    }
}

void AppDelegate::pumpEvents(uint32_t microseconds, bool draw) {
    platform::RunLoop& loop = platform::RunLoop::main();
    while (loop.runOnce() && !loop.isStopping()) {
    }
    if (draw && !loop.isStopping()) drawView();
    usleep(microseconds);
}

// A desktop run may tap the picture at given frames, as a finger on the panel would.
void AppDelegate::tapAfterFrame() {
    for (const platform::LaunchOptions::Tap& tap : platform::launchOptions().taps) {
        const bool down = tap.frame == framesRun_;
        if (!down && tap.frame + 1 != framesRun_) continue;
        touchView(down ? platform::TouchReceiver::Phase::Began : platform::TouchReceiver::Phase::Ended,
                  float(tap.x), float(tap.y));
    }
}

// One finger at a point of the picture as held.
void AppDelegate::touchView(platform::TouchReceiver::Phase phase, float heldX, float heldY) {
    static const char kTapFinger = 0;
    auto* view = dynamic_cast<MainGLView*>(mainView_.get());
    App* app = drivenApplication();
    if (!view || !app || app->getContentScale() <= 0.0f) return;
    float x = 0.0f, y = 0.0f;
    platform::heldToPanel(platform::display().pictureTurns(), float(view->backingWidth()),
                          float(view->backingHeight()), heldX, heldY, x, y);
    const float scale = app->getContentScale();
    view->onTouch(phase, &kTapFinger, x / scale, y / scale);
}

// The commands of standard input: a gesture takes one finger step a frame, the lines after it wait
// for it; every other line runs at once.
void AppDelegate::runCommandsOfFrame() {
    if (!platform::launchOptions().commands) return;
    commands_.readFrom(STDIN_FILENO);
    using Step = ShellCommands::FingerStep;
    using Phase = platform::TouchReceiver::Phase;
    while (ShellCommands::Entry* entry = commands_.current()) {
        if (entry->gesture && entry->nextStep < entry->steps.size()) {
            const Step& step = entry->steps[entry->nextStep++];
            if (step.phase == Step::kIdle) return;
            const Phase phase = step.phase == Step::kBegan   ? Phase::Began
                                : step.phase == Step::kMoved ? Phase::Moved
                                                             : Phase::Ended;
            touchView(phase, step.x, step.y);
            return;
        }
        runCommandLine(*entry);
        commands_.finishCurrent();
    }
}

void AppDelegate::runCommandLine(const ShellCommands::Entry& entry) {
    const std::string& line = entry.line;
    constexpr char kScreenshot[] = "screenshot ";
    bool done = entry.gesture;
    if (!entry.error.empty()) {
        logf(kStandardOutput, LogSeverity::Warning, "Command failed: %s\n", entry.error.c_str());
        return;
    }
    if (line == "quit") {
        // The run ends after this frame as at its last one: answered first, since nothing runs after.
        logf(kStandardOutput, LogSeverity::Info, "Command done: %s\n", line.c_str());
        platform::endApplication(0);
        return;
    }
    if (line == "recreate-context") {
        done = recreateContext();
        if (!done) logf(kStandardOutput, LogSeverity::Warning, "Command failed: %s\n", line.c_str());
    } else if (line == "lose-focus" || line == "regain-focus") {
        platform::postFocusChange(line == "regain-focus");
        done = true;
    } else if (line.compare(0, sizeof(kScreenshot) - 1, kScreenshot) == 0) {
        const std::string path = line.substr(sizeof(kScreenshot) - 1);
        done = saveScreenshot(path);
        if (!done)
            logf(kStandardOutput, LogSeverity::Warning, "Command failed: no screenshot %s\n", path.c_str());
    } else if (!done) {
        App* app = drivenApplication();
        done = app && app->runCommand(line);
        if (!done)
            logf(kStandardOutput, LogSeverity::Warning, "Command failed: unknown command %s\n", line.c_str());
    }
    if (done) logf(kStandardOutput, LogSeverity::Info, "Command done: %s\n", line.c_str());
}

// The keys asked for on the command line reach the game as a keyboard's would, in the next frame.
void AppDelegate::pressKeysOfFrame() {
    if (!drivenApp) return;
    for (const platform::KeyPress& press : platform::launchOptions().keyPresses) {
        if (press.frame != framesRun_) continue;
        for (const bool pressed : {true, false})
            MainGLView::postKey(pressed, press.key);
    }
}

// A desktop run may be limited to a number of frames, and may save a picture of one of them (the last
// unless another is named).
void AppDelegate::presentOverlayOfIdleFrame() {
    const bool presented = presentedThisFrame_;
    presentedThisFrame_ = false;
    // An application that has ended has let its drawing go.
    if (presented || !drivenApp || !drivenApp->isRunning() || updateMode_ == UPDATE_THREAD || !mainView_ ||
        !overlay_ || overlay_->subviews().empty())
        return;
    drawOverlay(*mainView_);
    mainView_->flush();
}

void AppDelegate::countFrame() {
    const platform::LaunchOptions& options = platform::launchOptions();
    presentOverlayOfIdleFrame();
    ++framesRun_;
    tapAfterFrame();
    pressKeysOfFrame();
    runCommandsOfFrame();
    const int pictureFrame = options.screenshotFrame > 0 ? options.screenshotFrame : options.frameLimit;
    if (!options.screenshotPath.empty() && framesRun_ == pictureFrame &&
        !saveScreenshot(options.screenshotPath)) {
        logf(kStandardError, LogSeverity::Error, "Could not write the screenshot %s\n",
             options.screenshotPath.c_str());
        platform::endApplication(1);
        return;
    }
    if (options.frameLimit > 0 && framesRun_ == options.frameLimit) platform::endApplication(0);
}

bool AppDelegate::saveScreenshot(const std::string& path) {
    if (!mainView_ || !context_ || !platform::display().makeCurrent(context_)) return false;
    const int width = mainView_->backingWidth();
    const int height = mainView_->backingHeight();
    const platform::GlCallTable& gl = platform::glCallTable(context_->api);
    gl.bindFramebuffer(GL_FRAMEBUFFER, mainView_->shownFramebuffer());
    // The picture is saved as the player holds the screen, as the window shows it.
    const int turns = platform::display().pictureTurns();
    int heldWidth = 0, heldHeight = 0;
    platform::heldSize(turns, width, height, heldWidth, heldHeight);
    std::vector<uint8_t> pixels;
    const bool saved =
        platform::display().readPixels(width, height, pixels) &&
        platform::writePng(path, heldWidth, heldHeight, platform::turnToHeld(turns, width, height, pixels));
    gl.bindFramebuffer(GL_FRAMEBUFFER, mainView_->viewFramebuffer());
    return saved;
}

} // namespace twf
