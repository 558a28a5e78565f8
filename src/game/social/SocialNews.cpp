/*
 * Connects two news events to the mail inbox and the community service. The constructor subscribes
 * two free functions that need no state of the object; the subscriptions are kept in the member.
 */
#include "game/social/SocialNews.h"

#include "core/constants/ConstantsTable.h"
#include "game/economy/ProfileNews.h"
#include "game/goals/TrophyNews.h"
#include "game/social/CommunityAccount.h"
#include "game/social/MailInbox.h"

namespace {

void scheduleBuiltInMessages(const news::BuiltInMessagesDue&) {
    // Both friend ids are looked up at each event rather than kept from construction.
    const ConstantsTable& constants = ConstantsTable::GetInstance();
    MailInbox::ScheduleMessage(constants.Get(ConstantId::FirstBuiltInFriendId).GetString());
    MailInbox::ScheduleMessage(constants.Get(ConstantId::SecondBuiltInFriendId).GetString());
}

void reportTrophy(const news::TrophyEarned& earned) {
    ReportCommunityTrophy(earned.trophy);
}

} // namespace

SocialNews::SocialNews() {
    SubscribeCommand<news::BuiltInMessagesDue>(subscriptions_, scheduleBuiltInMessages);
    SubscribeCommand<news::TrophyEarned>(subscriptions_, reportTrophy);
}
