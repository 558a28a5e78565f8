/*
 * Brings the engine up, drives it each frame and takes it down again. The framework calls init,
 * then update for each frame, and destroy at the end; system events arrive through onEvent. The
 * device wrapper supplies the video driver, file system and scene manager, so it is set up before
 * their users and shut down after the references to them are dropped. The pause flag is shared by
 * the whole process, while the other services belong to the application object.
 */
#include "core/app/Application.h"

#include "core/app/StartupLog.h"
#include "core/constants/ConstantsTable.h"
#include "core/input/GestureManager.h"
#include "core/localization/LocalizationService.h"
#include "core/memory/GameNew.h"
#include "core/memory/UnitHeap.h"
#include "game/ui/common/MenuQueries.h"
#include "lumora/core/Printer.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/IVideoDriver.h"
#include "twf/log/Log.h"

#include <atomic>
#include <cstring>
#include <unistd.h>

namespace {

std::atomic<bool> paused{false};

constexpr const char* kExtraDataDirectories[] = {"../Library/Caches/", "./data/", "."};
constexpr size_t kMaxWorkingDirectory = 512;

} // namespace

Application::Application() {
    // The pause flag is process-wide; a new application starts running even if an earlier one in
    // this process was paused when it ended.
    paused = false;
    twf::logf(twf::kStandardError, twf::LogSeverity::Info, "Application()\n");
    Log("Application start");
}

Application::~Application() = default;

Application* Application::GetInstance() {
    // The cast is unchecked: the framework's running app must be an Application.
    return static_cast<Application*>(twf::App::getInstance());
}

void Application::Log(const char* message) {
    core::LogStartup(message);
}

bool Application::IsPaused() {
    return paused;
}

void Application::Pause() {
    paused = true;
}

void Application::Resume() {
    paused = false;
    if (videoDriver_) videoDriver_->notifyResume();
}

void Application::SetVideoDriver(lumora::video::IVideoDriver* driver) {
    videoDriver_ = driver;
}

void Application::SetSceneManager(lumora::scene::CSceneManager* manager) {
    // Keeps the old manager alive until the hook has returned. The hook runs after the change, so
    // GetSceneManager already gives the new one, and setting the same manager again does not call
    // it.
    const boost::intrusive_ptr<lumora::scene::CSceneManager> previous = sceneManager_;
    sceneManager_ = manager;
    if (previous != sceneManager_) OnSceneManagerChanged(previous.get());
}

void Application::SetLocalizationService(LocalizationService* service) {
    localization_ = service;
}

bool Application::init(twf::CreationSettings& settings) {
    Log("Application Init start");
    // A logger that is already installed stays in place, and engineLogger_ is then left empty.
    if (!lumora::os::Printer::getLogger()) {
        engineLogger_ = GAME_NEW core::EngineLogger();
        lumora::os::Printer::setLogger(engineLogger_.get());
    }
    std::strncpy(settings.appName, "Fablemoor", sizeof(settings.appName) - 1);
    // strncpy adds no terminator when the name fills the space it is given.
    settings.appName[sizeof(settings.appName) - 1] = '\0';
    // Shadows and masks draw through the stencil buffer; the driver reads its depth at start-up.
    settings.stencil = true;
    // The result is kept for later, so directories and constants are set up even when the
    // framework fails.
    const bool framework = twf::App::init(settings);

    char resolved[twf::kMaxPath];
    twf::Fs::resolve(".", twf::FS_LOCATION_BUNDLE, resolved);
    // A directory that cannot be entered is logged, and start-up goes on.
    if (resolved[0] != '\0' && std::strlen(resolved) < kMaxWorkingDirectory && chdir(resolved) != 0)
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "Cannot enter %s\n", resolved);
    twf::Fs::enableSearchPaths();
    for (const char* directory : kExtraDataDirectories)
        twf::Fs::setSearchPath(searchPathSlots_++, directory);

    // Without a usable constants file the process ends here.
    ConstantsTable::GetInstance().Load();
    if (!framework) return false;

    if (!deviceWrapper_.Init(*this)) return false;
    sceneLoader_.Init(deviceWrapper_.GetVideoDriver());
    if (lumora::io::IFileSystem* files = deviceWrapper_.GetFileSystem()) {
        // The later one is searched first.
        files->addUnZipFileArchive("./data/", true, true);
        files->addUnZipFileArchive("../Library/Caches/", true, true);
    }
    if (!soundManager_.Init()) return false;
    UnitHeap::Init();
    videoDriver_ = deviceWrapper_.GetVideoDriver();
    // Comes after the driver is set, so the change hook can already use GetVideoDriver.
    SetSceneManager(deviceWrapper_.GetSceneManager());
    gestureManager_.reset(GAME_NEW GestureManager(frameTimer_, getEventManager()));
    if (!frameTimer_.Init(deviceWrapper_)) return false;
    Log("Application Init complete");
    return true;
}

