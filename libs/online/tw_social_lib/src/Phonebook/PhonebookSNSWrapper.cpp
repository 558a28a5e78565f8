/*
 * Unpacks the arguments of address-book requests and hands them to the network's bridge, reading
 * them as a stream, so the read calls must keep the order in which the arguments were written.
 */
#include "online/tw_social_lib/src/Phonebook/PhonebookSNSWrapper.h"

#include "online/tw_social_lib/src/Phonebook/PhonebookTWSocialLib.h"

void PhonebookSNSWrapper::getFriends(SNSRequestState& request) {
    if (PhonebookTWSocialLib* set = bridge()) set->getFriends(request);
}

std::vector<std::string> PhonebookSNSWrapper::readIds(SNSRequestState& request) {
    request.readParamCount();
    request.readParamType();
    return request.readStringListParam();
}

void PhonebookSNSWrapper::getUserData(SNSRequestState& request) {
    const std::vector<std::string> ids = readIds(request);
    if (PhonebookTWSocialLib* set = bridge()) set->getUserData(request, ids);
}

void PhonebookSNSWrapper::getUserNames(SNSRequestState& request) {
    const std::vector<std::string> ids = readIds(request);
    if (PhonebookTWSocialLib* set = bridge()) set->getUserNames(request, ids);
}

PhonebookSNSWrapper::MessageArguments PhonebookSNSWrapper::readMessage(SNSRequestState& request) {
    MessageArguments message;
    // One count leads, then each of the five values follows its own type tag; leaving out a read,
    // even of an unused value, would shift all later ones.
    request.readParamCount();
    request.readParamType();
    message.body = request.readStringParam();
    request.readParamType();
    message.recipients = request.readStringListParam();
    request.readParamType();
    message.subject = request.readStringParam();
    request.readParamType();
    message.isHtml = request.readBoolParam();
    request.readParamType();
    request.readIntParam(); // the option, unused
    return message;
}

// Only stores the message and the request's id; the caller schedules the composer. Keeping the id
// instead of a pointer lets sendRequest() find out later whether the request still exists.
void PhonebookSNSWrapper::startSending(SNSRequestState& request, std::string body,
                                       std::vector<std::string> recipients) {
    PhonebookTWSocialLib* set = bridge();
    if (!set) return;
    set->m_message = std::move(body);
    set->m_toUids = std::move(recipients);
    set->m_sendRequestId = request.m_requestId;
}
