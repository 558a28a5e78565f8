#include "online/nexa/LightRequest.h"

#include "online/nexa/HttpStatus.h"
#include "twwebtools/Log.h"
#include "twwebtools/TwWebTools.h"
#include "twwebtools/UrlConnection.h"
#include "twwebtools/UrlRequest.h"

#include <cctype>

namespace nexa {
namespace light {
namespace {

constexpr int32_t kFirstHttpError = 400;
// The configuration, locate, hash and size answers are a few lines: a longer one is no answer of
// the service. Bodies written to a file (the packs) have no such cap.
constexpr int64_t kAnswerLimit = 256 << 10;

twwt::UrlConnection* createConnection(const TransferLimits& limits) {
    twwt::UrlConnection::CreationSettings settings;
    settings.bodyLimit = kAnswerLimit;
    if (limits.connectTimeout > 0) settings.connectTimeout = limits.connectTimeout;
    if (limits.stallTime > 0) settings.stallTime = limits.stallTime;
    settings.deadline = limits.deadline;
    return twwt::TwWebTools::GetInstance()->CreateUrlConnection(settings);
}

} // namespace

bool Start(twwt::UrlConnection*& connection, const std::string& url, int32_t method, const std::string& file,
           const TransferLimits& limits) {
    twwt::TwWebTools* tools = twwt::TwWebTools::GetInstance();
    if (connection && (connection->GetState() == twwt::UrlConnection::STATE_READY ||
                       connection->GetState() == twwt::UrlConnection::STATE_RUNNING))
        return false;
    if (!connection) connection = createConnection(limits);
    twwt::UrlRequest* request = tools->CreateUrlRequest(file);
    if (!connection || !request) {
        tools->ReleaseUrlRequest(request);
        return false;
    }
    twwt::Log(twwt::LOG_VERBOSE, "Nimra request : %s", url.c_str());
    request->SetUrl(url.c_str());
    request->SetMethod(method);
    const bool attached = connection->AttachRequest(request);
    tools->ReleaseUrlRequest(request); // the connection holds its own reference
    return attached && connection->StartRequest();
}

Progress Poll(const twwt::UrlConnection* connection) {
    if (!connection) return PROGRESS_NONE;
    const int32_t state = connection->GetState();
    if (state == twwt::UrlConnection::STATE_READY || state == twwt::UrlConnection::STATE_RUNNING)
        return PROGRESS_RUNNING;
    const twwt::UrlResponse* response = connection->GetUrlResponse();
    if (state == twwt::UrlConnection::STATE_ERROR || !response ||
        response->GetResponseCode() >= kFirstHttpError)
        return PROGRESS_FAILED;
    return PROGRESS_DONE;
}

void Release(twwt::UrlConnection*& connection) {
    if (!connection) return;
    connection->CancelRequest();
    twwt::TwWebTools::GetInstance()->ReleaseUrlConnection(connection);
    connection = nullptr;
}

bool OkBody(const twwt::UrlConnection* connection, std::string& body) {
    const twwt::UrlResponse* response = connection ? connection->GetUrlResponse() : nullptr;
    const void* data = nullptr;
    size_t size = 0;
    if (!response || response->GetResponseCode() != kHttpOk || !response->GetData(data, size) || size == 0)
        return false;
    body.assign(static_cast<const char*>(data), size);
    return true;
}

bool IsHostAndPort(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' && c != '[' &&
            c != ']')
            return false;
    return true;
}

} // namespace light
} // namespace nexa