void Application::update() {
    deviceWrapper_.Update();
    frameTimer_.Update();
    // The timer has moved on just before, so the sound manager gets the time of this frame and not
    // of the last.
    soundManager_.Update(static_cast<uint32_t>(frameTimer_.GetElapsed()));
    if (gestureManager_) gestureManager_->Update(); // reads its clock from the frame timer
}

void Application::destroy() {
    // The search paths are the process's: the next application of the process starts without them.
    while (searchPathSlots_ > 0)
        twf::Fs::setSearchPath(--searchPathSlots_, "");
    twf::Fs::enableSearchPaths(false);
    if (localization_) {
        localization_->Unload();
        localization_.reset();
    }
    // The scene manager and driver references go before the device wrapper shuts down, so none
    // held here outlasts the device. Subclasses hear of it through the change hook.
    SetSceneManager(nullptr);
    videoDriver_.reset();
    soundManager_.Shutdown();
    frameTimer_.Release();
    sceneLoader_.Reset();
    deviceWrapper_.Shutdown();
    // Only the logger that init installed is taken out; one set by somebody else stays. This comes
    // after the device shutdown, so lines written during it still reach the log.
    if (engineLogger_ && lumora::os::Printer::getLogger() == engineLogger_.get())
        lumora::os::Printer::setLogger(nullptr);
    engineLogger_.reset();
    twf::App::destroy();
}

bool Application::onEvent(twf::CoreEvent& event) {
    // The code is read only from system events, since other events need not be a CodeEvent; 0
    // stands for those.
    const int32_t system = event.type == twf::AET_SYSTEM ? static_cast<twf::CodeEvent&>(event).code : 0;
    if (system == twf::SYSTEM_MEMORY_WARNING) {
        OnMemoryWarning();
        return true;
    }
    if (system == twf::SYSTEM_CONTEXT_WILL_BE_LOST || system == twf::SYSTEM_CONTEXT_RECREATED) {
        OnContextChange(system == twf::SYSTEM_CONTEXT_RECREATED);
        return true;
    }
    if (event.type == twf::AET_ORIENTATION) return OnOrientationChanged(event);
    return false;
}

void Application::OnMemoryWarning() {
    lumora::video::IVideoDriver* driver = GetVideoDriver();
    // Without a driver there is nothing to free, yet onEvent still reports the warning as handled.
    if (!driver) return;
    driver->releaseUnusedResources();
    driver->getTextureManager().unloadAllTextures();
}

// The engine's objects let the old context go and are rebuilt in the new one; then everything that
// redoes its part on a resume does it.
void Application::OnContextChange(bool recreated) {
    lumora::video::IVideoDriver* driver = GetVideoDriver();
    if (!driver) return;
    if (!recreated) {
        driver->releaseContextResources();
        return;
    }
    driver->restoreContextResources();
    // Follows the restore, because those who redo their work on a resume need the rebuilt objects.
    driver->notifyResume();
}

bool Application::OnOrientationChanged(twf::CoreEvent& event) {
    const int32_t code = static_cast<twf::CodeEvent&>(event).code;
    // Accepts just the two landscape codes. Code 3 sets 1 in the driver and landscape left in the
    // framework, code 2 sets 3 and landscape right; each pair has to stay together so that both
    // agree.
    if (code != 3 && code != 2) return false;
    if (!CanRotateScreen()) return false;
    if (videoDriver_) videoDriver_->setOrientation(code == 3 ? 1 : 3);
    setOrientation(code == 3 ? twf::ORIENTATION_LANDSCAPE_LEFT : twf::ORIENTATION_LANDSCAPE_RIGHT);
    return true;
}

void Application::GetTWLiveAccount(std::string& user, std::string& password) {
    // Both strings are emptied, so nothing the caller had in them passes for an account.
    user.clear();
    password.clear();
}

void Application::GetScreenSize(int32_t* height, int32_t* width, int32_t screen) {
    // The framework takes the width first, this method the height, so the arguments are swapped on
    // purpose.
    getScreenSize(width, height, screen);
}
