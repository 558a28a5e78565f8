#pragma once

#include <cstdint>

namespace platform {

// The slowest an HTTP transfer of the online clients may go before it gives up: fewer than `bytes`
// received in `seconds`. The settings FABLEMOOR_LOW_SPEED_BYTES (1024 by default) and
// FABLEMOOR_LOW_SPEED_SECONDS (15), read at each call; 0 bytes: no limit.
struct LowSpeedLimit {
    static constexpr int64_t kDefaultBytes = 1024;
    static constexpr int32_t kDefaultSeconds = 15;

    int64_t bytes = kDefaultBytes;
    int32_t seconds = kDefaultSeconds;
};
LowSpeedLimit lowSpeedLimit();

// Watches the bytes a transfer has received against a least count per window of time, on any
// millisecond clock: too slow once a whole window has passed with fewer bytes than that. A watch
// made without a limit is never too slow.
class SpeedWatch {
public:
    SpeedWatch() = default;
    SpeedWatch(int64_t leastBytes, int64_t windowMs, int64_t startMs);
    // A watch with the limit, its first window starting now.
    static SpeedWatch For(const LowSpeedLimit& limit, int64_t startMs);

    // `received` is every byte so far; stays true once it was.
    bool TooSlow(int64_t received, int64_t nowMs);

private:
    int64_t leastBytes_ = 0;
    int64_t windowMs_ = 0;
    int64_t windowStartMs_ = 0;
    int64_t receivedAtStart_ = 0;
    bool tooSlow_ = false;
};

// Every byte the TCP socket has received so far, headers and TLS records included; -1 when the
// system does not say.
int64_t receivedOnSocket(int socket);

} // namespace platform
