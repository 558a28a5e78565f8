/*
 * Samples animation curves for the particle components and holds the shared context's out-of-line
 * helpers. A sample scales the span between a curve's first and last key times by a fraction, then
 * has the track search from a key hint and write into a local buffer, from which the caller's
 * bytes are copied out. No sampling state survives a call, as the accessor cookie is built afresh
 * each time.
 */
#include "lumora/collada/ps/ParticleSystemContext.h"

#include "lumora/animation/AnimationTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumora {
namespace collada {
namespace ps {
namespace {

constexpr std::size_t kMaxCurveValue = 64;

// The first and last key time in milliseconds; both 0 for an unknown time encoding or no keys.
void getKeyTimeSpan(const SAnimationSampler& sampler, const SAnimationData& data, int32_t& first,
                    int32_t& last) {
    // Set before the checks, so every early return leaves an empty span and the curve is sampled
    // at time 0.
    first = last = 0;
    if (sampler.InputBuffer >= data.BufferCount || !data.Buffers) return;
    const SAnimationBuffer& buffer = data.Buffers[sampler.InputBuffer];
    if (!buffer.Data) return;
    const auto* bytes = static_cast<const uint8_t*>(buffer.Data);
    switch (sampler.TimeType) {
    case EATT_S32_MS: {
        // Whole keys only: 10 bytes count as 2, and the last key is read at byte 4.
        const uint32_t count = buffer.ByteSize / sizeof(int32_t);
        if (count == 0) return;
        std::memcpy(&first, bytes, sizeof(int32_t));
        std::memcpy(&last, bytes + (count - 1) * sizeof(int32_t), sizeof(int32_t));
        return;
    }
    case EATT_U16_FRAMES: {
        const uint32_t count = buffer.ByteSize / sizeof(uint16_t);
        if (count == 0) return;
        uint16_t a = 0, b = 0;
        std::memcpy(&a, bytes, sizeof(a));
        std::memcpy(&b, bytes + (count - 1) * sizeof(uint16_t), sizeof(b));
        first = static_cast<int32_t>(a * kFrameDurationMs);
        last = static_cast<int32_t>(b * kFrameDurationMs);
        return;
    }
    case EATT_U8_FRAMES:
        if (buffer.ByteSize == 0) return;
        first = static_cast<int32_t>(bytes[0] * kFrameDurationMs);
        last = static_cast<int32_t>(bytes[buffer.ByteSize - 1] * kFrameDurationMs);
        return;
    default:
        return;
    }
}

} // namespace

core::vector3df getCameraPosition(const core::matrix4& m) {
    const core::vector3df t(m[12], m[13], m[14]);
    return core::vector3df(m[3] - (m[0] * t.X + m[1] * t.Y + m[2] * t.Z),
                           m[7] - (m[4] * t.X + m[5] * t.Y + m[6] * t.Z),
                           m[11] - (m[8] * t.X + m[9] * t.Y + m[10] * t.Z));
}

bool sampleCurve(const SAnimation* curve, const SAnimationData* data, float fraction, int32_t keyHint,
                 void* out, std::size_t size) {
    if (!curve || !curve->Track || !curve->Samplers || curve->SamplerCount < 1 || !data) return false;
    const auto valueSize = static_cast<std::size_t>(std::max(0, curve->Track->getValueSize()));
    if (valueSize > kMaxCurveValue) return false;
    int32_t first = 0;
    int32_t last = 0;
    getKeyTimeSpan(curve->Samplers[0], *data, first, last);
    // With keys from 0 to 2000 ms, a fraction of 0.25 gives 500. The fraction is not clamped: past
    // lodFar the level-of-detail factor exceeds 1 and asks for a time beyond the last key.
    const float time = static_cast<float>(last - first) * fraction;
    SAnimationAccessorCookie cookie;
    const SAnimationAccessor accessor{curve, data, &cookie};
    alignas(16) uint8_t value[kMaxCurveValue] = {};
    const std::size_t kept = std::min(size, valueSize);
    // Starting from the caller's bytes keeps its default wherever the track writes nothing, such
    // as the -1 interval in update.
    std::memcpy(value, out, kept);
    int32_t key = std::max(0, keyHint);
    curve->Track->getValueAtTimeFromKey(accessor, time, value, key, true);
    std::memcpy(out, value, kept);
    return true;
}

int32_t lifeKeyHint(float fraction) {
    constexpr float kMsPerSecond = 1000.0f;
    return truncateToInt(fraction * kMsPerSecond / kFrameDurationMs);
}

// A count above the capacity is cut silently, so read the size back afterwards.
void IParticleSystemContext::resizeParticles(std::size_t count) {
    particles.resize(std::min(count, particles.capacity()));
}

const core::matrix4& IParticleSystemContext::getView() const {
    static const core::matrix4 kIdentity;
    return viewMatrix ? *viewMatrix : kIdentity;
}

} // namespace ps
} // namespace collada
} // namespace lumora
