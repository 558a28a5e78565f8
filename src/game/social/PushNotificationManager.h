#pragma once

#include "core/native/PlatformNotifications.h"

#include <memory>
#include <string>

class UrlFetcher;

// Remote notifications: the platform registration, the device token, and the promotion that a
// notification of type "igpcode" points to.
class PushNotificationManager {
public:
    // The process-wide manager; null while push notifications are disabled.
    static PushNotificationManager* GetInstance();

    PushNotificationManager();
    ~PushNotificationManager();
    PushNotificationManager(const PushNotificationManager&) = delete;
    PushNotificationManager& operator=(const PushNotificationManager&) = delete;

    // Asks the platform for remote notifications.
    void Register();
    bool IsRegistrationRequested() const { return registrationRequested_; }
    // Fetches the promotion's redirect when the program was started from a promotion notification.
    void HandleLaunchPromotion();

    // Keeps the token and registers it as the device's "apns" endpoint with the messaging service,
    // once the services platform is initialised (this starts it when needed); the token held
    // already is not registered again.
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
    bool IsFetchingPromotion() const { return promotionFetch_ != nullptr; }
    // The promotion fetch's `UrlFetcher` state; failed without one.
    int32_t GetPromotionFetchState() const;
    const std::string& GetLaunchPromotionCode() const { return launchPromotionCode_; }
    bool IsLaunchedFromNotification() const { return launchedFromNotification_; }
    // Opens the text the promotion's fetch answered, when it is an http or https address (the ad
    // server's address is a setting, empty by default), then drops the fetch and the link.
    void OpenPromotionLink();

    // Forgets the token, the launch and the promotion (for tests).
    void Clear();

private:
    // Builds the link of the promoted game for the category and starts resolving it; a fetch still
    // running is dropped.
    void FetchPromotion(const std::string& category, const std::string& promotedGame);

    bool registrationRequested_ = false;
    bool hasToken_ = false;
    bool registrationFailed_ = false;
    std::string token_;
    bool launchedFromNotification_ = false;
    std::string launchPromotionCode_;
    std::string promotionLink_;
    std::unique_ptr<UrlFetcher> promotionFetch_;
};
