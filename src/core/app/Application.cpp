#include "core/app/Application.h"

#include "core/app/StartupLog.h"
#include "core/audio/SoundManager.h"
#include "core/constants/ConstantsTable.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<bool> paused{false};

} // namespace

Application::Application() : soundManager_(new SoundManager()) {
    std::fputs("Application()\n", stderr);
    Log("Application start");
}

Application::~Application() {
    delete soundManager_;
}

Application* Application::GetInstance() {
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
}

bool Application::init(twf::CreationSettings& settings) {
    Log("Application Init start");
    std::strncpy(settings.appName, "Fablemoor", sizeof(settings.appName) - 1);
    settings.appName[sizeof(settings.appName) - 1] = '\0';
    const bool framework = twf::App::init(settings);
    // The working directory is the bundle by now; without a usable constants file the process ends.
    ConstantsTable::GetInstance().Load();
    if (!framework) return false;
    Log("Application Init complete");
    return true;
}

void Application::update() {
    twf::App::update();
}

bool Application::onEvent(twf::CoreEvent& event) {
    if (event.type == twf::AET_SYSTEM &&
        static_cast<twf::CodeEvent&>(event).code == twf::SYSTEM_MEMORY_WARNING) {
        OnMemoryWarning();
        return true;
    }
    if (event.type == twf::AET_ORIENTATION) return OnOrientationChanged(event);
    return false;
}

bool Application::OnOrientationChanged(twf::CoreEvent& event) {
    const int32_t code = static_cast<twf::CodeEvent&>(event).code;
    if (code == 3) {
        setOrientation(twf::ORIENTATION_LANDSCAPE_LEFT);
        return true;
    }
    if (code == 2) {
        setOrientation(twf::ORIENTATION_LANDSCAPE_RIGHT);
        return true;
    }
    return false;
}

void Application::GetTWLiveAccount(std::string& user, std::string& password) {
    user.clear();
    password.clear();
}

void Application::GetScreenSize(int32_t* height, int32_t* width, int32_t screen) {
    getScreenSize(width, height, screen);
}
