/*
 * Fills the transfer limits from environment settings, each falling back to its own default when
 * unset or unusable.
 */
#include "engine/gameLoader/DownloadLimits.h"

#include <cstdlib>
#include <limits>

namespace {

constexpr int32_t kConnectSeconds = 30;
constexpr int32_t kStallSeconds = 30;
constexpr int32_t kDeadlineSeconds = 1800;

// A positive whole number of seconds, or the default.
int32_t seconds(const char* setting, int32_t fallback) {
    const char* text = std::getenv(setting);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The number must run to the end of the text: "45" gives 45, while "45s", "0" and "-5" give
    // the default. The range test comes before the narrowing to int32_t.
    if (*end != '\0' || value <= 0 || value > std::numeric_limits<int32_t>::max()) return fallback;
    return int32_t(value);
}

} // namespace

nexa::TransferLimits GetDownloadLimits() {
    nexa::TransferLimits limits;
    limits.connectTimeout = seconds("FABLEMOOR_DOWNLOAD_CONNECT_SECONDS", kConnectSeconds);
    limits.stallTime = seconds("FABLEMOOR_DOWNLOAD_STALL_SECONDS", kStallSeconds);
    limits.deadline = seconds("FABLEMOOR_DOWNLOAD_DEADLINE_SECONDS", kDeadlineSeconds);
    return limits;
}
