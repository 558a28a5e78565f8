#pragma once

#include "TWXPlayer/src/Online/TWXPlayerSocketObserver.h"
#include "TWXPlayer/src/Online/Xhttp.h"

#include "platform/net/TransferLimits.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TWXProxy;

// One HTTP/1.1 exchange at a time for a request component, pumped by UpdateRequest once a frame.
// Every request opens a new connection and a complete exchange closes it. An exchange fails at once
// when the peer closes or breaks the connection before the answer is whole, or answers without a
// length (chunked, or until it closes); it fails after kDeadlineMs in all, or when the answer comes
// slower than the low-speed limit (platform::lowSpeedLimit).
class TWXPlayerHttp : public TWXPlayerSocketObserver {
public:
    enum State {
        STATE_IDLE,
        STATE_CONNECTING,
        STATE_SENDING,
        STATE_HEADER,
        STATE_BODY,
        STATE_COMPLETE,
        STATE_FAILED
    };
    enum Version { WITHOUT_VERSION, WITH_VERSION };
    static constexpr int kRequestBuffer = 1024;
    static constexpr int kReceiveBuffer = 11264;
    static constexpr uint16_t kPlainPort = 80;
    static constexpr uint16_t kSecurePort = 443;
    // The largest body accepted, from the setting FABLEMOOR_PLAYER_BODY_LIMIT (bytes).
    static constexpr int kDefaultBodyLimit = 8 << 20;
    static constexpr int64_t kDeadlineMs = 300000;
    static int BodyLimit();

    // The server is a host with an optional ":port"; without one the port is 443 when secure, else 80.
    TWXPlayerHttp(const char* server, const char* scriptVersion, const char* path, bool secure);
    ~TWXPlayerHttp() override;
    TWXPlayerHttp(const TWXPlayerHttp&) = delete;
    TWXPlayerHttp& operator=(const TWXPlayerHttp&) = delete;

    const char* GetSendBuffer() override;
    int GetSendLength() override;
    void OnReceiveContent(const char* data, int length) override;
    void SetReceivedLength(int length) override { bodyLength_ = length; }

    const char* GetContent() const { return body_.empty() ? nullptr : body_.data(); }
    int GetContentLength() const { return bodyLength_; }
    void CopyContent(const char* source, int offset, int count);
    // False when the request is refused (missing parts, or too long for the request buffer).
    bool sendByGet(const char* path, const char* query, bool secure, Version version);
    bool sendByPost(const char* path, const char* form, bool secure);
    bool sendByPost(const char* path, const char* body, const char* contentType, bool secure);
    bool sendFileByPost(const char* url, const char* query, const char* file, int& length,
                        const char* fileName);
    bool downloadFile(const char* host, const char* path, const char* cookie, const char* referer,
                      int rangeStart, int rangeEnd);
    void UpdateRequest();
    void CancelRequest();
    bool IsRequesting() const { return state_ >= STATE_CONNECTING && state_ <= STATE_COMPLETE; }
    int GetStatusCode() const { return status_; }
    const std::string& GetStatusMessage() const { return reason_; }
    bool GetHeader(const char* name, std::string& value) const;
    bool HasError() const { return state_ == STATE_FAILED; }
    // The failed exchange ran out of time: its deadline, or the low-speed limit.
    bool TimedOut() const { return HasError() && timedOut_; }
    bool IsSendByPost() const { return isPost_; }
    void Start();
    const std::string& GetServerAddress() const { return host_; }
    int GetSendPercentage() const;
    int GetPort() const { return port_; }
    bool IsSecure() const { return secure_; }
    // The port the next secure-flagged request uses.
    uint16_t PortFor(bool secure) const;

private:
    void Begin(std::string request, bool post);
    void ChoosePort(bool secure);
    void ReceiveHeader();
    void ReceiveBody();
    // False when nothing came; a close or a failure ends the exchange.
    bool Received(int count);
    void Complete();
    void Fail(const char* line, bool timedOut = false);
    int64_t ElapsedMs() const;
    // Fails the exchange past its deadline or below the low-speed limit.
    bool OutOfTime();

    std::unique_ptr<TWXProxy> proxy_;
    int status_ = -1;
    std::string reason_;
    HttpHeaders headers_;
    std::string request_;
    char receive_[kReceiveBuffer] = {};
    int received_ = 0;
    std::vector<char> body_;
    int bodyLength_ = 0;
    int bodyReceived_ = 0;
    std::string host_;
    uint16_t port_ = 0;
    uint16_t serverPort_ = 0;
    bool portDefaulted_ = false;
    std::string scriptVersion_;
    std::string path_;
    bool secure_ = false;
    bool isPost_ = false;
    int state_ = STATE_IDLE;
    uint32_t startMs_ = 0;
    bool timedOut_ = false;
    platform::SpeedWatch speed_;
};
