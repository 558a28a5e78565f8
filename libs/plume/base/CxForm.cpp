/*
 * Combines, applies and limits per-channel multiply-and-add colour transforms.
 */
#include "plume/base/CxForm.h"

#include "plume/base/Color.h"
#include "plume/base/Finite.h"

#include <algorithm>

namespace plume {

namespace {

constexpr float kChannelMax = 255;

uint8_t toChannel(float v) {
    if (v <= 0) return 0;
    if (v >= kChannelMax) return uint8_t(kChannelMax);
    // Truncates rather than rounds: 254.9 becomes 254.
    return uint8_t(v);
}

} // namespace

void CxForm::concatenate(const CxForm& other) {
    for (int i = 0; i < kChannels; ++i) {
        // The add needs the old multiplier, so it is computed first. With {0.5, 10} here and {0.5,
        // 20} in `other`, the result is {0.25, 20}: 100 becomes 45, as it does through 70 in two
        // steps.
        m[i][1] = finite(other.m[i][1] * m[i][0] + m[i][1]);
        m[i][0] = finite(m[i][0] * other.m[i][0]);
    }
}

Color CxForm::transform(const Color& color) const {
    const uint8_t in[kChannels] = {color.r, color.g, color.b, color.a};
    uint8_t out[kChannels];
    for (int i = 0; i < kChannels; ++i)
        out[i] = toChannel(m[i][1] + m[i][0] * float(in[i]));
    Color result;
    result.r = out[0];
    result.g = out[1];
    result.b = out[2];
    result.a = out[3];
    return result;
}

void CxForm::clamp() {
    for (auto& channel : m) {
        channel[0] = std::clamp(channel[0], 0.0f, 1.0f);
        channel[1] = std::clamp(channel[1], -kChannelMax, kChannelMax);
    }
}

} // namespace plume
