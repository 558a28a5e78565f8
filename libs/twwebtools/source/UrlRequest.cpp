/*
 * Holds what a connection sends; the setters refuse changes during a transfer, which uses the data
 * in place.
 */
#include "twwebtools/UrlRequest.h"

namespace twwt {

bool UrlRequest::SetUrl(const char* url, int32_t port) {
    if (!url || IsRunning()) return false;
    url_ = url;
    port_ = port;
    // Also makes a failed request ready to start again.
    state_ = STATE_READY;
    return true;
}

bool UrlRequest::SetMethod(int32_t method) {
    if (IsRunning()) return false;
    method_ = method;
    return true;
}

bool UrlRequest::SetData(const std::string& data) {
    if (IsRunning()) return false;
    data_ = data;
    return true;
}

// Replaces earlier data, in key order and without escaping: b=2 and a=1 give "a=1&b=2".
bool UrlRequest::SetParameters(const std::map<std::string, std::string>& parameters) {
    if (IsRunning()) return false;
    data_.clear();
    for (const auto& parameter : parameters) {
        if (!data_.empty()) data_ += '&';
        data_ += parameter.first + "=" + parameter.second;
    }
    return true;
}

bool UrlRequest::AddHeader(const char* name, const char* value) {
    if (!name || !value || IsRunning()) return false;
    headers_.push_back(std::string(name) + ": " + value);
    return true;
}

} // namespace twwt
