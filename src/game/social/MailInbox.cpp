#include "game/social/MailInbox.h"

#include "core/memory/ExitSafeInstance.h"

#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/settings/TimestampStore.h"
#include "engine/save/SaveArchive.h"
#include "game/social/Friend.h"
#include "game/social/FriendManager.h"

#include "core/audio/AudioEvent.h"
#include "core/services/GameServices.h"
#include "engine/ui/FriendProviders.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int32_t kStrangerGiftRequirement = 79;
constexpr int32_t kNeighbourGiftRequirement = 78;
constexpr char kFirstBuiltInFriendName[] = "Zodur";
constexpr char kSecondBuiltInFriendName[] = "Doriz";
constexpr char kReplyMessage[] = "REPLY";
constexpr char kGotMailSound[] = "EVT_GOT_MAIL";

// A JSON string literal of the text (quotes, backslashes and control characters escaped).
std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", unsigned(static_cast<unsigned char>(c)));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string ownUserKey() {
    GameServices* game = GameServices::Get();
    FriendManager* friends = game ? game->GetFriendManager() : nullptr;
    return friends ? friends->GetOwnUserKey() : std::string();
}

} // namespace

MailInbox* MailInbox::GetInstance() {
    return ExitSafeInstance<MailInbox>();
}

void MailInbox::Save(SaveArchive& archive) const {
    archive.WriteSize(uint32_t(messages_.size()));
    for (const std::string& message : messages_)
        archive.WriteString(message);
}

void MailInbox::Load(SaveArchive& archive) {
    messages_.clear();
    uint32_t count = 0;
    archive.ReadSize(count);
    for (uint32_t i = 0; i < count && !archive.HasReadError(); ++i) {
        std::string message;
        archive.ReadString(message);
        if (!archive.HasReadError()) messages_.push_back(message); // a message cut off is no message
    }
}

void MailInbox::ScheduleMessage(const std::string& messageId) {
    const ConstantsTable& constants = ConstantsTable::GetInstance();
    const int32_t maxDelay = constants.Get(ConstantId::InboxMessageDelaySeconds).GetInt();
    const int32_t delay = maxDelay > 0 ? std::rand() % maxDelay : 0;
    TimestampStore::GetInstance().SetTime(messageId +
                                              constants.Get(ConstantId::InboxMessageKeySuffix).GetString(),
                                          TimestampStore::Now() + delay);
}

size_t MailInbox::Refresh() {
    sinceRefreshMs_ = 0;
    if (!service_) return 0;
    const std::vector<std::string> arrived = service_->Fetch();
    if (arrived.empty()) return 0;
    messages_.insert(messages_.end(), arrived.begin(), arrived.end());
    if (GameServices* game = GameServices::Get()) game->SaveGame(true, false);
    service_->Kept();
    core::audio::AudioEvent(kGotMailSound).Post();
    return arrived.size();
}

void MailInbox::SendGift(const Friend& recipient, const std::string& giftName, int32_t amount, bool firstGift,
                         int32_t /*trackingKind*/, int32_t /*value*/) {
    if (!recipient.IsNpc() && service_) {
        const std::string body = "{\"gifts\":[{\"name\":" + jsonString(giftName) +
                                 ",\"value\":" + std::to_string(amount) +
                                 "}],\"message\":" + jsonString(firstGift ? "" : kReplyMessage) +
                                 ",\"sender\":" + jsonString(ownUserKey()) + "}";
        service_->Send(GetFriendKey(recipient), kGiftMessage, body);
    }
    if (!recipient.IsNpc() && !recipient.IsNeighbour()) {
        RequirementEvent(kStrangerGiftRequirement).Send();
        return;
    }
    std::string subject;
    if (recipient.IsNpc())
        subject = recipient.GetUid() ==
                          ConstantsTable::GetInstance().Get(ConstantId::FirstBuiltInFriendId).GetString()
                      ? kFirstBuiltInFriendName
                      : kSecondBuiltInFriendName;
    RequirementEvent::Send(kNeighbourGiftRequirement, subject);
}

void MailInbox::SendMessage(const Friend& recipient, int32_t messageKind, const std::string& text,
                            int32_t value, const std::string& extra) {
    if (recipient.IsNpc() || !service_) return;
    const std::string body = "{\"text\":" + jsonString(text) + ",\"value\":" + std::to_string(value) +
                             ",\"extra\":" + jsonString(extra) + ",\"sender\":" + jsonString(ownUserKey()) +
                             "}";
    service_->Send(GetFriendKey(recipient), messageKind, body);
}

bool MailInbox::CanAnswer(int32_t action) const {
    GameServices* game = GameServices::Get();
    FriendManager* friends = game ? game->GetFriendManager() : nullptr;
    const int32_t providers = int32_t(kCommunityProviderBit | kFacebookProviderBit);
    if (friends && friends->IsLoggedIn(providers, FriendManager::kConnectionsLogin)) return true;
    if (loginNeeded_) loginNeeded_(action);
    return false;
}

void MailInbox::ReturnGift(int32_t index, bool all) {
    if (index < 0 || size_t(index) >= messages_.size() || !CanAnswer(all ? kAllGifts : index)) return;
    messages_.erase(messages_.begin() + index);
    ++answered_;
}

void MailInbox::ReturnAllGifts() {
    if (messages_.empty() || !CanAnswer(kAllGifts)) return;
    answered_ += messages_.size();
    messages_.clear();
}
