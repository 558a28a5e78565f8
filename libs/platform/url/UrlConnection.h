#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// One HTTP or HTTPS request. TLS peers are verified, against the certificate file of the setting
// FABLEMOOR_CA_FILE when it is set. Redirects are not followed. A transfer fails past its connect
// time-out (the TLS handshake included), its time-out in all, a body longer than its cap, or when
// it goes slower than the low-speed limit (lowSpeedLimit, platform/net).
struct UrlRequest {
    static constexpr double kDefaultTimeoutSeconds = 60;
    static constexpr double kDefaultConnectTimeoutSeconds = 30;
    static constexpr int64_t kDefaultMaxBodyBytes = int64_t(8) << 20;

    std::string url;
    std::string method = "GET"; // "GET" or "POST"
    std::string body;           // the POST body
    std::string contentType = "application/x-www-form-urlencoded";
    double timeoutSeconds = kDefaultTimeoutSeconds;
    double connectTimeoutSeconds = kDefaultConnectTimeoutSeconds;
    int64_t maxBodyBytes = kDefaultMaxBodyBytes;
};

class UrlConnection;

// Hears a connection on the main run loop: data as it comes, then the finish or the failure.
class UrlConnectionDelegate {
public:
    virtual ~UrlConnectionDelegate() = default;
    virtual void connectionDidReceiveData(UrlConnection& connection, const std::string& bytes) = 0;
    virtual void connectionDidFinishLoading(UrlConnection& connection) = 0;
    virtual void connectionDidFailWithError(UrlConnection& connection, const std::string& error) = 0;
};

// An asynchronous request on a thread of its own, sharing the process's one cookie store. Its
// delegate hears nothing after cancel or after the connection has gone; going away waits for the
// thread.
class UrlConnection {
public:
    UrlConnection(const UrlRequest& request, UrlConnectionDelegate* delegate);
    ~UrlConnection();
    UrlConnection(const UrlConnection&) = delete;
    UrlConnection& operator=(const UrlConnection&) = delete;

    const UrlRequest& request() const { return request_; }
    long statusCode() const; // the HTTP status once the reply began; 0 before
    void cancel();

private:
    struct State;
    UrlRequest request_;
    std::shared_ptr<State> state_;
};

// The same request on the calling thread. A failure gives false with the reason in `error`; a reply
// is a success whatever its status.
struct UrlReply {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
};
// A raised `stop` ends it within about a second.
UrlReply fetchUrl(const UrlRequest& request, const std::atomic<bool>* stop = nullptr);

// Forgets every cookie (for tests).
void resetCookies();

} // namespace platform
