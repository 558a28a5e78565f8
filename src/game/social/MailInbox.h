#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Friend;
class SaveArchive;

// The player's inbox of messages and gifts from friends.
class MailInbox {
public:
    // Null once the exit destroyed it.
    static MailInbox* GetInstance();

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
    size_t GetMessageCount() const { return messages_.size(); }
    const std::string& GetMessage(size_t index) const { return messages_.at(index); }
    // The messages in the current stream: their count, then each one.
    void Save(SaveArchive& archive) const;
    void Load(SaveArchive& archive);

    // Fetches new mail, keeps it and saves the game before the service lets it go; "EVT_GOT_MAIL"
    // plays when some arrived. The number that arrived.
    size_t Refresh();
    // A gift to a friend who is not built in goes out as {"gifts":[{"name","value"}],"message","sender"}
    // ("message" empty for a first gift, "REPLY" otherwise); every gift sends requirement 79 for a
    // stranger and 78 for a neighbour or built-in friend (whose name is the subject). The tracking kind
    // and value are for the gift's tracking event, which has no record yet.
    void SendGift(const Friend& recipient, const std::string& giftName, int32_t amount, bool firstGift,
                  int32_t trackingKind, int32_t value);
    // A message of a kind with its texts and value, to a friend who is not built in.
    void SendMessage(const Friend& recipient, int32_t messageKind, const std::string& text, int32_t value,
                     const std::string& extra);

    // Answers the gift of message n (and every gift): needs a log-in on the community service or
    // Facebook for the connections; without one the log-in handler gets n (-2 for all) to run after it.
    void ReturnGift(int32_t index, bool all);
    void ReturnAllGifts();
    static constexpr int32_t kAllGifts = -2;
    void SetLoginNeededHandler(std::function<void(int32_t action)> handler) {
        loginNeeded_ = std::move(handler);
    }
    size_t GetAnsweredCount() const { return answered_; }

private:
    bool CanAnswer(int32_t action) const;

    std::vector<std::string> messages_;
    std::function<void(int32_t)> loginNeeded_;
    size_t answered_ = 0;
    int64_t sinceRefreshMs_ = 0;
    Service* service_ = nullptr;
};
