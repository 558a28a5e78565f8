#include "game/social/PushNotificationManager.h"

#include "core/services/GameServices.h"

#include <cstdlib>
#include <memory>

namespace {

constexpr const char* kPromotionRedirect =
    "/redir/?from=FROMGAME&op=IPHO&pp=1&game=PROMOTEDGAME&ver=VERSION&lg=LANG&country=COUNTRY&d=DEVICE"
    "&f=FIRMWARE&udid=UDIDPHONE&ctg=PUSHCTG";

// The ad server's address: a setting (FABLEMOOR_AD_SERVER), empty by default.
std::string AdServerAddress() {
    const char* address = std::getenv("FABLEMOOR_AD_SERVER");
    return address ? address : "";
}

std::string Entry(const StringMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second;
}

} // namespace

PushNotificationManager* PushNotificationManager::GetInstance() {
    static PushNotificationManager instance;
    return &instance;
}

void PushNotificationManager::SetDeviceToken(const std::string& token) {
    token_ = token;
    hasToken_ = true;
    registrationFailed_ = false;
}

void PushNotificationManager::OnRegistrationFailed() {
    token_.clear();
    hasToken_ = false;
    registrationFailed_ = true;
}

void PushNotificationManager::OnLaunchRemoteNotification(StringMap* payload) {
    std::unique_ptr<StringMap> owned(payload);
    launchedFromNotification_ = true;
    if (owned && Entry(*owned, "type") == "igpcode") launchPromotionCode_ = Entry(*owned, "igpcode");
}

void PushNotificationManager::OnRemoteNotification(bool wasInactive, RemoteNotificationMaps* maps) {
    std::unique_ptr<RemoteNotificationMaps> owned(maps);
    if (!owned || Entry(owned->topLevel, "type") != "igpcode") return;
    // A new promotion replaces the one still being resolved.
    if (GameServices* game = GameServices::Get())
        game->BuildPromotionLink(promotionLink_, AdServerAddress() + kPromotionRedirect,
                                 wasInactive ? "PUSH_R" : "PUSH", Entry(owned->topLevel, "igpcode"));
}

void PushNotificationManager::OpenPromotionLink() {
    promotionLink_.clear();
}

void PushNotificationManager::Clear() {
    *this = PushNotificationManager();
}
