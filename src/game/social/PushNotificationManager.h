#pragma once

#include "core/native/PlatformNotifications.h"

#include <string>

// Remote notifications: the platform registration, the device token, and the promotion that a
// notification of type "igpcode" points to.
class PushNotificationManager {
public:
    // The process-wide manager; null while push notifications are disabled.
    static PushNotificationManager* GetInstance();

    void Register() { registrationRequested_ = true; }
    bool IsRegistrationRequested() const { return registrationRequested_; }
    // Fetches the promotion's redirect when the program was started from a promotion notification.
    void HandleLaunchPromotion() {}

    void SetDeviceToken(const std::string& token);
    void OnRegistrationFailed();
    // The token's text when one was received, else the empty text.
    const std::string& GetDeviceToken() const { return token_; }
    bool HasDeviceToken() const { return hasToken_; }
    bool HasRegistrationFailed() const { return registrationFailed_; }

    // A notification that opened the game, or one that arrived while it ran (`wasInactive` when the
    // player opened the game with it). The manager takes the maps and frees them.
    void OnLaunchRemoteNotification(StringMap* payload);
    void OnRemoteNotification(bool wasInactive, RemoteNotificationMaps* maps);

    // The promotion link of the last "igpcode" notification, while it is being resolved; empty
    // when there is none.
    const std::string& GetPromotionLink() const { return promotionLink_; }
    const std::string& GetLaunchPromotionCode() const { return launchPromotionCode_; }
    bool IsLaunchedFromNotification() const { return launchedFromNotification_; }
    // Opens the resolved promotion link. The link's redirect would be fetched from the ad server,
    // whose address points nowhere by default, so no fetch succeeds here: the link is only dropped.
    void OpenPromotionLink();

    // Forgets the token, the launch and the promotion (for tests).
    void Clear();

private:
    bool registrationRequested_ = false;
    bool hasToken_ = false;
    bool registrationFailed_ = false;
    std::string token_;
    bool launchedFromNotification_ = false;
    std::string launchPromotionCode_;
    std::string promotionLink_;
};
