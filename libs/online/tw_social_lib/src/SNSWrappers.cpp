#include "online/tw_social_lib/src/SNSWrappers.h"

#include "online/tw_social_lib/src/EmailPhonebook/EmailPhonebookSNSWrapper.h"
#include "online/tw_social_lib/src/GameCenter/GameCenterSNSWrapper.h"
#include "online/tw_social_lib/src/NumberPhonebook/NumberPhonebookSNSWrapper.h"
#include "online/tw_social_lib/src/Test/TestSNSWrapper.h"

std::unique_ptr<SNSWrapperBase> makeSNSWrapper(int network) {
    switch (network) {
    case CLIENT_SNS_TEST:
        return std::make_unique<TestSNSWrapper>();
    case CLIENT_SNS_GAME_CENTER:
        return std::make_unique<GameCenterSNSWrapper>();
    case CLIENT_SNS_EMAIL_PHONEBOOK:
        return std::make_unique<EmailPhonebookSNSWrapper>();
    case CLIENT_SNS_NUMBER_PHONEBOOK:
        return std::make_unique<NumberPhonebookSNSWrapper>();
    default:
        return nullptr;
    }
}
