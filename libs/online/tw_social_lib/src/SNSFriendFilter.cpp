/*
 * Decides which friends a request asks for, by a mode and a set of ids taken from its arguments.
 */
#include "online/tw_social_lib/src/SNSFriendFilter.h"

bool SNSFriendFilter::keeps(const std::string& id) const {
    switch (mode) {
    case kPlayingMode:
        return ids.count(id) != 0;
    case kNotPlayingMode:
        return ids.count(id) == 0;
    default:
        return true;
    }
}

SNSFriendFilter SNSFriendFilter::read(SNSRequestState& request) {
    SNSFriendFilter filter;
    request.readParamCount();
    request.readParamType();
    filter.mode = request.readIntParam();
    request.readParamType();
    // Duplicate ids collapse in the set, and their order is lost; keeps() needs neither.
    for (std::string& id : request.readStringListParam())
        filter.ids.insert(std::move(id));
    return filter;
}

void SNSFriendFilter::writeAllFriends(SNSRequestState& request) {
    // Emptied first, so that the count of 2, for the mode and the list, stands at the start.
    request.m_params.clear();
    request.writeParamCount(2);
    request.writeIntParam(kAllMode);
    request.writeStringListParam({});
}
