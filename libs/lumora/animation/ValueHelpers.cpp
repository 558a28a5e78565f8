/*
 * Holds the arithmetic for combining animation values: masked differences of samples, and weighted
 * blending, composition and interpolation of quaternions. The functions keep no state between
 * calls. Each builds its result locally or checks its keys first, and writes out at the end.
 */
#include "lumora/animation/ValueHelpers.h"

#include "lumora/animation/KeyValues.h"

#include <cmath>
#include <cstring>

namespace lumora {
namespace collada {
namespace animation_track {

namespace {

constexpr uint32_t kModeBits = 2;
constexpr uint32_t kModeMask = 3;
enum EDeltaMode : uint32_t { EDM_ABSOLUTE = 0, EDM_RELATIVE = 1 };
constexpr float kAxisEpsilon = 1e-6f;

// The rotation q turned into axis and angle, the angle scaled by weight.
core::quaternion scaledRotation(const core::quaternion& q, float weight) {
    const float length = std::sqrt(q.X * q.X + q.Y * q.Y + q.Z * q.Z);
    float axisX = 0.0f, axisY = 1.0f, axisZ = 0.0f, angle = 0.0f;
    // A rotation with almost no axis would divide by nearly zero, and a W beyond 1 or -1 would
    // make acos return NaN; both cases keep angle 0 and yield the identity.
    if (!(length <= kAxisEpsilon || q.W > 1.0f || q.W < -1.0f)) {
        angle = 2.0f * std::acos(q.W);
        axisX = q.X / length;
        axisY = q.Y / length;
        axisZ = q.Z / length;
    }
    // A quaternion stores half the angle. A 90 degree turn at weight 0.5 gives a half angle of
    // 22.5 degrees, so W is about 0.924.
    const float half = weight * angle * 0.5f;
    const float s = std::sin(half);
    return core::quaternion(axisX * s, axisY * s, axisZ * s, std::cos(half));
}

} // namespace

template <class T, int N>
void computeMaskedDelta(const void* values, int32_t count, uint32_t mask, void* out) {
    T samples[4][N];
    const int32_t used = count == 2 ? 2 : 4;
    // The caller must supply four samples for any count other than 2, since that many are read.
    std::memcpy(samples, values, sizeof(T) * N * static_cast<size_t>(used));
    T result[N];
    // Starting from out lets modes 2 and 3 keep their component, so out must be initialised when
    // the mask uses them.
    std::memcpy(result, out, sizeof(result));
    for (int i = 0; i < N; ++i) {
        // Component 0 sits in the lowest bits: mask 6 is binary 0110, which keeps component 0 and
        // makes component 1 relative.
        const uint32_t mode = (mask >> (kModeBits * static_cast<uint32_t>(i))) & kModeMask;
        if (mode == EDM_ABSOLUTE) {
            result[i] = used == 2 ? samples[0][i] : samples[2][i];
        } else if (mode == EDM_RELATIVE) {
            // Samples pair up as first minus second plus third minus fourth: 10, 4, 7, 5 gives 6 +
            // 2 = 8. For bytes the cast wraps, so 3 - 5 becomes 254.
            T delta = static_cast<T>(samples[0][i] - samples[1][i]);
            if (used == 4) delta = static_cast<T>(delta + static_cast<T>(samples[2][i] - samples[3][i]));
            result[i] = delta;
        }
    }
    std::memcpy(out, result, sizeof(result));
}

// The template body is visible in this source alone, so a new type or size needs its own
// instantiation here to link.
template void computeMaskedDelta<float, 1>(const void*, int32_t, uint32_t, void*);
template void computeMaskedDelta<float, 2>(const void*, int32_t, uint32_t, void*);
template void computeMaskedDelta<float, 3>(const void*, int32_t, uint32_t, void*);
template void computeMaskedDelta<float, 4>(const void*, int32_t, uint32_t, void*);
template void computeMaskedDelta<uint8_t, 4>(const void*, int32_t, uint32_t, void*);
template void computeMaskedDelta<uint8_t, 3>(const void*, int32_t, uint32_t, void*);

void blendQuaternions(const core::quaternion* values, const float* weights, int32_t count,
                      core::quaternion& out) {
    // The first value is read unconditionally, so count must be at least 1.
    core::quaternion accumulated = values[0];
    float weightSum = weights[0];
    for (int32_t i = 1; i < count; ++i) {
        weightSum += weights[i];
        core::quaternion next;
        // Dividing by the running sum gives each value its share: weights 1, 1, 2 use factors 1/2
        // and 2/4, ending at shares of 1/4, 1/4 and 1/2. The running sum must not be zero here.
        next.slerp(accumulated, values[i], weights[i] / weightSum);
        accumulated = next;
    }
    out = accumulated;
}

void blendAdditiveQuaternions(const core::quaternion* values, const float* weights, int32_t count,
                              core::quaternion& out) {
    // Starting at the identity makes a count of 0 mean no rotation. The product depends on order,
    // so reordering values can change the result.
    core::quaternion accumulated(0.0f, 0.0f, 0.0f, 1.0f);
    for (int32_t i = 0; i < count; ++i)
        accumulated = core::hamiltonProduct(
            accumulated, weights[i] == 1.0f ? values[i] : scaledRotation(values[i], weights[i]));
    out = accumulated;
}

template <class Key>
bool interpolateQuantizedQuaternion(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                                    core::quaternion& out) {
    float a[4];
    float b[4];
    // Both keys are decoded before the slerp, so a failure leaves out untouched.
    if (!readKey<Key, 4>(accessor, keyA, a) || !readKey<Key, 4>(accessor, keyB, b)) return false;
    out.slerp(core::quaternion(a[0], a[1], a[2], a[3]), core::quaternion(b[0], b[1], b[2], b[3]),
              t / (t + (1.0f - t)));
    return true;
}

template bool interpolateQuantizedQuaternion<int16_t>(const SAnimationAccessor&, int32_t, int32_t, float,
                                                      core::quaternion&);
template bool interpolateQuantizedQuaternion<int8_t>(const SAnimationAccessor&, int32_t, int32_t, float,
                                                     core::quaternion&);

} // namespace animation_track
} // namespace collada
} // namespace lumora
