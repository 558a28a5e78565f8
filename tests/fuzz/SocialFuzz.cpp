// The social library's readers of outside bytes: a request's argument stream read by every kind of
// wrapper reading, plain streams read as texts, and the text as "snsConfig.xml". Besides not crashing,
// a damaged stream must end in the request's failure, never escape.
#include "FuzzInput.h"

#include "TiCPP/ticpp.h"
#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/tw_social_lib/src/SNSFriendFilter.h"
#include "online/tw_social_lib/src/Test/TestSNSWrapper.h"

#include <cstdlib>

namespace {

void readAsArguments(const uint8_t* data, size_t size) {
    TestSNSWrapper wrapper;
    const SNSRequestHandler readings[] = {&SNSWrapperBase::getFriends, &SNSWrapperBase::getUserData,
                                          &SNSWrapperBase::getUserNames};
    for (SNSRequestHandler reading : readings) {
        SNSRequestState request(CLIENT_SNS_TEST, reading, SNS_REQUEST_TYPE_FRIENDS,
                                SNS_REQUEST_DATA_TYPE_NONE, SNS_REQUEST_STATE_RUNNING);
        request.m_params = CDynamicMemoryStream(data, static_cast<unsigned>(size));
        if (!request.readArguments([&] { (wrapper.*reading)(request); }) && !request.isFinished())
            std::abort();
    }
}

void readAsTexts(const uint8_t* data, size_t size) {
    CMemoryStream stream(data, static_cast<unsigned>(size));
    std::string text;
    try {
        while (true)
            stream.readUTF8(text);
    } catch (const COutOfRangeException&) {
    }
}

void readAsConfig(const uint8_t* data, size_t size) {
    ticpp::Document document;
    document.Parse(fuzzsupport::inputText(data, size), false);
    ClientSNSInterface::readSNSConfig(*document.GetTiXml());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readAsArguments(data, size);
    readAsTexts(data, size);
    readAsConfig(data, size);
    return 0;
}
