#pragma once

#include "game/social/FriendMail.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Friend;
class SaveArchive;
class UiQueries;

// One message of the inbox as it reads: a gift's {"gifts": [{"name", "value"}], "message", "sender"},
// or a text message's {"kind", "text" or "textId", "sender", "picture"}, where "kind" defaults to a
// notice.
struct InboxMessage {
    // Kinds 0 a received gift, 1 and 2 requests to answer with a gift, 3 a notice.
    static constexpr int32_t kGift = 0;
    static constexpr int32_t kFirstRequest = 1;
    static constexpr int32_t kLastRequest = 2;
    static constexpr int32_t kNotice = 3;
    static constexpr int32_t kNoTextId = -1;

    bool IsRequest() const { return kind >= kFirstRequest && kind <= kLastRequest; }

    int32_t id = 0;
    int32_t kind = kGift;
    // The sender's friend key ("facebook:12345").
    std::string sender;
    std::string picture;
    std::string senderName;
    // A currency's gift id (constants 387, 389, 391), a shop item's id, or empty for no gift.
    std::string giftId;
    int32_t giftAmount = 0;
    // A string id (table x 65536 + entry) in place of the literal text when not kNoTextId.
    int32_t textId = kNoTextId;
    std::string text;
};

// False for a body that is no message.
bool ParseInboxMessage(const std::string& body, InboxMessage& message);

// The player's inbox of messages and gifts from friends. The Game holds it for the whole run.
class MailInbox : public FriendMail {
public:
    // The screens send the gifts that answer requests.
    explicit MailInbox(UiQueries& screens) : screens_(screens) {}

    // The messaging service that carries messages to a friend's key. None by default: offline, a
    // message sent goes nowhere.
    class Service {
    public:
        virtual ~Service() = default;
        virtual void Send(const std::string& recipientKey, int32_t messageKind, const std::string& body) = 0;
        // The new messages since the last fetch.
        virtual std::vector<std::string> Fetch() = 0;
        // The messages of the last fetch are kept and saved: the service may let them go.
        virtual void Kept() {}
    };
    void SetService(Service* service) { service_ = service; }

    static constexpr int32_t kGiftMessage = 0;

    void Update(int32_t elapsedMs) { sinceRefreshMs_ += elapsedMs; }
    // Records when the message is due, now or after a random delay, in the timestamp store.
    static void ScheduleMessage(const std::string& messageId);
    size_t GetMessageCount() const override { return messages_.size(); }
    const std::string& GetMessage(size_t index) const { return messages_.at(index); }
    // Each message keeps the id it was given when it arrived or was loaded, whatever is removed
    // before it.
    int32_t GetMessageId(size_t index) const { return ids_.at(index); }
    // The index of the message of that id; -1 for none.
    int32_t FindMessage(int32_t id) const override;
    bool ReadMessage(size_t index, InboxMessage& message) const override;
    // A message from a sender on Facebook or the community service shows only while the player is
    // logged in there and knows the sender as a friend, or, while not logged in there, when it is the
    // player's own provider; every other message that reads shows.
    bool IsShown(size_t index) const override;
    bool HasAcceptable() const override;
    bool HasGiftable() const override;
    // The messages in the current stream: their count, then each one.
    void Save(SaveArchive& archive) const;
    void Load(SaveArchive& archive);

    // Fetches new mail, keeps it and saves the game before the service lets it go; "EVT_GOT_MAIL"
    // plays when some arrived. The number that arrived.
    size_t Refresh() override;
    // A gift to a friend who is not built in goes out as {"gifts":[{"name","value"}],"message","sender"}
    // ("message" empty for a first gift, "REPLY" otherwise); every gift sends requirement 79 for a
    // stranger and 78 for a neighbour or built-in friend (whose name is the subject). The tracking kind
    // and value are for the gift's tracking event, which has no record yet.
    void SendGift(const Friend& recipient, const std::string& giftName, int32_t amount, bool firstGift,
                  int32_t trackingKind, int32_t value) override;
    // A message of a kind with its texts and value, to a friend who is not built in.
    void SendMessage(const Friend& recipient, int32_t messageKind, const std::string& text, int32_t value,
                     const std::string& extra) override;

    // Answers message n: a notice is dismissed; a received gift is accepted and a request answered
    // with a gift to its sender, both after a log-in on the community service or Facebook for the
    // connections: without one the log-in handler gets the message's id to run after it. An answered
    // message is removed and the game saved; false when nothing was done. `all`: the log-in was
    // checked for every message already.
    bool ProcessMessage(int32_t index, bool all) override;
    // Every shown received gift accepted (the log-in handler gets kAcceptAll without a log-in), or
    // every shown request answered (kGiftAll).
    void AcceptAll() override;
    void GiftAll() override;
    void SetLoginNeededHandler(std::function<void(int32_t action)> handler) override {
        loginNeeded_ = std::move(handler);
    }
    size_t GetAnsweredCount() const { return answered_; }

private:
    bool CanAnswer(int32_t action) const;
    void Keep(const std::string& message);
    // The ids of the shown messages of the kinds.
    std::vector<int32_t> ShownIds(bool (*ofKind)(const InboxMessage&)) const;
    // Runs ProcessMessage on every shown message of the kinds, once the log-in for all is there.
    void ProcessAll(bool (*ofKind)(const InboxMessage&), int32_t action);

    UiQueries& screens_;
    std::vector<std::string> messages_;
    std::vector<int32_t> ids_;
    int32_t nextId_ = 0;
    std::function<void(int32_t)> loginNeeded_;
    size_t answered_ = 0;
    int64_t sinceRefreshMs_ = 0;
    Service* service_ = nullptr;
};
