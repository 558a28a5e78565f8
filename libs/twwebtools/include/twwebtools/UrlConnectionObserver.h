#pragma once

#include <cstdint>

namespace twwt {

class UrlResponse;

// The calls back of a connection, made on the connection's thread when a transfer ends (never for a
// cancelled one). The response may be null for a start that failed before there was one.
class UrlConnectionObserver {
public:
    virtual ~UrlConnectionObserver() = default;
    virtual void OnSuccess(const UrlResponse* response) = 0;
    virtual void OnFailure(const UrlResponse* response) = 0;
    // Error 0: an HTTP status of 400 or more with failOnHttpError set; otherwise the connection's
    // last error. By default a failure.
    virtual void OnError(const UrlResponse* response, int32_t error) {
        (void)error;
        OnFailure(response);
    }
};

} // namespace twwt
