/*
 * Decides when a transfer is too slow. The limit comes from the environment, a `SpeedWatch`
 * applies it to a running byte total and a clock its caller supplies, and the kernel's TCP
 * statistics can provide that total. The watch does no timing of its own, so it notices a stall
 * only when it is asked.
 */
#include "platform/net/TransferLimits.h"

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdlib>
#include <limits>

namespace platform {
namespace {

constexpr int64_t kWatchMsPerSecond = 1000;

// A whole number from 0 up to the largest, or the default.
int64_t limitSetting(const char* setting, int64_t fallback, int64_t largest) {
    const char* text = std::getenv(setting);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // The whole text must be the number: "15s" stops at the "s" and gives the default, as does
    // "-1".
    return *end == '\0' && value >= 0 && value <= largest ? value : fallback;
}

} // namespace

LowSpeedLimit lowSpeedLimit() {
    LowSpeedLimit limit;
    limit.bytes = limitSetting("FABLEMOOR_LOW_SPEED_BYTES", LowSpeedLimit::kDefaultBytes,
                               std::numeric_limits<int64_t>::max());
    limit.seconds = int32_t(limitSetting("FABLEMOOR_LOW_SPEED_SECONDS", LowSpeedLimit::kDefaultSeconds,
                                         std::numeric_limits<int32_t>::max()));
    // A window of no length cannot be measured, so 0 seconds also means no limit.
    if (limit.seconds == 0) limit.bytes = 0;
    return limit;
}

SpeedWatch::SpeedWatch(int64_t leastBytes, int64_t windowMs, int64_t startMs)
    : leastBytes_(windowMs > 0 ? leastBytes : 0), windowMs_(windowMs), windowStartMs_(startMs) {}

SpeedWatch SpeedWatch::For(const LowSpeedLimit& limit, int64_t startMs) {
    return SpeedWatch(limit.bytes, limit.seconds * kWatchMsPerSecond, startMs);
}

// With 1024 bytes in 15 s, from 0: 1100 bytes at 9 s start a new window there. If the total is
// only 2000 at 24 s, 900 came in 15 s, and the watch is too slow for good.
bool SpeedWatch::TooSlow(int64_t received, int64_t nowMs) {
    if (tooSlow_ || leastBytes_ <= 0) return tooSlow_;
    // A count that went down is a new socket's (after a redirect): it counts from here.
    if (received < receivedAtStart_ || received - receivedAtStart_ >= leastBytes_) {
        // Enough for this window: the next one starts here.
        windowStartMs_ = nowMs;
        receivedAtStart_ = received;
        return false;
    }
    tooSlow_ = nowMs - windowStartMs_ >= windowMs_;
    return tooSlow_;
}

int64_t receivedOnSocket(int socket) {
    if (socket < 0) return -1;
    tcp_info info{};
    socklen_t size = sizeof info;
    // The kernel shortens `size` to what it filled in. One that does not know this field would
    // leave it 0, which would read as a stalled transfer, so the length is checked too.
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
        size < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
        return -1;
    return int64_t(info.tcpi_bytes_received);
}

} // namespace platform
