/*
 * Registers the device for pushes and turns promotion notifications into pages to open. Register
 * asks the platform for a token, which arrives in SetDeviceToken and goes on to the messaging
 * service once the online services are ready. A promotion goes through FetchPromotion, after which
 * the owner watches GetPromotionFetchState and calls OpenPromotionLink. A notification that
 * launched the game is only recorded, and its fetch starts when HandleLaunchPromotion is called.
 */
#include "game/social/PushNotificationManager.h"

#include "core/services/GameServices.h"
#include "game/social/OnlineServices.h"
#include "game/social/PromotionLinks.h"
#include "game/social/UrlFetcher.h"
#include "online/nexa/Nexa.h"
#include "online/nexa/PellorClient.h"
#include "twf/log/Log.h"

namespace {

constexpr const char* kPromotionRedirect =
    "/redir/?from=FROMGAME&op=IPHO&pp=1&game=PROMOTEDGAME&ver=VERSION&lg=LANG&country=COUNTRY&d=DEVICE"
    "&f=FIRMWARE&udid=UDIDPHONE&ctg=PUSHCTG";
constexpr char kPushCategory[] = "PUSH";
// The category of a notification that opened the game, or brought it back.
constexpr char kPushResumeCategory[] = "PUSH_R";

// The messaging service's endpoint of this device's pushes.
constexpr int32_t kEndpointAccount = nexa::ACCOUNT_DEVICE;
constexpr int32_t kApnsTransport = 1;
constexpr char kEndpointLocale[] = "en";

// Looks up without inserting; a missing key reads as an empty text, which matches no notification
// type.
std::string Entry(const StringMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second;
}

void onEndpointRegistered(int32_t, std::string*, int32_t result, void*) {
    if (result != nexa::RESULT_OK)
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Error, "Error registering endpoint: %d\n",
                  int(result));
}

void registerEndpoint(const std::string& token) {
    nexa::Nexa* client = nexa::Nexa::GetInstance();
    const int32_t started =
        client->GetPellorClient().RegisterEndpoint(kEndpointAccount, token, kApnsTransport, kEndpointLocale,
                                                   std::string(), true, &onEndpointRegistered, nullptr);
    // A request that could not start gets no callback from the client, so its failure is reported
    // here through the same function.
    if (started != nexa::RESULT_OK)
        onEndpointRegistered(nexa::OP_REGISTER_ENDPOINT, nullptr, started, nullptr);
}

} // namespace

PushNotificationManager::PushNotificationManager() = default;
PushNotificationManager::~PushNotificationManager() = default;

PushNotificationManager* PushNotificationManager::GetInstance() {
    static PushNotificationManager instance;
    return &instance;
}

void PushNotificationManager::Register() {
    registrationRequested_ = true;
    nativeRegisterForRemoteNotifications();
}

void PushNotificationManager::SetDeviceToken(const std::string& token) {
    // The platform gives the token again on every registration request: it is registered once.
    if (hasToken_ && token == token_) return;
    // Remembered before the services are ready, so the same token arriving again during the wait
    // adds no second registration.
    token_ = token;
    hasToken_ = true;
    registrationFailed_ = false;
    // The lambda may run later on the client's thread, so it holds its own copy of the token and
    // does not touch the manager.
    WhenOnlineServicesReady([token] { registerEndpoint(token); });
}

void PushNotificationManager::OnRegistrationFailed() {
    // Forgetting the token lets the same one be registered when the platform delivers it after a
    // later request.
    token_.clear();
    hasToken_ = false;
    registrationFailed_ = true;
}

void PushNotificationManager::OnLaunchRemoteNotification(StringMap* payload) {
    // Takes ownership of the payload, which is freed here whatever it holds.
    std::unique_ptr<StringMap> owned(payload);
    // Set for any launch by notification, even with a null payload; the code is kept only for the
    // type "igpcode".
    launchedFromNotification_ = true;
    if (owned && Entry(*owned, "type") == "igpcode") launchPromotionCode_ = Entry(*owned, "igpcode");
}

void PushNotificationManager::HandleLaunchPromotion() {
    // The code is kept after the fetch starts, until Clear or another launch notification replaces
    // it.
    if (!launchPromotionCode_.empty()) FetchPromotion(kPushResumeCategory, launchPromotionCode_);
}

void PushNotificationManager::OnRemoteNotification(bool wasInactive, RemoteNotificationMaps* maps) {
    std::unique_ptr<RemoteNotificationMaps> owned(maps);
    // A null argument or another type starts nothing, and a promotion fetch already running goes
    // on.
    if (!owned || Entry(owned->topLevel, "type") != "igpcode") return;
    // A notification that found the game inactive counts as "PUSH_R", one that arrived during play
    // as "PUSH".
    FetchPromotion(wasInactive ? kPushResumeCategory : kPushCategory, Entry(owned->topLevel, "igpcode"));
}

void PushNotificationManager::FetchPromotion(const std::string& category, const std::string& promotedGame) {
    GameServices* game = GameServices::Get();
    if (!game) return;
    // The earlier fetch ends here: its transfer stops and nothing reads its answer.
    promotionFetch_.reset();
    game->BuildPromotionLink(promotionLink_, AdServerAddress() + kPromotionRedirect, category, promotedGame);
    promotionFetch_ = std::make_unique<UrlFetcher>(promotionLink_);
}

int32_t PushNotificationManager::GetPromotionFetchState() const {
    // Without a fetch the state reads as failed, so a caller that polls does not wait for an
    // answer that cannot come.
    return promotionFetch_ ? promotionFetch_->GetState() : int32_t(UrlFetcher::kFailed);
}

void PushNotificationManager::OpenPromotionLink() {
    if (!promotionFetch_) return;
    // The response is read only in this state. A fetch that failed or still runs opens nothing and
    // is dropped below all the same.
    if (promotionFetch_->GetState() == UrlFetcher::kAnswered) {
        const std::string target = WebAddressIn(promotionFetch_->GetResponse());
        if (!target.empty())
            nativeOpenURL(target.c_str());
        else
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Promotion: not a web address\n");
    }
    // Dropping the fetch makes each answer open at most once; a second call returns at the top.
    promotionFetch_.reset();
    promotionLink_.clear();
}

// Brings the manager back to its initial state and ends a running fetch. With the token forgotten,
// the next delivery of the same one registers it again.
void PushNotificationManager::Clear() {
    promotionFetch_.reset();
    registrationRequested_ = false;
    hasToken_ = false;
    registrationFailed_ = false;
    token_.clear();
    launchedFromNotification_ = false;
    launchPromotionCode_.clear();
    promotionLink_.clear();
}
