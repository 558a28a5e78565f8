/*
 * Watches a curl transfer and aborts it when a stop flag is raised or data comes in too slowly.
 * Install resets the counters and registers the callbacks; curl then calls Opened and Closed as
 * sockets come and go, and Progress during the transfer. The handle keeps this object's address,
 * so the watch must neither move nor die while curl may still call back, closing included.
 */
#include "platform/net/CurlWatch.h"

#include <unistd.h>

#include <chrono>
#include <cstring>

namespace platform {
namespace {

constexpr int64_t kWatchMilliseconds = 1000;
constexpr char kStatusLineStart[] = "HTTP/";

// The steady clock never jumps, so a change of the system time cannot pass for a stall.
int64_t watchNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void CurlWatch::Install(const CurlFunctions& curl, CURL* handle, const std::atomic<bool>* stop,
                        const LowSpeedLimit& lowSpeed, int32_t stallSeconds) {
    const int64_t now = watchNowMs();
    stop_ = stop;
    lowSpeed_ = SpeedWatch::For(lowSpeed, now);
    // 30 seconds become 30000 ms; as kWatchMilliseconds is int64_t, the product is computed in 64
    // bits.
    stall_ = SpeedWatch(1, stallSeconds * kWatchMilliseconds, now);
    taken_ = 0;
    tooSlow_ = false;
    headerEnded_ = false;
    // curl makes no progress calls unless this is 0.
    curl.curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl.curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CurlWatch::Progress);
    curl.curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    curl.curl_easy_setopt(handle, CURLOPT_SOCKOPTFUNCTION, &CurlWatch::Opened);
    curl.curl_easy_setopt(handle, CURLOPT_SOCKOPTDATA, this);
    curl.curl_easy_setopt(handle, CURLOPT_CLOSESOCKETFUNCTION, &CurlWatch::Closed);
    curl.curl_easy_setopt(handle, CURLOPT_CLOSESOCKETDATA, this);
}

void CurlWatch::SawHeaderLine(const char* bytes, size_t size) {
    Took(int64_t(size));
    // A redirect or a 100 Continue brings several header blocks, each opening with a status line,
    // so the blank line that ended an earlier block must not count for the next.
    if (size >= sizeof(kStatusLineStart) - 1 &&
        std::memcmp(bytes, kStatusLineStart, sizeof(kStatusLineStart) - 1) == 0)
        headerEnded_ = false;
    if ((size == 2 && bytes[0] == '\r' && bytes[1] == '\n') || (size == 1 && bytes[0] == '\n'))
        headerEnded_ = true;
}

int CurlWatch::Progress(void* watch, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* self = static_cast<CurlWatch*>(watch);
    // A nonzero answer aborts the transfer. tooSlow_ is left alone here, so a stop can be told
    // from a slow transfer.
    if (self->stop_ && self->stop_->load()) return 1;
    const int64_t onSocket = receivedOnSocket(self->socket_);
    const int64_t received = onSocket < 0 ? self->taken_ : onSocket;
    const int64_t now = watchNowMs();
    // Called ahead of the || so that both watches get the reading; as its second operand this call
    // would be skipped whenever the first answers true.
    const bool stalled = self->stall_.TooSlow(received, now);
    if (self->lowSpeed_.TooSlow(received, now) || stalled) self->tooSlow_ = true;
    return self->tooSlow_ ? 1 : 0;
}

int CurlWatch::Opened(void* watch, curl_socket_t socket, curlsocktype) {
    static_cast<CurlWatch*>(watch)->socket_ = int(socket);
    return CURL_SOCKOPT_OK;
}

int CurlWatch::Closed(void* watch, curl_socket_t socket) {
    auto* self = static_cast<CurlWatch*>(watch);
    // curl may have more than one socket open; closing another must not drop the watched one,
    // which is the latest opened.
    if (self->socket_ == int(socket)) self->socket_ = -1;
    // With this callback set, curl leaves the closing to it, so the descriptor would leak without
    // this call.
    return close(socket);
}

} // namespace platform
