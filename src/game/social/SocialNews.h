#pragma once

#include "core/events/EventSubscriptions.h"

// The social side of the profile's and the achievements' news: while it lives, the built-in friends'
// messages are scheduled in the mail inbox when due and each earned trophy goes to the community
// service. The Game holds one for its lifetime.
class SocialNews {
public:
    SocialNews();
    SocialNews(const SocialNews&) = delete;
    SocialNews& operator=(const SocialNews&) = delete;

private:
    EventSubscriptions subscriptions_;
};
