#pragma once

#include "core/app/FrameTimer.h"
#include "core/audio/SoundManager.h"
#include "core/files/EngineFiles.h"
#include "core/log/GameLog.h"
#include "core/services/PortalHost.h"
#include "engine/device/DeviceWrapper.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "twf/app/App.h"

#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

class GestureManager;
class LocalizationService;

namespace lumora {
namespace scene {
class CSceneManager;
}
namespace video {
class IVideoDriver;
}
} // namespace lumora

// The game's application class: the services every frame needs before any game logic runs (engine
// device, frame timer, sound manager, gesture manager) and the localization service.
class Application : public twf::App, public EngineFileSystemHost, public PortalHost {
public:
    Application();
    ~Application() override;

    static Application* GetInstance();
    static void Log(const char* message);

    bool onEvent(twf::CoreEvent& event) override;
    bool init(twf::CreationSettings& settings) override;
    void destroy() override;
    void update() override;

    virtual bool OnOrientationChanged(twf::CoreEvent& event);
    virtual void Pause();
    virtual void Resume();
    // The driver keeps no cached objects and no textures on the GPU yet: nothing to give up.
    // Lets the video driver free what nobody holds.
    virtual void OnMemoryWarning();
    // Around a change of the graphics context: before (false) and after (true) it.
    void OnContextChange(bool recreated);
    virtual bool IsRunningOnIPad() { return false; }
    virtual bool IsSplashScreenOpen() { return false; }
    virtual bool IsSplashScreenDone() { return true; }
    virtual void LaunchSplashScreen() {}
    virtual void SplashScreenDidFinish() {}
    bool IsTWLiveAvailable() override { return false; }
    bool IsInTWLiveWebView() override { return false; }
    void CreateTWLiveWebView() override {}
    void GetTWLiveAccount(std::string& user, std::string& password) override;
    virtual void WelcomeBackTWLive() {}
    void ReleaseTWLiveWebView() override {}
    virtual void DestroyFrameBuffer() {}
    virtual void CreateFrameBuffer() {}
    virtual void GetScreenSize(int32_t* height, int32_t* width, int32_t screen);
    void SuspendSound() override {}
    void ResumeSound() override {}

    static bool IsPaused();

    DeviceWrapper& GetDeviceWrapper() { return deviceWrapper_; }
    lumora::io::IFileSystem* GetEngineFiles() override { return deviceWrapper_.GetFileSystem(); }
    // Builds model files with the device's driver from Init to shutdown.
    ColladaSceneLoader& GetSceneLoader() { return sceneLoader_; }
    lumora::video::IVideoDriver* GetVideoDriver() const { return videoDriver_.get(); }
    // The engine's scene manager, which the frame animates and draws.
    lumora::scene::CSceneManager* GetSceneManager() const { return sceneManager_.get(); }
    FrameTimer& GetFrameTimer() { return frameTimer_; }
    SoundManager& GetSoundManager() { return soundManager_; }
    LocalizationService* GetLocalizationService() const { return localization_.get(); }
    void SetLocalizationService(LocalizationService* service);
    GestureManager* GetGestureManager() const { return gestureManager_.get(); }

    // 0 as the constants say, 1 forced on, 2 forced off.
    int32_t GetStaticBatchingMode() const { return staticBatchingMode_; }
    void SetStaticBatchingMode(int32_t mode) { staticBatchingMode_ = mode; }

    bool IsPortalOpen() const override { return portalOpen_; }
    void SetPortalOpen(bool open) override { portalOpen_ = open; }

    bool splashLaunched = false;

protected:
    // For tests: a driver, a scene and a gesture manager of their own without the device and init.
    // Init and destroy set the scene manager through SetSceneManager too.
    void SetVideoDriver(lumora::video::IVideoDriver* driver);
    void SetSceneManager(lumora::scene::CSceneManager* manager);
    void SetGestureManager(const boost::shared_ptr<GestureManager>& manager) { gestureManager_ = manager; }
    // After the scene manager was made, replaced or let go; the previous one may still be alive.
    virtual void OnSceneManagerChanged(lumora::scene::CSceneManager* previous) {}

private:
    // The engine's lines reach the game's log through it, unless another logger (a test's) was there.
    boost::intrusive_ptr<core::EngineLogger> engineLogger_;
    boost::intrusive_ptr<lumora::video::IVideoDriver> videoDriver_;
    boost::intrusive_ptr<lumora::scene::CSceneManager> sceneManager_;
    DeviceWrapper deviceWrapper_;
    ColladaSceneLoader sceneLoader_;
    FrameTimer frameTimer_;
    SoundManager soundManager_;
    boost::intrusive_ptr<LocalizationService> localization_;
    boost::shared_ptr<GestureManager> gestureManager_;
    bool portalOpen_ = false;
    int32_t staticBatchingMode_ = 0;
    int32_t searchPathSlots_ = 0;
};
