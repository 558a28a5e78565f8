#pragma once

#include "twf/app/App.h"

#include <cstdint>
#include <string>

class SoundManager;

// The game's application class: the services every frame needs before any game logic runs.
class Application : public twf::App {
public:
    Application();
    ~Application() override;

    static Application* GetInstance();
    static void Log(const char* message);

    bool onEvent(twf::CoreEvent& event) override;
    bool init(twf::CreationSettings& settings) override;
    void update() override;

    virtual bool OnOrientationChanged(twf::CoreEvent& event);
    virtual void Pause();
    virtual void Resume();
    virtual void OnMemoryWarning() {}
    virtual bool IsRunningOnIPad() { return false; }
    virtual bool IsSplashScreenOpen() { return false; }
    virtual bool IsSplashScreenDone() { return true; }
    virtual void LaunchSplashScreen() {}
    virtual void SplashScreenDidFinish() {}
    virtual bool IsTWLiveAvailable() { return false; }
    virtual bool IsInTWLiveWebView() { return false; }
    virtual void CreateTWLiveWebView() {}
    virtual void GetTWLiveAccount(std::string& user, std::string& password);
    virtual void WelcomeBackTWLive() {}
    virtual void ReleaseTWLiveWebView() {}
    virtual void DestroyFrameBuffer() {}
    virtual void CreateFrameBuffer() {}
    virtual void GetScreenSize(int32_t* height, int32_t* width, int32_t screen);
    virtual void SuspendSound() {}
    virtual void ResumeSound() {}

    SoundManager& GetSoundManager() { return *soundManager_; }
    static bool IsPaused();

    // 0 as the constants say, 1 forced on, 2 forced off.
    int32_t GetStaticBatchingMode() const { return staticBatchingMode_; }
    void SetStaticBatchingMode(int32_t mode) { staticBatchingMode_ = mode; }

    bool splashLaunched = false;

private:
    SoundManager* soundManager_;
    bool communityPortalOpen_ = false;
    int32_t staticBatchingMode_ = 0;
};
