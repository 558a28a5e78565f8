#pragma once

#include "twwebtools/Managed.h"
#include "twwebtools/UrlResponse.h"

#include "platform/net/TransferLimits.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace twwt {

class Thread;
class UrlConnectionObserver;
class UrlRequest;

// Runs one HTTP request at a time on a thread of its own ("UrlConnectionThread") and keeps the answer
// of the last one. States: 0 idle (new, or the last request succeeded), 1 a request attached, 2
// running, 3 the last request failed (the last error says why).
class UrlConnection : public Managed {
public:
    struct CreationSettings {
        static constexpr int32_t kDefaultDeadline = 300;
        static constexpr int32_t kDefaultRedirects = 10;
        static constexpr int64_t kDefaultBodyLimit = int64_t(8) << 20;

        int32_t maxConnections = 1;
        bool failOnHttpError = false;
        bool followRedirects = true;
        int32_t connectTimeout = 120; // seconds; the TLS handshake included
        // A transfer that receives no byte for this many seconds (counted from its start, every byte
        // on the wire counting) ends as timed out, so that a peer that stops sending cannot hold it;
        // 0: no limit.
        int32_t stallTime = 60;
        // The slowest the transfer may go, every byte on the wire counting; slower, it ends as timed
        // out. From the settings (platform::lowSpeedLimit).
        platform::LowSpeedLimit lowSpeed = platform::lowSpeedLimit();
        // Seconds the whole transfer may take (timed out after); 0: no deadline.
        int32_t deadline = kDefaultDeadline;
        // Redirects followed before the transfer fails with error 4.
        int32_t maxRedirects = kDefaultRedirects;
        // The largest body kept in memory, counted after decoding: a longer one fails the transfer
        // (error 9). Bodies written to a file have no such limit.
        int64_t bodyLimit = kDefaultBodyLimit;
        int32_t threadPriority = 1;
        bool useAcceptEncoding = true;
        std::string acceptEncoding = "gzip;q=1.0, deflate;q=1.0, identity;q=0.5, *;q=0";
        std::string userAgent; // the tools put their own in when they create the connection
    };

    enum State : int32_t { STATE_IDLE = 0, STATE_READY = 1, STATE_RUNNING = 2, STATE_ERROR = 3 };
    // Failures: 1 not started, then the transfer library's unsupported protocol (2), malformed URL
    // (3), too many redirects (4), unresolved host (5), no connection (6), time-out (7), TLS failure
    // (8) and any other failure, a cancelled transfer included (9).
    enum Error : int32_t { ERROR_NONE = 0, ERROR_NOT_STARTED = 1, ERROR_OTHER = 9 };

    explicit UrlConnection(const CreationSettings& settings);
    ~UrlConnection() override;

    bool CanBeDeleted() const override { return count_ <= 0 && state_ != STATE_RUNNING; }

    // The observer (not owned, may be null) hears how the transfers of the request end.
    bool AttachRequest(UrlRequest* request, UrlConnectionObserver* observer = nullptr);
    bool StartRequest();
    // While a transfer runs: it ends at the transfer library's next call back, at the latest about a
    // second later, even when the peer sends nothing.
    void CancelRequest();
    // Cancels a transfer still running and waits until its thread has ended.
    void EndTransfer();
    int32_t GetState() const { return state_; }
    int32_t GetLastError() const { return lastError_; }
    // Null while a transfer runs and before the first one.
    const UrlResponse* GetUrlResponse() const;
    // Body bytes received so far by the current transfer (decoded).
    int64_t GetReceivedSize() const { return received_; }

private:
    struct Transfer;
    static void RunTransfer(void* connection, void*);
    static size_t OnHeader(char* bytes, size_t size, size_t count, void* connection);
    static size_t OnBody(char* bytes, size_t size, size_t count, void* connection);
    bool Fail();
    void Finish(int result);
    void CollectHeaderFields();

    CreationSettings settings_;
    std::atomic<int32_t> state_{STATE_IDLE};
    std::atomic<int32_t> lastError_{ERROR_NONE};
    std::atomic<int64_t> received_{0};
    std::atomic<bool> cancel_{false};
    // Written and read on the transfer's thread only.
    bool tooLarge_ = false;
    UrlRequest* request_ = nullptr;
    UrlConnectionObserver* observer_ = nullptr;
    std::unique_ptr<UrlResponse> response_;
    std::unique_ptr<Transfer> transfer_;
    std::unique_ptr<Thread> thread_;
    std::FILE* output_ = nullptr;
    std::vector<std::string> headerLines_;
};

} // namespace twwt
