/*
 * Maps a network number to a newly built wrapper, the one place here where the concrete wrapper
 * classes are named.
 */
#include "online/tw_social_lib/src/SNSWrappers.h"

#include "online/tw_social_lib/src/EmailPhonebook/EmailPhonebookSNSWrapper.h"
#include "online/tw_social_lib/src/Facebook/FacebookSNSWrapper.h"
#include "online/tw_social_lib/src/GameCenter/GameCenterSNSWrapper.h"
#include "online/tw_social_lib/src/NumberPhonebook/NumberPhonebookSNSWrapper.h"
#include "online/tw_social_lib/src/TWLive/TWLiveSNSWrapper.h"
#include "online/tw_social_lib/src/Test/TestSNSWrapper.h"
#include "online/tw_social_lib/src/Twitter/TwitterSNSWrapper.h"

// The caller owns the result. The wrapper is only constructed: init() is not called here. Adding a
// network takes a case below and the include of its wrapper.
std::unique_ptr<SNSWrapperBase> makeSNSWrapper(int network) {
    switch (network) {
    case CLIENT_SNS_TEST:
        return std::make_unique<TestSNSWrapper>();
    case CLIENT_SNS_FACEBOOK:
        return std::make_unique<FacebookSNSWrapper>();
    case CLIENT_SNS_GAME_CENTER:
        return std::make_unique<GameCenterSNSWrapper>();
    case CLIENT_SNS_TWLIVE:
        return std::make_unique<TWLiveSNSWrapper>();
    case CLIENT_SNS_TWITTER:
        return std::make_unique<TwitterSNSWrapper>();
    case CLIENT_SNS_EMAIL_PHONEBOOK:
        return std::make_unique<EmailPhonebookSNSWrapper>();
    case CLIENT_SNS_NUMBER_PHONEBOOK:
        return std::make_unique<NumberPhonebookSNSWrapper>();
    default:
        // Any other number ends here, so the result has to be tested before use.
        return nullptr;
    }
}
