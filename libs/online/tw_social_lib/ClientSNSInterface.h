#pragma once

#include "online/tw_social_lib/CSingleton.h"
#include "online/tw_social_lib/SNSWrapperBase.h"

#include <map>
#include <memory>
#include <string>

enum ClientSNSEnum : int {
    CLIENT_SNS_NONE = 0,
    CLIENT_SNS_UNKNOWN = 1,
    CLIENT_SNS_TEST = 2,
    CLIENT_SNS_FACEBOOK = 3,
    CLIENT_SNS_GAME_CENTER = 4,
    CLIENT_SNS_TWLIVE = 5,
    CLIENT_SNS_TWITTER = 6,
    CLIENT_SNS_EMAIL_PHONEBOOK = 7,
    CLIENT_SNS_NUMBER_PHONEBOOK = 8,
};

// The social-network facade: one wrapper per network set up on this device. Reached through
// socialLib::CSingleton<ClientSNSInterface>::getInstance. No network is configured yet, so a new
// facade has no wrapper until one is installed.
class ClientSNSInterface {
public:
    ClientSNSInterface() = default;
    ClientSNSInterface(const ClientSNSInterface&) = delete;
    ClientSNSInterface& operator=(const ClientSNSInterface&) = delete;

    // Sets up a network with its wrapper, replacing any earlier one.
    void installWrapper(int network, std::unique_ptr<SNSWrapperBase> wrapper);
    bool isSNSSupported(int network) const;

    // Every network that is set up hears that the application is active again.
    void onResume();
    // The wrapper's answer for the URL; false for a network that is not set up.
    bool handleOpenUrl(int network, const std::string& url);

private:
    SNSWrapperBase* wrapper(int network) const;

    std::map<int, std::unique_ptr<SNSWrapperBase>> m_snsWrappers;
};
