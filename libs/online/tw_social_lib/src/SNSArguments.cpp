/*
 * Reads single arguments off a request's stream, each together with the type tag before it, so the
 * calls must follow the order in which the arguments were written.
 */
#include "online/tw_social_lib/src/SNSArguments.h"

std::vector<std::string> readIdListArgument(SNSRequestState& request) {
    request.readParamCount();
    request.readParamType();
    return request.readStringListParam();
}

std::string readTextArgument(SNSRequestState& request) {
    request.readParamType();
    return request.readStringParam();
}

int readIntArgument(SNSRequestState& request) {
    request.readParamType();
    return request.readIntParam();
}

bool readBoolArgument(SNSRequestState& request) {
    request.readParamType();
    return request.readBoolParam();
}
