#pragma once

#include <cstdint>
#include <string>

namespace twwt {
class TwWebTools;
class UrlConnection;
class UrlRequest;
} // namespace twwt

// One HTTP POST of an address through the web tools, carried out on their thread. Deleting the
// fetcher ends a transfer that still runs.
class UrlFetcher {
public:
    enum State : int32_t { kRunning = 0, kAnswered = 1, kFailed = 2 };

    explicit UrlFetcher(const std::string& url);
    ~UrlFetcher();
    UrlFetcher(const UrlFetcher&) = delete;
    UrlFetcher& operator=(const UrlFetcher&) = delete;

    // Answered once a 200 answer has arrived whole; failed for any other end, the tools not running
    // included.
    int32_t GetState() const;
    // The answer's body when answered, else "".
    std::string GetResponse() const;

private:
    twwt::TwWebTools* tools_ = nullptr;
    twwt::UrlConnection* connection_ = nullptr;
    twwt::UrlRequest* request_ = nullptr;
    bool started_ = false;
};
