#pragma once

#include "core/app/Application.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class AlertView;
}

// Where the game's application object meets the platform: answers the platform queries through the
// game's application delegate, fixes the display's orientations, keeps the alerts, the status bar,
// the banner and the splash in step with the screen, and opens and closes the cross-promotion
// browser between frames.
class IOSApplication : public Application {
public:
    IOSApplication();
    ~IOSApplication() override;

    // The application object, when it is one of these.
    static IOSApplication* GetInstance();

    bool onEvent(twf::CoreEvent& event) override;
    bool init(twf::CreationSettings& settings) override;
    void update() override;

    bool OnOrientationChanged(twf::CoreEvent& event) override;
    bool IsRunningOnIPad() override;
    bool IsSplashScreenOpen() override;
    bool IsSplashScreenDone() override;
    void LaunchSplashScreen() override;
    void SplashScreenDidFinish() override;
    bool IsTWLiveAvailable() override { return true; }
    bool IsInTWLiveWebView() override;
    void CreateTWLiveWebView() override;
    // The portal's stored log-in when both its user name and its password are set (then stored again);
    // two empty texts otherwise.
    void GetTWLiveAccount(std::string& user, std::string& password) override;
    void WelcomeBackTWLive() override;
    void ReleaseTWLiveWebView() override;
    void DestroyFrameBuffer() override;
    void CreateFrameBuffer() override;
    // Called once after the last frame, before the process ends: the object itself is never deleted,
    // so the work of its own threads is ended here.
    virtual void OnProcessEnd() {}

    // A one-button alert: an empty button text shows the localized "OK" text (kOkButtonText), the title is
    // the localized kAlertTitleText. The second form answers the alert's tag: 1 for the first alert of
    // the process, then 2, 3, ...
    virtual void ShowAlert(const char* message, const char* button);
    virtual int32_t ShowAlert(const std::string& message, const std::string& button);
    // A one-button alert under the caller's title (none when empty) with the localized "OK" button;
    // answers the alert's tag as ShowAlert does.
    int32_t ShowMessage(const std::string& text, const std::string& title);

    // The alerts on screen with the orientation they were last turned to. The list holds one
    // reference to each alert until it is removed.
    void AddAlert(std::shared_ptr<platform::AlertView> alert);
    void RemoveAlert(const platform::AlertView* alert);
    void RotateAlerts(int32_t orientation);
    size_t GetAlertCount() const { return alerts_.size(); }

    // Moves a file or folder; false when the move failed (the reason is not reported).
    static bool nativeMoveFile(const char* from, const char* to);

private:
    int32_t ShowOneButtonAlert(const std::string& title, const std::string& message,
                               const std::string& button);

    std::vector<std::pair<std::shared_ptr<platform::AlertView>, int32_t>> alerts_;
};
