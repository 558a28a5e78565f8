#pragma once

#include <cstdint>
#include <string>

namespace twwt {
class UrlConnection;
class UrlResponse;
} // namespace twwt

namespace twot {

class TrackingManager;

// The tracking library's one HTTP sender: posts JSON bodies to the tracking host, one at a time,
// and turns each answer into one call of the reply callback.
class TrackingConnection {
public:
    using ReplyCallback = void (*)(const char* reply, bool success, TrackingManager* owner);

    TrackingConnection();
    ~TrackingConnection();
    TrackingConnection(const TrackingConnection&) = delete;
    TrackingConnection& operator=(const TrackingConnection&) = delete;

    void SetReplyCallback(ReplyCallback callback, TrackingManager* owner);
    void SetHost(const std::string& host) { host_ = host; }
    // True when the request was started.
    bool Post(bool packageIdRequest, const std::string& body);
    void Poll();

private:
    void HandleResponse(const twwt::UrlResponse* response);

    twwt::UrlConnection* connection_ = nullptr;
    TrackingManager* owner_ = nullptr;
    ReplyCallback callback_ = nullptr;
    std::string host_;
};

} // namespace twot
