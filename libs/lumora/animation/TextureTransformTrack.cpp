/*
 * Turns five float components into a material's texture matrix, from keys, from a time or from
 * weighted values. Each read starts from the rest value in restValue, and samplers then overwrite
 * the components they can supply, so a partly animated transform still comes out complete. The get
 * methods hand the five floats back. The apply methods compute the same floats in a local array
 * and pass them through getMatrix to the material in writeMatrix. No method changes a member, so
 * one shared instance serves every caller.
 */
#include "lumora/animation/TextureTransformTrack.h"

#include "lumora/animation/KeySearch.h"
#include "lumora/video/material/Material.h"

#include <cmath>
#include <cstring>

namespace lumora {
namespace collada {
namespace animation_track {
namespace {

// Not pi: the rotation keeps the value the files were made with.
constexpr float kHalfTurn = 3.141596f;
constexpr float kDegreesPerHalfTurn = 180.0f;
constexpr float kCentre = 0.5f;
constexpr int32_t kScaleU = 3;
constexpr int32_t kScaleV = 4;
// The order is offset u, offset v, rotation, scale u, scale v, and getMatrix turns these values
// into the identity matrix.
constexpr float kDefault[CTextureTransformEx::kComponents] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f};

// The component sampler i animates, or -1.
int32_t componentOf(const SAnimation& animation, int32_t sampler) {
    // Property 98 gives component 0 and 101 gives 3, the u scale; 97 and 103 fall outside the five
    // and give -1, so a sampler for something else is skipped.
    const int32_t component = animation.Targets[sampler].Property - CTextureTransformEx::kFirstProperty;
    return component >= 0 && component < CTextureTransformEx::kComponents ? component : -1;
}

// The float key of a sampler; false when it lies outside the sampler's value buffer.
bool samplerKey(const SAnimationAccessor& accessor, int32_t sampler, int32_t key, float& out) {
    const SAnimationData* data = accessor.Data;
    const SAnimationSampler& record = accessor.Animation->Samplers[sampler];
    // Every failure returns before the copy and leaves out as the caller set it.
    // getInterpolatedValue and getKeyValue pass in a component already holding its rest value and
    // ignore the result, so they depend on this.
    if (!data || key < 0 || record.OutputBuffer >= data->BufferCount) return false;
    const SAnimationBuffer& buffer = data->Buffers[record.OutputBuffer];
    // The key is widened to 64 bits before the multiplication so that a large index cannot wrap
    // and pass the size test. With offset 16, stride 20 and key 3 the float starts at byte 76, so
    // the buffer needs at least 80 bytes.
    const uint64_t offset = record.ValueOffset + static_cast<uint64_t>(key) * record.KeyStride;
    if (!buffer.Data || offset + sizeof(float) > buffer.ByteSize) return false;
    // Copied bytewise because offset and stride need not put the key on a float boundary.
    std::memcpy(&out, static_cast<const uint8_t*>(buffer.Data) + offset, sizeof(float));
    return true;
}

void restValue(const SAnimationAccessor& accessor, float* out) {
    std::memcpy(out, kDefault, sizeof(kDefault));
    const SAnimationStaticValue* rest = accessor.Animation ? accessor.Animation->StaticValue : nullptr;
    // The rest value is taken whole or not at all: a record shorter than five floats leaves all
    // the defaults in place.
    if (rest && rest->Value && rest->ValueSize >= sizeof(kDefault))
        std::memcpy(out, rest->Value, sizeof(kDefault));
}

// The sampler loops test this first in their condition, which keeps them from reading SamplerCount
// through a null Animation.
bool hasSamplers(const SAnimationAccessor& accessor) {
    return accessor.Animation && accessor.Animation->Samplers && accessor.Animation->Targets;
}

// Weights are used as given, without normalising. The sum is built in a local array and copied
// last, so out may overlap values.
void blend(const void* values, const float* weights, int32_t count, void* out) {
    float sum[CTextureTransformEx::kComponents] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < count; ++i) {
        float value[CTextureTransformEx::kComponents];
        std::memcpy(value, static_cast<const uint8_t*>(values) + i * sizeof(value), sizeof(value));
        for (int32_t c = 0; c < CTextureTransformEx::kComponents; ++c)
            sum[c] += value[c] * weights[i];
    }
    // The scales are summed as differences from 1: a single scale of 0.25 at weight 1 gives 1.25.
    // With a count of 0 the result equals kDefault.
    sum[kScaleU] += 1.0f;
    sum[kScaleV] += 1.0f;
    std::memcpy(out, sum, sizeof(sum));
}

// The target must have been passed as a CMaterial pointer, since the cast from void cannot check
// it. A null target or info makes the call do nothing.
void writeMatrix(const float* value, void* target, const CAnimationTrackEx::CApplicatorInfo* info) {
    if (!target || !info) return;
    static_cast<video::CMaterial*>(target)->setParameter(info->ParameterId, 0,
                                                         CTextureTransformEx::getMatrix(value));
}

} // namespace

const CTextureTransformEx* CTextureTransformEx::getInstance() {
    // Constructed on the first call; the language makes that initialisation happen once even when
    // threads race for it.
    static const CTextureTransformEx s_Instance;
    return &s_Instance;
}

core::matrix4 CTextureTransformEx::getMatrix(const float* value) {
    const float u = value[0];
    const float v = value[1];
    // Degrees become radians, so 90 gives 1.570798.
    const float angle = value[2] / kDegreesPerHalfTurn * kHalfTurn;
    const float su = value[kScaleU];
    const float sv = value[kScaleV];
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    core::matrix4 m;
    // A coordinate is moved by the offset, rotated about 0.5 and then scaled about 0.5, so the
    // offset is itself rotated and scaled. With scale u 2 and no rotation or offset, element 8 is
    // 2 * -0.5 + 0.5 = -0.5, and coordinate 0.5 maps to 2 * 0.5 - 0.5 = 0.5: the centre stays put.
    // An offset u of 0.25 raises element 8 to 0, a shift of 0.5.
    const float elements[16] = {su * c,
                                s * sv,
                                0.0f,
                                0.0f,
                                -(s * su),
                                c * sv,
                                0.0f,
                                0.0f,
                                su * ((u - kCentre) * c - (v - kCentre) * s) + kCentre,
                                sv * ((u - kCentre) * s + (v - kCentre) * c) + kCentre,
                                1.0f,
                                0.0f,
                                0.0f,
                                0.0f,
                                0.0f,
                                1.0f};
    for (int i = 0; i < 16; ++i)
        m[i] = elements[i];
    return m;
}

void CTextureTransformEx::getDefaultValue(void* out) const {
    std::memcpy(out, kDefault, sizeof(kDefault));
}

void CTextureTransformEx::getBlendedValue(const void* values, const float* weights, int32_t count,
                                          void* out) const {
    blend(values, weights, count, out);
}

// Additive values take the same sum as blended ones, including the 1 added to the scales.
void CTextureTransformEx::getAdditiveValue(const void* values, const float* weights, int32_t count,
                                           void* out) const {
    blend(values, weights, count, out);
}

void CTextureTransformEx::applyBlendedValue(const void* values, const float* weights, int32_t count,
                                            void* target, const CApplicatorInfo* info) const {
    float value[kComponents];
    blend(values, weights, count, value);
    writeMatrix(value, target, info);
}

void CTextureTransformEx::applyAdditiveValue(const void* values, const float* weights, int32_t count,
                                             void* target, const CApplicatorInfo* info) const {
    applyBlendedValue(values, weights, count, target, info);
}

void CTextureTransformEx::getInterpolatedValue(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB,
                                               float t, void* out) const {
    float a[kComponents];
    float b[kComponents];
    // Both ends start from the rest value, so a component without a sampler interpolates between
    // equal numbers and stays at rest. A key that cannot be read leaves the rest value at its end
    // only.
    restValue(accessor, a);
    restValue(accessor, b);
    for (int32_t i = 0; hasSamplers(accessor) && i < accessor.Animation->SamplerCount; ++i) {
        const int32_t component = componentOf(*accessor.Animation, i);
        if (component < 0) continue;
        samplerKey(accessor, i, keyA, a[component]);
        samplerKey(accessor, i, keyB, b[component]);
    }
    // The factor is not clamped, so a t outside 0 to 1 extrapolates. Rotation is treated as a
    // plain number: halfway from 350 to 10 degrees is 180, not 0.
    for (int32_t c = 0; c < kComponents; ++c)
        a[c] += t * (b[c] - a[c]);
    std::memcpy(out, a, sizeof(a));
}

void CTextureTransformEx::getKeyValue(const SAnimationAccessor& accessor, int32_t key, void* out) const {
    float value[kComponents];
    restValue(accessor, value);
    for (int32_t i = 0; hasSamplers(accessor) && i < accessor.Animation->SamplerCount; ++i) {
        const int32_t component = componentOf(*accessor.Animation, i);
        // When two samplers name the same component, the later readable one wins.
        if (component >= 0) samplerKey(accessor, i, key, value[component]);
    }
    std::memcpy(out, value, sizeof(value));
}

void CTextureTransformEx::applyInterpolatedValue(const SAnimationAccessor& accessor, int32_t keyA,
                                                 int32_t keyB, float t, void* target,
                                                 const CApplicatorInfo* info) const {
    float value[kComponents];
    getInterpolatedValue(accessor, keyA, keyB, t, value);
    writeMatrix(value, target, info);
}

void CTextureTransformEx::applyKeyValue(const SAnimationAccessor& accessor, int32_t key, void* target,
                                        const CApplicatorInfo* info) const {
    float value[kComponents];
    getKeyValue(accessor, key, value);
    writeMatrix(value, target, info);
}

void CTextureTransformEx::sampleAll(const SAnimationAccessor& accessor, float time, float* out,
                                    bool interpolate) const {
    restValue(accessor, out);
    for (int32_t i = 0; hasSamplers(accessor) && i < accessor.Animation->SamplerCount; ++i) {
        const int32_t component = componentOf(*accessor.Animation, i);
        const SAnimationBuffer* times = getTimeBuffer(accessor, i);
        // Skipped samplers leave interpolate unchanged, so they have no influence on the ones
        // after them.
        if (component < 0 || !times) continue;
        int32_t key = 0;
        float fraction = 0.0f;
        // The search stands on the left of the && because key must be set even when interpolation
        // is off.
        const bool between = findKeyInterval(accessor, i, *times, time, key, fraction) && interpolate;
        float a = 0.0f;
        float b = 0.0f;
        // An unreadable key keeps the rest value already in out.
        if (!samplerKey(accessor, i, key, a)) continue;
        // If the following key cannot be read, the value holds at the current one. With a = 10, b
        // = 30 and fraction 0.25 the component becomes 15.
        out[component] = between && samplerKey(accessor, i, key + 1, b) ? a + fraction * (b - a) : a;
        // Once one sampler ends on a key, the later ones show keys too.
        interpolate = between;
    }
}

void CTextureTransformEx::getValueAtTimeFromKey(const SAnimationAccessor& accessor, float time, void* out,
                                                int32_t&, bool interpolate) const {
    float value[kComponents];
    sampleAll(accessor, time, value, interpolate);
    std::memcpy(out, value, sizeof(value));
}

void CTextureTransformEx::applyValueAtTimeFromKey(const SAnimationAccessor& accessor, float time,
                                                  void* target, const CApplicatorInfo* info, int32_t&,
                                                  bool interpolate) const {
    float value[kComponents];
    sampleAll(accessor, time, value, interpolate);
    writeMatrix(value, target, info);
}

void CTextureTransformEx::applyValue(const void* value, void* target, const CApplicatorInfo* info) const {
    // The copy gives writeMatrix properly aligned floats whatever the alignment of the caller's
    // bytes.
    float copy[kComponents];
    std::memcpy(copy, value, sizeof(copy));
    writeMatrix(copy, target, info);
}

} // namespace animation_track
} // namespace collada
} // namespace lumora
