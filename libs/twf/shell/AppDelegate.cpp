#include "twf/shell/AppDelegate.h"

#include "platform/app/LaunchOptions.h"
#include "platform/app/RunLoop.h"
#include "platform/image/PngWriter.h"
#include "twf/app/App.h"
#include "twf/core/Globals.h"
#include "twf/text/Console.h"

#include <algorithm>
#include <cstdio>

namespace twf {
namespace {

AppDelegate* sharedDelegate = nullptr;
App* drivenApp = nullptr;

} // namespace

AppDelegate::AppDelegate(AppFactory factory, std::vector<std::string> arguments)
    : factory_(factory), arguments_(std::move(arguments)) {
    for (std::string& argument : arguments_)
        argv_.push_back(argument.data());
    argv_.push_back(nullptr);
}

AppDelegate::~AppDelegate() {
    stopAnimation();
    mainView_.reset();
    platform::Display* display = platform::openedDisplay();
    if (display) {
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

bool AppDelegate::Prepare(int32_t screen) {
    if (!sharedDelegate || screen != 0 || !sharedDelegate->mainView_) return false;
    sharedDelegate->mainView_->bind();
    return true;
}

void AppDelegate::Present(int32_t screen) {
    if (sharedDelegate && screen == 0 && sharedDelegate->mainView_) sharedDelegate->mainView_->flush();
}

int32_t AppDelegate::GetFrameBufferAtScreenIndex(int32_t screen) {
    if (!sharedDelegate || screen != 0 || !sharedDelegate->mainView_) return -1;
    return static_cast<int32_t>(sharedDelegate->mainView_->viewFramebuffer());
}

void AppDelegate::GetWindowSizeAtScreenIndex(int32_t screen, int32_t* width, int32_t* height) {
    *width = *height = 0;
    if (!sharedDelegate || screen != 0 || !sharedDelegate->mainView_) return;
    const platform::ScreenInfo info = platform::display().mainScreen();
    *width = static_cast<int32_t>(info.pointWidth);
    *height = static_cast<int32_t>(info.pointHeight);
}

platform::GlContext* AppDelegate::GetMainContext() {
    return sharedDelegate ? sharedDelegate->context_ : nullptr;
}

bool AppDelegate::didFinishLaunching() {
    sharedDelegate = this;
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
    }
    sendSystemEvent(SYSTEM_BECAME_ACTIVE);
}

void AppDelegate::willResignActive() {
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
    sendSystemEvent(SYSTEM_WILL_TERMINATE);
}

void AppDelegate::didReceiveMemoryWarning() {
    sendSystemEvent(SYSTEM_MEMORY_WARNING);
}

void AppDelegate::didRotate(int32_t platformOrientation) {
    if (!drivenApp) return;
    CodeEvent event = makeCodeEvent(AET_ORIENTATION, platformOrientation - 1);
    drivenApp->getEventManager().sendEvent(event);
}

void AppDelegate::sendSystemEvent(int32_t code) {
    if (!drivenApp) return;
    CodeEvent event = makeCodeEvent(AET_SYSTEM, code);
    drivenApp->getEventManager().sendEvent(event);
}

void AppDelegate::failStart(const char* why) {
    std::fprintf(stderr, "Cannot start: %s\n", why);
    platform::endApplication(1);
}

void AppDelegate::initView(CreationSettings* settings, PlatformInfo* info) {
    const platform::ScreenInfo screen = platform::display().mainScreen();
    float scale = 1.0f;
    if (screen.answersScale && screen.answersMode) {
        const int longer = std::max(screen.modeWidth, screen.modeHeight);
        const int shorter = std::min(screen.modeWidth, screen.modeHeight);
        const bool highResolution =
            (longer >= 960 && shorter > 0 && longer * 2 == shorter * 3) || longer >= 1024;
        if (highResolution) scale = screen.scale;
    }
    if (scale < 1.0f) scale = 1.0f;
    settings->contentScale = scale;
    settings->width = static_cast<int32_t>(screen.pointWidth * scale);
    settings->height = static_cast<int32_t>(screen.pointHeight * scale);
    if ((settings->renderApi & 3) == 0) settings->renderApi = 3;
    creationSettings_ = std::make_unique<CreationSettings>(*settings);
    createGLContexts(info);
    updateMode_ = settings->updateMode;
    createMainWindow();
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
    platform::display().showWindow(creationSettings_->width, creationSettings_->height);
    mainView_ = createViewForScreen(true);
}

std::unique_ptr<GenericGLView> AppDelegate::createViewForScreen(bool mainScreen) {
    std::unique_ptr<GenericGLView> view =
        mainScreen ? std::make_unique<MainGLView>() : std::make_unique<GenericGLView>();
    view->setCreationSettings(creationSettings_.get());
    view->setContext(context_);
    if (context_) view->initWithFrame(creationSettings_->width, creationSettings_->height);
    return view;
}

void AppDelegate::startAnimation() {
    if (animating_) return;
    platform::RunLoop& loop = platform::RunLoop::main();
    switch (updateMode_) {
    case 1: {
        const double refresh = platform::display().mainScreen().refreshRate;
        displayLinkTimer_ = loop.addTimer(animationFrameInterval_ / refresh, true, [this] { drawView(); });
        break;
    }
    case 2:
        animationTimer_ = loop.addTimer(animationInterval_, true, [this] { drawView(); });
        break;
    default:
        return; // the update thread and the event pump come with the full shell
    }
    animating_ = true;
}

void AppDelegate::stopAnimation() {
    if (!animating_) return;
    platform::RunLoop& loop = platform::RunLoop::main();
    if (displayLinkTimer_) loop.removeTimer(displayLinkTimer_);
    if (animationTimer_) loop.removeTimer(animationTimer_);
    displayLinkTimer_ = animationTimer_ = 0;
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

// A desktop run may be limited to a number of frames, ending with a picture of the last one.
void AppDelegate::countFrame() {
    const platform::LaunchOptions& options = platform::launchOptions();
    ++framesRun_;
    if (options.frameLimit < 0 || framesRun_ < options.frameLimit) return;
    if (!options.screenshotPath.empty()) {
        std::vector<uint8_t> pixels;
        const int width = mainView_ ? mainView_->backingWidth() : 0;
        const int height = mainView_ ? mainView_->backingHeight() : 0;
        const bool saved = Prepare(0) && platform::display().readPixels(width, height, pixels) &&
                           platform::writePng(options.screenshotPath, width, height, pixels);
        if (!saved) {
            std::fprintf(stderr, "Could not write the screenshot %s\n", options.screenshotPath.c_str());
            platform::endApplication(1);
            return;
        }
    }
    platform::endApplication(0);
}

} // namespace twf
