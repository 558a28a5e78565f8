#pragma once

#include "platform/dynamic/CurlFunctions.h"
#include "platform/net/TransferLimits.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform {

// Watches one libcurl transfer from its progress call back, which comes at least once a second,
// bytes or not: it ends the transfer when its stop flag is raised, when it goes slower than the
// low-speed limit, or when no byte came for the stall time. Every byte on the socket counts, those
// of a header line still coming included (the library hands header lines over whole, and body bytes
// only once decoded). Installed on the handle before each transfer; the object outlives the
// handle's connections.
class CurlWatch {
public:
    // A stall time of 0: no stall limit; `stop` may be null.
    void Install(const CurlFunctions& curl, CURL* handle, const std::atomic<bool>* stop,
                 const LowSpeedLimit& lowSpeed, int32_t stallSeconds = 0);
    // Bytes the transfer's own call backs took: what counts where the system does not say.
    void Took(int64_t bytes) { taken_ += bytes; }
    // A header line as the library hands it over (a status line starts an answer again, after a
    // redirect or a "100 Continue"); its bytes count as taken.
    void SawHeaderLine(const char* bytes, size_t size);
    // The blank line that ends the last answer's header has come: an answer cut inside its header
    // is one the library may still call complete.
    bool HeaderEnded() const { return headerEnded_; }
    // The watch ended the transfer for its speed (a stop is no time-out).
    bool TooSlow() const { return tooSlow_; }

private:
    static int Progress(void* watch, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static int Opened(void* watch, curl_socket_t socket, curlsocktype purpose);
    static int Closed(void* watch, curl_socket_t socket);

    const std::atomic<bool>* stop_ = nullptr;
    SpeedWatch lowSpeed_;
    SpeedWatch stall_;
    int socket_ = -1;
    int64_t taken_ = 0;
    bool tooSlow_ = false;
    bool headerEnded_ = false;
};

} // namespace platform
