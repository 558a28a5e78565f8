#pragma once

#include "engine/ui/MovieRecord.h"

#include <cstdint>
#include <string>
#include <vector>

// One message of the inbox as the bag shows it.
struct InboxMessage {
    // Kinds 0 a received gift, 1 and 2 requests to answer with a gift, 3 a notice.
    static constexpr int32_t kGift = 0;
    static constexpr int32_t kNotice = 3;

    int32_t id = 0;
    int32_t kind = kGift;
    std::string picture;
    std::string senderName;
    // A currency's gift id (constants 387, 389, 391), a shop item's id, or empty for no gift.
    std::string giftId;
    int32_t giftAmount = 0;
    std::string text;
};

// The entry of a message: sender picture, gift, text and answer button, each only where it applies.
MovieRecord BuildInboxEntry(const InboxMessage& message);
// The messages the inbox shows, in its order.
std::vector<InboxMessage> ReadInboxMessages();
