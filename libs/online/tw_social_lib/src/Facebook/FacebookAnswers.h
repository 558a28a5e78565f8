#pragma once

#include "online/tw_social_lib/SNSRequestState.h"

#include <set>
#include <string>
#include <vector>

// A picture a graph answer names: a user's (by the user's id) or the avatar (no id).
struct FacebookPicture {
    std::string userId;
    std::string address;
};

// Writes a graph answer (JSON text) into the Facebook request it was asked for and finishes it. An
// answer that is not JSON, or lacks a key the request's kind reads, fails the request; answers for
// kinds that read none leave the request as it was. A user-data answer keeps the users of
// `requestedIds` only (all of them without a set). The pictures the answer names are not fetched
// here: they are returned, and the request stays running until they have been written into it.
std::vector<FacebookPicture> readFacebookAnswer(SNSRequestState& request, const std::string& body,
                                                const std::set<std::string>* requestedIds = nullptr);
