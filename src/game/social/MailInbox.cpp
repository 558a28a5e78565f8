/*
 * Keeps the player's mail as raw JSON bodies and parses a body again whenever it is read, so
 * saving writes back the text that was kept. Refresh brings new bodies in through the service,
 * ReadMessage adds the sender's name and picture, and IsShown filters by log-in and friendship.
 * Single answers go by index; bulk answers collect ids first, check the log-in once and then run
 * ProcessMessage for each. messages_ and ids_ are parallel vectors that must grow and shrink
 * together.
 */
#include "game/social/MailInbox.h"

#include "core/events/RequirementIds.h"

#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/settings/TimestampStore.h"
#include "engine/save/SaveArchive.h"
#include "game/social/Friend.h"
#include "game/social/FriendManager.h"
#include "game/social/NpcFriends.h"
#include "game/uilink/UiQueries.h"

#include "core/audio/AudioEvent.h"
#include "core/services/GameServices.h"
#include "engine/ui/FriendProviders.h"

#include "online/nexa/JsonText.h"

#include <json/value.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr char kReplyMessage[] = "REPLY";
constexpr char kGotMailSound[] = "EVT_GOT_MAIL";
constexpr int32_t kUntrackedGift = -1;
// A member that is missing or not a string reads as empty. The record must be a JSON object, since
// looking up a name in an array or a string is an error in JsonCpp.
std::string messageText(const Json::Value& record, const char* name) {
    const Json::Value& value = record[name];
    return value.isString() ? value.asString() : std::string();
}

// The fallback also covers a number in quotes and one outside the int range: "value":"5" gives the
// fallback, not 5.
int32_t messageNumber(const Json::Value& record, const char* name, int32_t fallback) {
    const Json::Value& value = record[name];
    return value.isInt() ? value.asInt() : fallback;
}

// A JSON string literal of the text (quotes, backslashes and control characters escaped).
std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    // The control character test casts to unsigned char because a UTF-8 byte above 0x7f is
    // negative where char is signed, and would otherwise count as below 0x20.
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

// Null without a game or a friend manager, so callers test the result.
FriendManager* inboxFriends() {
    GameServices* game = GameServices::Get();
    return game ? game->GetFriendManager() : nullptr;
}

std::string ownUserKey() {
    FriendManager* friends = inboxFriends();
    return friends ? friends->GetOwnUserKey() : std::string();
}

// The friend whose key the sender is; null for a sender the player does not know.
std::shared_ptr<Friend> knownSender(const std::string& key) {
    FriendManager* friends = inboxFriends();
    // An empty key stops here, so that a message without a sender cannot match a friend whose key
    // is empty.
    if (!friends || key.empty()) return nullptr;
    for (const std::shared_ptr<Friend>& entry : friends->GetAllFriends())
        if (GetFriendKey(*entry) == key) return entry;
    return nullptr;
}

bool isGift(const InboxMessage& message) {
    return message.kind == InboxMessage::kGift;
}

bool isRequest(const InboxMessage& message) {
    return message.IsRequest();
}

void saveGame() {
    if (GameServices* game = GameServices::Get()) game->SaveGame(true, false);
}

} // namespace

// Fills in what the body holds; the id and sender name are left to ReadMessage. A false return can
// come after the sender and picture were overwritten, so use the message only on true. When a
// struct is reused, fields belonging to the other form keep their old values.
bool ParseInboxMessage(const std::string& body, InboxMessage& message) {
    Json::Value record;
    if (!nexa::ParseJsonText(body.data(), body.size(), record) || !record.isObject()) return false;
    message.sender = messageText(record, "sender");
    message.picture = messageText(record, "picture");
    const Json::Value& gifts = record["gifts"];
    // A gift object in first place decides the form: "kind" is then ignored, and so are further
    // gifts in the array.
    if (gifts.isArray() && !gifts.empty() && gifts[0].isObject()) {
        message.kind = InboxMessage::kGift;
        message.giftId = messageText(gifts[0], "name");
        message.giftAmount = messageNumber(gifts[0], "value", 0);
        message.text = messageText(record, "message");
        return true;
    }
    message.textId = messageNumber(record, "textId", InboxMessage::kNoTextId);
    // Text or a text id is required: {"sender":"facebook:12345"} alone is rejected, while adding
    // "textId":0 or an empty "text" makes it a message.
    if (message.textId < 0 && !record["text"].isString()) return false;
    message.kind = messageNumber(record, "kind", InboxMessage::kNotice);
    message.text = messageText(record, "text");
    return true;
}

