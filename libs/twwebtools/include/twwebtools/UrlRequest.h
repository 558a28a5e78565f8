#pragma once

#include "twwebtools/Managed.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace twwt {

// What one HTTP transfer sends: address, method and header lines, and where the answer's body goes
// (a file when the output path is not empty, else memory). Setters refuse while the request runs.
class UrlRequest : public Managed {
public:
    enum Method : int32_t { METHOD_GET = 0, METHOD_POST = 1, METHOD_HEAD = 2 };
    enum State : int32_t { STATE_NEW = 0, STATE_READY = 1, STATE_RUNNING = 2, STATE_FAILED = 3 };

    explicit UrlRequest(std::string outputPath) : outputPath_(std::move(outputPath)) {}

    bool CanBeDeleted() const override { return count_ == 0; }

    // Port 0 takes the URL's own. Makes the request ready.
    bool SetUrl(const char* url, int32_t port = 0);
    bool SetMethod(int32_t method);
    // The body of a POST, the query of a GET or HEAD.
    bool SetData(const std::string& data);
    // The data becomes every pair as key "=" value joined with "&", in key order; nothing is escaped.
    bool SetParameters(const std::map<std::string, std::string>& parameters);
    // Appends the line name + ": " + value.
    bool AddHeader(const char* name, const char* value);

    const std::string& GetUrl() const { return url_; }
    int32_t GetPort() const { return port_; }
    int32_t GetMethod() const { return method_; }
    const std::string& GetData() const { return data_; }
    const std::string& GetOutputPath() const { return outputPath_; }
    const std::vector<std::string>& GetHeaders() const { return headers_; }
    int32_t GetState() const { return state_; }
    void SetState(int32_t state) { state_ = state; }

private:
    bool IsRunning() const { return state_ == STATE_RUNNING; }

    std::string url_;
    int32_t port_ = 0;
    int32_t method_ = METHOD_GET;
    std::string data_;
    std::atomic<int32_t> state_{STATE_NEW};
    std::string outputPath_;
    std::vector<std::string> headers_;
};

} // namespace twwt
