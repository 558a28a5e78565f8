#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class Friend;
struct InboxMessage;

// The player's mail with friends as the social screens and the bag menu use it.
class FriendMail {
public:
    // The log-in handler's actions besides a message's id.
    static constexpr int32_t kAcceptAll = -2;
    static constexpr int32_t kGiftAll = -3;

    virtual size_t GetMessageCount() const = 0;
    // The index of the message of that id; -1 for none.
    virtual int32_t FindMessage(int32_t id) const = 0;
    // The message as it reads, with its id; false for one that is no message.
    virtual bool ReadMessage(size_t index, InboxMessage& message) const = 0;
    // Whether the message shows to the player now, as the log-ins and the friends allow.
    virtual bool IsShown(size_t index) const = 0;
    // Some shown message is a received gift (HasAcceptable) or a request (HasGiftable).
    virtual bool HasAcceptable() const = 0;
    virtual bool HasGiftable() const = 0;

    // Fetches new mail; the number that arrived.
    virtual size_t Refresh() = 0;
    virtual void SendGift(const Friend& recipient, const std::string& giftName, int32_t amount,
                          bool firstGift, int32_t trackingKind, int32_t value) = 0;
    virtual void SendMessage(const Friend& recipient, int32_t messageKind, const std::string& text,
                             int32_t value, const std::string& extra) = 0;
    // Answers message n; false when nothing was done. `all`: the log-in was checked for every message.
    virtual bool ProcessMessage(int32_t index, bool all) = 0;
    virtual void AcceptAll() = 0;
    virtual void GiftAll() = 0;
    // Gets the message's id, kAcceptAll or kGiftAll to run once the player has logged in.
    virtual void SetLoginNeededHandler(std::function<void(int32_t action)> handler) = 0;

protected:
    ~FriendMail() = default;
};
