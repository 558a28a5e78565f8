/*
 * Splits a number of seconds into hours, minutes and seconds by taking the larger unit out first
 * and passing on the rest.
 */
#include "core/strings/CountdownText.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kSecondsPerHour = 3600;
constexpr size_t kCountdownBuffer = 32;

} // namespace

std::string FormatCountdownText(float seconds) {
    // In single precision, each part truncated, as the countdown has always read.
    const float left = std::max(0.0f, seconds);
    // For 3725 seconds: 1 hour leaves 125, 2 minutes leave 5, and the text is "01:02:05". Hours
    // are not wrapped at 24.
    const int32_t hours = int32_t(left / float(kSecondsPerHour));
    const float rest = left - float(hours) * float(kSecondsPerHour);
    const int32_t minutes = int32_t(rest / float(kSecondsPerMinute));
    const int32_t secs = int32_t(rest - float(minutes) * float(kSecondsPerMinute));
    char text[kCountdownBuffer];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", int(hours), int(minutes), int(secs));
    return text;
}

std::string FormatDuration(int32_t seconds) {
    return FormatCountdownText(float(seconds));
}
