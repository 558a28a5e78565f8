#pragma once

#include <string>

// Remote notifications: the platform registration and the promotion a notification launched.
class PushNotificationManager {
public:
    // The process-wide manager; null while push notifications are disabled.
    static PushNotificationManager* GetInstance();

    void Register() { registrationRequested_ = true; }
    bool IsRegistrationRequested() const { return registrationRequested_; }
    // Fetches the promotion's redirect when the program was started from a promotion notification.
    void HandleLaunchPromotion() {}
    const std::string& GetDeviceToken() const { return token_; }

private:
    bool registrationRequested_ = false;
    std::string token_;
};
