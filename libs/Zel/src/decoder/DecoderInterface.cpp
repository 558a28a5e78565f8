#include "zel/decoder/DecoderInterface.h"

#include <cstdint>

namespace zel {
namespace {

constexpr int64_t kDecoderMillisecondsPerSecond = 1000;

} // namespace

int32_t BytesOfMilliseconds(int32_t sampleRate, int64_t frameBytes, int32_t milliseconds) {
    if (frameBytes <= 0 || sampleRate <= 0 || milliseconds <= 0) return 0;
    // Far past 32 bits the product would not fit 64 either: the estimate sorts those out first.
    const double estimate = static_cast<double>(sampleRate) * static_cast<double>(frameBytes) * milliseconds /
                            kDecoderMillisecondsPerSecond;
    if (estimate > 2.0 * INT32_MAX) return 0;
    const int64_t bytes = int64_t{sampleRate} * frameBytes * milliseconds / kDecoderMillisecondsPerSecond;
    const int64_t whole = bytes - bytes % frameBytes;
    return whole > INT32_MAX ? 0 : static_cast<int32_t>(whole);
}

void DecoderInterface::DestroyCursor(DecoderCursorInterface* cursor) {
    delete cursor;
}

} // namespace zel
