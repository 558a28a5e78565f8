/*
 * The constructor sets up and starts the request, callers then poll GetState, and GetResponse
 * hands out the body once the state is answered. The fetcher holds a reference on the web tools
 * for its whole life and gives back the connection and request it created.
 */
#include "game/social/UrlFetcher.h"

#include "twwebtools/TwWebTools.h"
#include "twwebtools/UrlConnection.h"
#include "twwebtools/UrlRequest.h"
#include "twwebtools/UrlResponse.h"

namespace {

constexpr int32_t kHttpOk = 200;
// A configuration answer is small: a server that takes longer is treated as down.
constexpr int32_t kConnectSeconds = 10;
constexpr int32_t kStallSeconds = 20;
constexpr int32_t kDeadlineSeconds = 30;

} // namespace

UrlFetcher::UrlFetcher(const std::string& url) : tools_(twwt::TwWebTools::GetInstance()) {
    // Taken before the early returns below, because the destructor calls Release in every case.
    tools_->AddRef();
    if (!twwt::TwWebTools::IsInitialized()) return;
    twwt::UrlConnection::CreationSettings settings;
    settings.connectTimeout = kConnectSeconds;
    settings.stallTime = kStallSeconds;
    settings.deadline = kDeadlineSeconds;
    connection_ = tools_->CreateUrlConnection(settings);
    request_ = tools_->CreateUrlRequest();
    if (!connection_ || !request_) return;
    // Each step runs only if the one before succeeded; any failure leaves started_ false, which
    // GetState reports as failed.
    started_ = request_->SetUrl(url.c_str()) && request_->SetMethod(twwt::UrlRequest::METHOD_POST) &&
               connection_->AttachRequest(request_) && connection_->StartRequest();
}

UrlFetcher::~UrlFetcher() {
    if (connection_) {
        connection_->EndTransfer();
        tools_->ReleaseUrlConnection(connection_);
    }
    if (request_) tools_->ReleaseUrlRequest(request_);
    tools_->Release();
}

int32_t UrlFetcher::GetState() const {
    // Also protects the lines below from a null connection, as started_ is true only when one was
    // created.
    if (!started_) return kFailed;
    const int32_t state = connection_->GetState();
    if (state == twwt::UrlConnection::STATE_RUNNING || state == twwt::UrlConnection::STATE_READY)
        return kRunning;
    const twwt::UrlResponse* response = connection_->GetUrlResponse();
    // Idle after a start means the transfer is over; a 404, for example, still ends as failed.
    return state == twwt::UrlConnection::STATE_IDLE && response && response->GetResponseCode() == kHttpOk
               ? kAnswered
               : kFailed;
}

std::string UrlFetcher::GetResponse() const {
    if (GetState() != kAnswered) return std::string();
    const void* data = nullptr;
    size_t size = 0;
    if (!connection_->GetUrlResponse()->GetData(data, size) || !data) return std::string();
    // Copied by size, so zero bytes in the body are kept and the text outlives the connection.
    return std::string(static_cast<const char*>(data), size);
}
