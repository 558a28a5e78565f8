/*
 * Turns a voice's emitter parameters and the listener's state into distance, cone and pan gains
 * and a doppler ratio. PlaceVoice derives one offset from the listener and its reverse, and passes
 * them to helpers that keep no state. Degenerate geometry, such as a voice at the listener's own
 * position, mostly falls back to a neutral value instead of dividing by zero.
 */
#include "zel/driver/VoicePlacement.h"

#include "zel/driver/MixingDriverSource.h"

#include <algorithm>
#include <cmath>

namespace zel {
namespace {

constexpr float kFullCircle = 360.0f;
constexpr float kHalfCircle = 180.0f;
constexpr float kMinDoppler = 0.001f;
constexpr float kPlacementMaxDoppler = 2.9f;

enum DistanceModel : int32_t {
    kInverse = 1,
    kInverseClamped,
    kLinear,
    kLinearClamped,
    kExponent,
    kExponentClamped
};

struct Vec {
    float x, y, z;
};

Vec Of(const float* v) {
    return {v[0], v[1], v[2]};
}
Vec operator-(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float Dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float Length(const Vec& v) {
    return std::sqrt(Dot(v, v));
}
Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float ConeGain(const Voice3D& voice, const Vec& toListener) {
    const Vec direction = Of(voice.direction);
    if (voice.coneInner >= kFullCircle || Length(direction) == 0.0f) return 1.0f;
    const float lengths = Length(direction) * Length(toListener);
    // A voice at the listener's position has no angle, so it counts as facing the listener.
    const float cosine = lengths > 0.0f ? Dot(direction, toListener) / lengths : 1.0f;
    // The limit of 1 keeps rounding from pushing acos outside its domain. The angle is found for
    // the absolute cosine and mirrored below when the listener is behind the voice.
    float angle = std::acos(std::min(1.0f, std::fabs(cosine))) * kHalfCircle / static_cast<float>(M_PI);
    if (cosine < 0.0f) angle = kHalfCircle - angle;
    const float inner = voice.coneInner / 2.0f;
    const float outer = voice.coneOuter / 2.0f;
    if (angle <= inner) return 1.0f;
    if (angle >= outer) return voice.coneOuterGain;
    const float span = outer - inner;
    if (span <= 0.0f) return 1.0f;
    // Blends linearly between the half angles. With cones of 90 and 180 degrees, an outer gain of
    // 0.2 and an angle of 67.5, this gives (22.5 + 22.5 * 0.2) / 45 = 0.6.
    return (outer - angle + (angle - inner) * voice.coneOuterGain) / span;
}

// The share of the right channel's power: 0.5 ahead, 1 on the listener's right.
float RightShare(const Voice3D& voice, const Vec& offset, float distance, const Global3DParameters& global) {
    if (voice.relative) return distance == 0.0f ? 0.0f : offset.x / distance;
    // Facing (0, 0, -1) with up (0, 1, 0) gives (1, 0, 0). The vectors need not be of unit length,
    // since the result is divided by the length of their product.
    const Vec right = Cross(Of(global.listenerAt), Of(global.listenerUp));
    const float lengths = Length(right) * distance;
    return lengths == 0.0f ? 0.0f : Dot(right, offset) / lengths;
}

float DopplerRatio(const Voice3D& voice, const Vec& toListener, const Global3DParameters& global,
                   float dopplerSpeed) {
    if (global.dopplerFactor <= 0.0f) return 1.0f;
    const float h = Length(toListener) * dopplerSpeed;
    const float a = voice.relative ? 0.0f : Dot(toListener, Of(global.listenerVelocity));
    const float b = Dot(toListener, Of(voice.velocity));
    // Holds when the voice approaches at dopplerSpeed or faster, and also at zero distance; the
    // ratio would then divide by zero or turn negative.
    if (h - b <= 0.0f) return 1.0f;
    // Equals (h - a) / (h - b), with the distance cancelling out. For a still listener, a distance
    // of 10, a dopplerSpeed of 340 and a voice approaching at 34, it is 340 / 3060 + 1, about
    // 1.11.
    return std::clamp((b - std::min(a, h)) / (h - b) + 1.0f, kMinDoppler, kPlacementMaxDoppler);
}

} // namespace

float DistanceGain(int32_t model, float d, float reference, float maximum, float rolloff) {
    const bool clamped = model == kInverseClamped || model == kLinearClamped || model == kExponentClamped;
    // The reference is applied last, so it wins if the maximum is smaller.
    if (clamped) d = std::max(reference, std::min(d, maximum));
    switch (model) {
    case kInverse:
    case kInverseClamped: {
        // With reference 1 and rolloff 1, a distance of 4 gives 1 / 4.
        const float denominator = reference + rolloff * (d - reference);
        return denominator > 0.0f ? reference / denominator : 1.0f;
    }
    case kLinear:
    case kLinearClamped: {
        const float span = maximum - reference;
        return span > 0.0f ? std::max(0.0f, 1.0f - rolloff * (d - reference) / span) : 1.0f;
    }
    case kExponent:
    case kExponentClamped:
        return rolloff > 0.0f && reference > 0.0f ? std::pow(d / reference, -rolloff) : 1.0f;
    default:
        return 1.0f;
    }
}

Placement PlaceVoice(const Voice3D& voice, const Global3DParameters& global, float dopplerSpeed) {
    const Vec position = Of(voice.position);
    // A relative voice's position is already measured from the listener.
    const Vec offset = voice.relative ? position : position - Of(global.listenerPosition);
    const Vec toListener = Vec{0, 0, 0} - offset;
    const float distance = Length(offset);
    Placement placement;
    placement.distanceGain = DistanceGain(global.distanceModel, distance, voice.referenceDistance,
                                          voice.maxDistance, voice.rolloff);
    placement.coneGain = ConeGain(voice, toListener);
    // Maps the sideways cosine from -1..1 to a power share of 0..1. Its root and the left pan
    // below have squares that add up to 1: straight ahead gives about 0.707 on both sides, fully
    // right gives 1 and 0.
    const float q = std::sqrt(std::max(0.0f, 0.5f * RightShare(voice, offset, distance, global) + 0.5f));
    placement.rightPan = q;
    placement.leftPan = std::sqrt(std::max(0.0f, 1.0f - q * q));
    placement.doppler = DopplerRatio(voice, toListener, global, dopplerSpeed);
    return placement;
}

} // namespace zel
