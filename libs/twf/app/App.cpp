#include "twf/app/App.h"

#include "platform/app/Bundle.h"
#include "platform/app/LaunchOptions.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/display/Display.h"
#include "platform/keychain/Keychain.h"
#include "twf/app/FtpThread.h"
#include "twf/core/Globals.h"
#include "twf/core/Int16Range.h"
#include "twf/log/Log.h"
#include "twf/shell/AppDelegate.h"
#include "twf/text/Format.h"

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace twf {
namespace {

App* appInstance = nullptr;
ImplAppBase* implInstance = nullptr;

constexpr size_t kPathLength = 1024;
// The views' stencil buffer when the settings ask for one.
constexpr int32_t kStencilBufferBits = 8;

void makeFolder(const char* path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        logf(kStandardError, LogSeverity::Error, "Cannot create the folder %s: %s\n", path,
             error.message().c_str());
}

} // namespace

// The user defaults' file in the preferences folder and the keychain's in the keychains folder,
// named after the bundle.
constexpr char kDefaultsSuffix[] = ".defaults";
constexpr char kKeychainSuffix[] = ".keychain";

class App::Impl : public ImplAppBase {
public:
    explicit Impl(App& app) {
        implInstance = this;
        const std::string bundle = platform::mainBundlePath();
        if (bundle.empty() || bundle.size() >= kPathLength) return;
        char bundlePath[kPathLength];
        char documentsPath[kPathLength];
        char tempPath[kPathLength];
        Sprintf_s(homePath_, "%s/..", bundle.c_str());
        Sprintf_s(documentsPath, "%s/../Documents/", bundle.c_str());
        Sprintf_s(tempPath, "%s/../temp/", bundle.c_str());
        if (chdir(bundle.c_str()) != 0) return;
        Sprintf_s(bundlePath, "%s/", bundle.c_str());
        app.getFs().setBundlePath(bundlePath);
        app.getFs().setDocumentsPath(documentsPath);
        app.getFs().setTempPath(tempPath);
        // The device's sandbox comes with these folders; here the first start makes them, or nothing
        // saved under them would ever be written.
        char cachesPath[kPathLength];
        char sandboxTempPath[kPathLength];
        Sprintf_s(cachesPath, "%s/../Library/Caches/", bundle.c_str());
        Sprintf_s(sandboxTempPath, "%s/../tmp/", bundle.c_str());
        makeFolder(documentsPath);
        makeFolder(cachesPath);
        makeFolder(sandboxTempPath);
        char preferencesPath[kPathLength];
        Sprintf_s(preferencesPath, "%s/../Library/Preferences/", bundle.c_str());
        makeFolder(preferencesPath);
        platform::setUserDefaultsFile(std::string(preferencesPath) + platform::mainBundleIdentifier() +
                                      kDefaultsSuffix);
        // The keychain's items last across runs in a file only the user may read.
        char keychainsPath[kPathLength];
        Sprintf_s(keychainsPath, "%s/../Library/Keychains/", bundle.c_str());
        makeFolder(keychainsPath);
        std::error_code notOwnerOnly;
        std::filesystem::permissions(keychainsPath, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, notOwnerOnly);
        platform::setKeychainFile(std::string(keychainsPath) + platform::mainBundleIdentifier() +
                                  kKeychainSuffix);
    }
    ~Impl() override {
        if (implInstance == this) implInstance = nullptr;
    }

    void present(int32_t screen) override { AppDelegate::Present(screen); }

    void startFileServer() {
        if (homePath_[0] != '\0') ftpThread_.begin(homePath_, THREAD_PRIORITY_NORMAL);
    }
    void stopFileServer() { ftpThread_.stop(); }

private:
    FtpThread ftpThread_;
    char homePath_[kPathLength] = {}; // the development file server's root
};

App::App() {
    impl_ = std::make_unique<Impl>(*this);
    appInstance = this;
    if (Globals* globals = Globals::getInstance()) globals->app = this;
    eventManager_.addEventReceiver(this, 200, {});
}

App::~App() {
    impl_->stopFileServer();
    eventManager_.removeEventReceiver(this);
    if (Globals* globals = Globals::getInstance()) {
        globals->deinit();
        if (globals->app == this) globals->app = nullptr;
    }
    if (appInstance == this) appInstance = nullptr;
}

App* App::getInstance() {
    return appInstance;
}

bool App::launch() {
    platformInfo_.extraContexts[0] = nullptr;
    Globals* globals = Globals::getInstance();
    if (globals) globals->init();
    // The frame driver asked for on the command line takes the place of the application's own.
    if (const int mode = platform::launchOptions().updateMode) settings_.updateMode = mode;
    if (!init(settings_)) return false;
    if (globals) globals->onThreadStart();
    return true;
}

bool App::init(CreationSettings& settings) {
    contentScale_ = settings.contentScale;
    running_ = true;
    AppDelegate::InitView(&settings, &platformInfo_);
    windowWidth_ = settings.width;
    windowHeight_ = settings.height;
    contentScale_ = settings.contentScale;
    if (settings.allowedOrientations == 0)
        settings.allowedOrientations = ORIENTATION_LANDSCAPE_RIGHT | ORIENTATION_LANDSCAPE_LEFT;
    allowedOrientations_ = settings.allowedOrientations;
    // The display starts turned to the initial orientation; touches are turned the same way until the
    // first orientation event.
    if ((settings.initialOrientation & allowedOrientations_) != 0) orientation_ = settings.initialOrientation;
    if (settings.ftpServer) impl_->startFileServer();
    return true;
}

void App::deinit() {
    if (Globals* globals = Globals::getInstance()) globals->deinit();
}

void App::run() {
    running_ = true;
    do {
        update();
    } while (running_);
}

void App::update() {
    inputManager_.update();
    eventManager_.dispatchQueuedEvents();
}

bool App::setOrientation(int32_t orientation) {
    if ((orientation & allowedOrientations_) == 0) return false;
    orientation_ = orientation;
    return true;
}

void App::setWindowMetrics(int32_t width, int32_t height, float contentScale) {
    windowWidth_ = width;
    windowHeight_ = height;
    contentScale_ = contentScale;
}

void App::getScreenSize(int32_t* width, int32_t* height, int32_t screen) const {
    if (screen != 0) {
        AppDelegate::GetWindowSizeAtScreenIndex(screen, width, height);
        return;
    }
    *width = windowWidth_;
    *height = windowHeight_;
}

void App::getWindowSize(int32_t* width, int32_t* height, int32_t screen) const {
    getScreenSize(width, height, screen);
    if (screen == 0 && sideways()) std::swap(*width, *height);
}

ScreenPoint App::normalizedToScreen(NormalizedPoint point) const {
    int32_t width = 0, height = 0;
    getWindowSize(&width, &height, 0);
    return ScreenPoint{holdToInt16(point.x * static_cast<float>(width)),
                       holdToInt16(point.y * static_cast<float>(height))};
}

NormalizedPoint App::screenToNormalized(ScreenPoint point) const {
    int32_t width = 0, height = 0;
    getWindowSize(&width, &height, 0);
    return NormalizedPoint{static_cast<float>(point.x) / static_cast<float>(width),
                           static_cast<float>(point.y) / static_cast<float>(height)};
}

ScreenPoint App::viewToScreen(ViewPoint point) const {
    const int32_t x = holdToInt16(point.x * contentScale_);
    const int32_t y = holdToInt16(point.y * contentScale_);
    const int32_t w = windowWidth_;
    const int32_t h = windowHeight_;
    switch (orientation_) {
    case ORIENTATION_LANDSCAPE_LEFT:
        return ScreenPoint{holdToInt16(h - y), holdToInt16(x)};
    case ORIENTATION_LANDSCAPE_RIGHT:
        return ScreenPoint{holdToInt16(y), holdToInt16(w - x)};
    case ORIENTATION_PORTRAIT_UPSIDE_DOWN:
        return ScreenPoint{holdToInt16(w - x), holdToInt16(h - y)};
    default:
        return ScreenPoint{holdToInt16(x), holdToInt16(y)};
    }
}

const ContextSettings& App::getContextSettings() {
    contextSettings_.renderApi = settings_.renderApi;
    contextSettings_.sharedContexts = settings_.sharedContexts;
    contextSettings_.colorBits = settings_.colorBits;
    contextSettings_.depthBits = settings_.depthBits;
    contextSettings_.stencilBits = settings_.stencil ? kStencilBufferBits : 0;
    contextSettings_.msaa = settings_.msaa;
    return contextSettings_;
}

bool App::prepare(int32_t screen) {
    return AppDelegate::Prepare(screen);
}

void App::present(int32_t screen) {
    if (implInstance) implInstance->present(screen);
}

int32_t App::getFrameBuffer(int32_t screen) const {
    return AppDelegate::GetFrameBufferAtScreenIndex(screen);
}

bool App::hasCurrentContext() const {
    platform::Display* display = platform::openedDisplay();
    return display && display->currentContext() != nullptr;
}

void App::acquireMainContext() {
    platform::display().makeCurrent(AppDelegate::GetMainContext());
    if (Globals* globals = Globals::getInstance()) globals->setMainThread(pthread_self());
}

bool App::releaseThreadContext() {
    ScopedLock<SpinLock> hold(contextLock_);
    platform::Display* display = platform::openedDisplay();
    platform::GlContext* current = display ? display->currentContext() : nullptr;
    if (!current || current == AppDelegate::GetMainContext()) return false;
    return display->makeCurrent(nullptr);
}

} // namespace twf
