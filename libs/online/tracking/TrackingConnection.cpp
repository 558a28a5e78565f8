/*
 * Sends one JSON body at a time to the host and hands the outcome to a plain function pointer.
 * Post starts a request, and the owner then calls Poll until the request has ended; HandleResponse
 * sorts the result into success or failure and calls the callback from inside Poll. A connection
 * left in the error state is replaced at the next Post.
 */
#include "online/tracking/TrackingConnection.h"

#include "twwebtools/TwWebTools.h"
#include "twwebtools/UrlRequest.h"

namespace twot {
namespace {

constexpr char kTrackingScheme[] = "http://";
constexpr char kPackageIdPath[] = "/get_last_sent_package_id.php";
constexpr size_t kCodeLength = 3;
constexpr int32_t kFirstHttpError = 400;

} // namespace

TrackingConnection::TrackingConnection() {
    twwt::TwWebTools* tools = twwt::TwWebTools::GetInstance();
    tools->AddRef();
    if (!twwt::TwWebTools::IsInitialized()) tools->Initialize(twwt::TwWebTools::CreationSettings());
    connection_ = tools->CreateDefaultUrlConnection();
}

TrackingConnection::~TrackingConnection() {
    twwt::TwWebTools* tools = twwt::TwWebTools::GetInstance();
    // A request may still be running, so it is cancelled before the connection is given back, and
    // both happen before the reference to the tools is released.
    if (connection_) {
        connection_->CancelRequest();
        tools->ReleaseUrlConnection(connection_);
    }
    tools->Release();
    twwt::TwWebTools::DestroyInstance();
}

void TrackingConnection::SetReplyCallback(ReplyCallback callback, TrackingManager* owner) {
    callback_ = callback;
    owner_ = owner;
}

bool TrackingConnection::Post(bool packageIdRequest, const std::string& body) {
    const std::string url = kTrackingScheme + host_ + (packageIdRequest ? kPackageIdPath : "");
    if (!connection_) return false;
    twwt::TwWebTools* tools = twwt::TwWebTools::GetInstance();
    if (connection_->GetState() != twwt::UrlConnection::STATE_IDLE) {
        // A connection that is neither idle nor in error is still busy, and the new request is
        // refused.
        if (connection_->GetState() != twwt::UrlConnection::STATE_ERROR) return false;
        tools->ReleaseUrlConnection(connection_);
        connection_ = tools->CreateDefaultUrlConnection();
        if (!connection_) return false;
    }
    twwt::UrlRequest* request = tools->CreateUrlRequest();
    if (!request) return false;
    request->SetUrl(url.c_str());
    request->SetData(body);
    request->SetMethod(twwt::UrlRequest::METHOD_POST);
    request->AddHeader("Content-Type", "application/json");
    connection_->AttachRequest(request);
    tools->ReleaseUrlRequest(request);
    return connection_->StartRequest();
}

void TrackingConnection::Poll() {
    if (!connection_) return HandleResponse(nullptr);
    const int32_t state = connection_->GetState();
    // No callback while the request runs, so the caller has to poll again.
    if (state == twwt::UrlConnection::STATE_RUNNING) return;
    if (state == twwt::UrlConnection::STATE_ERROR) return HandleResponse(nullptr);
    HandleResponse(connection_->GetUrlResponse());
}

void TrackingConnection::HandleResponse(const twwt::UrlResponse* response) {
    if (!callback_) return;
    if (!response) return callback_(nullptr, false, owner_);
    const int32_t code = response->GetResponseCode();
    if (code >= kFirstHttpError || !response->IsSuccess())
        return callback_(std::to_string(code).c_str(), false, owner_);
    const void* data = nullptr;
    size_t size = 0;
    // The body must hold at least the three characters of the status code compared below.
    if (!response->GetData(data, size) || !data || size < kCodeLength)
        return callback_(nullptr, false, owner_);
    const std::string body(static_cast<const char*>(data), size);
    // A body "200|17" is passed on whole, because the manager reads the id behind the bar. A body
    // "409 refused" arrives as "409" with success false. The text is valid only during the
    // callback.
    if (body.compare(0, kCodeLength, "200") == 0) return callback_(body.c_str(), true, owner_);
    callback_(body.substr(0, kCodeLength).c_str(), false, owner_);
}

} // namespace twot