// The ids are not written, since Load numbers the messages anew. The order, count first and then
// the bodies, must match Load.
void MailInbox::Save(SaveArchive& archive) const {
    archive.WriteSize(uint32_t(messages_.size()));
    for (const std::string& message : messages_)
        archive.WriteString(message);
}

// Adds to both vectors in step. Ids rise by one and are not reused until the next Load, so an id
// still finds its message after earlier ones are removed.
void MailInbox::Keep(const std::string& message) {
    messages_.push_back(message);
    ids_.push_back(nextId_++);
}

int32_t MailInbox::FindMessage(int32_t id) const {
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == id) return int32_t(i);
    return -1;
}

bool MailInbox::ReadMessage(size_t index, InboxMessage& message) const {
    if (index >= messages_.size() || !ParseInboxMessage(messages_[index], message)) return false;
    message.id = ids_[index];
    const std::shared_ptr<Friend> known = knownSender(message.sender);
    // A sender who is not a friend is named by the user part of the key.
    message.senderName = known ? known->GetDisplayName() : FriendKeyUser(message.sender);
    if (message.picture.empty() && known) message.picture = known->GetIcon();
    return true;
}

bool MailInbox::IsShown(size_t index) const {
    InboxMessage message;
    if (!ReadMessage(index, message)) return false;
    const uint32_t provider = ProviderIdFromName(FriendKeyProvider(message.sender));
    const FriendManager* friends = inboxFriends();
    // Mail from other providers is not filtered, and without a friend manager there is nothing to
    // filter by.
    if ((provider != kFacebookProviderBit && provider != kCommunityProviderBit) || !friends) return true;
    if (friends->IsLoggedIn(int32_t(provider), FriendManager::kConnectionsLogin))
        return knownSender(message.sender) != nullptr;
    // Reached when logged out of the sender's provider. With an own key of "facebook:12345",
    // Facebook mail still shows and community mail is hidden.
    return ProviderIdFromName(FriendKeyProvider(friends->GetOwnUserKey())) == provider;
}

// Returns ids and not indexes, because the caller may remove messages while it goes through the
// list.
std::vector<int32_t> MailInbox::ShownIds(bool (*ofKind)(const InboxMessage&)) const {
    std::vector<int32_t> shown;
    InboxMessage message;
    for (size_t i = 0; i < messages_.size(); ++i)
        if (IsShown(i) && ReadMessage(i, message) && ofKind(message)) shown.push_back(message.id);
    return shown;
}

bool MailInbox::HasAcceptable() const {
    return !ShownIds(isGift).empty();
}

bool MailInbox::HasGiftable() const {
    return !ShownIds(isRequest).empty();
}

void MailInbox::Load(SaveArchive& archive) {
    messages_.clear();
    ids_.clear();
    // Numbering restarts at 0, so an id taken before a load must not be used after it.
    nextId_ = 0;
    uint32_t count = 0;
    archive.ReadSize(count);
    for (uint32_t i = 0; i < count && !archive.HasReadError(); ++i) {
        std::string message;
        archive.ReadString(message);
        if (!archive.HasReadError()) Keep(message); // a message cut off is no message
    }
}

void MailInbox::ScheduleMessage(const std::string& messageId) {
    const ConstantsTable& constants = ConstantsTable::GetInstance();
    const int32_t maxDelay = constants.Get(ConstantId::InboxMessageDelaySeconds).GetInt();
    // The remainder gives 0 to maxDelay - 1, so a maximum of 10 delays by 0 to 9 seconds. The test
    // avoids dividing by zero.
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
    for (const std::string& message : arrived)
        Keep(message);
    if (GameServices* game = GameServices::Get()) game->SaveGame(true, false);
    // Must come after the save: the service may delete its copies here, and mail not yet saved
    // would be lost if the game stopped in between.
    service_->Kept();
    core::audio::AudioEvent(kGotMailSound).Post();
    return arrived.size();
}

