#pragma once

#include "online/tw_social_lib/SNSRequestState.h"

#include <string>
#include <vector>

// Readings of a request's arguments as the facade writes them; each throws on a damaged stream.
// The count, its tag and a list: the usual ids argument.
std::vector<std::string> readIdListArgument(SNSRequestState& request);
// One argument after its tag.
std::string readTextArgument(SNSRequestState& request);
int readIntArgument(SNSRequestState& request);
bool readBoolArgument(SNSRequestState& request);
