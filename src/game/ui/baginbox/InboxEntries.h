#pragma once

#include "engine/ui/MovieRecord.h"
#include "game/social/MailInbox.h"

#include <vector>

// The entry of a message: sender picture (the default picture when the Flash host has none of that
// name), gift, text and answer button, each only where it applies.
MovieRecord BuildInboxEntry(const InboxMessage& message);
// The messages the inbox shows, in its order.
std::vector<InboxMessage> ReadInboxMessages();
