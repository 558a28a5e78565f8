/*
 * Supplies the ready-made endings for requests that a wrapper does not serve itself. Each one
 * finishes the request before returning, either as a success with an empty or default result or as
 * an error through fail(). Nothing is kept between calls; the message is built from the request's
 * own network and type.
 */
#include "online/tw_social_lib/SNSWrapperBase.h"

#include "online/tw_social_lib/SNSFormat.h"

namespace {

// The format needs exactly two %s, network first and request type second; as it arrives in a
// variable, the compiler cannot check it against the arguments.
void refuse(SNSRequestState& request, const char* format) {
    request.fail(
        snsFormat(format, snsName(request.m_sns).c_str(), snsRequestTypeName(request.m_requestType).c_str()));
}

} // namespace

void SNSWrapperBase::answerEmptyList(SNSRequestState& request) {
    request.m_stringListResult.clear();
    request.succeed();
}

// Grants every permission by default; a network that can withhold one has to override this.
void SNSWrapperBase::hasPermission(SNSRequestState& request) {
    request.m_boolResult = true;
    request.succeed();
}

void SNSWrapperBase::answerEmptyText(SNSRequestState& request) {
    request.m_stringResult.clear();
    request.succeed();
}

void SNSWrapperBase::requestNotSupported(SNSRequestState& request) {
    refuse(request, "ERROR: %s does not support request or it hasn't been implemented yet: %s!\n");
}

void SNSWrapperBase::requestNotLoggedIn(SNSRequestState& request) {
    refuse(request, "ERROR: User is not logged into %s SNS so they can't make request : %s!\n");
}

void SNSWrapperBase::requestParamConversionFailed(SNSRequestState& request) {
    refuse(request, "ERROR: %s SNS parameter conversion from string to Int failed for request : %s!\n");
}

void SNSWrapperBase::requestIsHtmlNotSupported(SNSRequestState& request) {
    refuse(request, "ERROR: %s SNS doesn't support the isHtml flag for request: %s!\n");
}

// Calls fail() directly because its text names the network alone, while refuse() supplies two
// names.
void SNSWrapperBase::requestSNSUnavailable(SNSRequestState& request) {
    request.fail(snsFormat("ERROR: You didn't mark SNS %s in snsConfig.xml as being supported or Device/OS "
                           "Firmware doesn't currently support it!\n",
                           snsName(request.m_sns).c_str()));
}
