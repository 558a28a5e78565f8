#pragma once

#include "game/social/MailInbox.h"

#include <cstdint>
#include <string>
#include <vector>

// The inbox's messages on the services platform's messaging service, for the account the player is
// connected with: a message goes to the friend's key on the "inbox" transport; mail is read from
// "inbox" and "secured" and deleted from the server only once the inbox has kept it. Without an
// initialised platform nothing is sent.
class MessagingMailService : public MailInbox::Service {
public:
    // The message kind is not carried: the body says what the message is.
    void Send(const std::string& recipientKey, int32_t messageKind, const std::string& body) override;
    // Waits for both transports' answers; an answer that is not a list of messages gives none.
    std::vector<std::string> Fetch() override;
    void Kept() override;

private:
    struct Fetched {
        int32_t account;
        int32_t transport;
        std::string id;
    };
    std::vector<Fetched> fetched_;
};