void MailInbox::SendGift(const Friend& recipient, const std::string& giftName, int32_t amount, bool firstGift,
                         int32_t /*trackingKind*/, int32_t /*value*/) {
    if (!recipient.IsNpc() && service_) {
        // For 5 of a gift "gem" sent in reply, this gives
        // {"gifts":[{"name":"gem","value":5}],"message":"REPLY","sender":"facebook:12345"}, the
        // form ParseInboxMessage reads as a gift.
        const std::string body = "{\"gifts\":[{\"name\":" + jsonString(giftName) +
                                 ",\"value\":" + std::to_string(amount) +
                                 "}],\"message\":" + jsonString(firstGift ? "" : kReplyMessage) +
                                 ",\"sender\":" + jsonString(ownUserKey()) + "}";
        service_->Send(GetFriendKey(recipient), kGiftMessage, body);
    }
    // The requirement events go out even when no service is set, so gifts count offline too. A
    // recipient who is neither built in nor a neighbour counts as a stranger.
    if (!recipient.IsNpc() && !recipient.IsNeighbour()) {
        RequirementEvent(kStrangerGiftRequirement).Send();
        return;
    }
    RequirementEvent::Send(kNeighbourGiftRequirement, BuiltInNeighbourName(recipient.GetUid()));
}

void MailInbox::SendMessage(const Friend& recipient, int32_t messageKind, const std::string& text,
                            int32_t value, const std::string& extra) {
    if (recipient.IsNpc() || !service_) return;
    const std::string body = "{\"kind\":" + std::to_string(messageKind) + ",\"text\":" + jsonString(text) +
                             ",\"value\":" + std::to_string(value) + ",\"extra\":" + jsonString(extra) +
                             ",\"sender\":" + jsonString(ownUserKey()) + "}";
    service_->Send(GetFriendKey(recipient), messageKind, body);
}

// Has a side effect on failure: the log-in handler, if set, is called with the action. Call it
// only when there is something to answer.
bool MailInbox::CanAnswer(int32_t action) const {
    const FriendManager* friends = inboxFriends();
    const int32_t providers = int32_t(kCommunityProviderBit | kFacebookProviderBit);
    if (friends && friends->IsLoggedIn(providers, FriendManager::kConnectionsLogin)) return true;
    if (loginNeeded_) loginNeeded_(action);
    return false;
}

bool MailInbox::ProcessMessage(int32_t index, bool all) {
    InboxMessage message;
    // The negative test must come before the cast to size_t; it also catches the -1 FindMessage
    // gives for an id that is gone.
    if (index < 0 || !ReadMessage(size_t(index), message)) return false;
    if (isGift(message) || isRequest(message)) {
        if (!all && !CanAnswer(message.id)) return false;
        // A request whose gift could not be sent stays in the inbox, so it can be answered later.
        // This has to precede the removal below.
        if (isRequest(message) &&
            !screens_.SendGiftToFriend(knownSender(message.sender), !all, kUntrackedGift))
            return false;
    }
    // The same index goes from both vectors, or the ids after it would point to the wrong
    // messages.
    messages_.erase(messages_.begin() + index);
    ids_.erase(ids_.begin() + index);
    ++answered_;
    if (!all) saveGame();
    return true;
}

void MailInbox::ProcessAll(bool (*ofKind)(const InboxMessage&), int32_t action) {
    // The ids are fixed before anything is removed. With ids 4, 5, 6, removing 4 moves 5 from
    // index 1 to 0, so stepping by index would skip it. An empty choice returns before CanAnswer,
    // so no log-in is asked for nothing.
    const std::vector<int32_t> chosen = ShownIds(ofKind);
    if (chosen.empty() || !CanAnswer(action)) return;
    bool answered = false;
    // The call stands left of the || so that it runs for each id; the other way round, the first
    // success would stop the rest from being processed.
    for (const int32_t id : chosen)
        answered = ProcessMessage(FindMessage(id), true) || answered;
    // One save covers the whole batch, as ProcessMessage does not save when told it is part of
    // one.
    if (answered) saveGame();
}

void MailInbox::AcceptAll() {
    ProcessAll(isGift, kAcceptAll);
}

void MailInbox::GiftAll() {
    ProcessAll(isRequest, kGiftAll);
}
