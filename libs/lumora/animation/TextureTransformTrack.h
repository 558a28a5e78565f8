#pragma once

#include "lumora/animation/AnimationTrack.h"
#include "lumora/math/Matrix4.h"

namespace lumora {
namespace collada {
namespace animation_track {

// The texture matrix of a material from five floats (offset u, offset v, rotation in degrees, scale
// u, scale v), each driven by its own sampler of one animation: sampler i animates the component its
// target's property names (98 to 102); the rest value gives the others. The target is the material,
// the applicator info names its matrix parameter.
class CTextureTransformEx : public CAnimationTrackEx {
public:
    static constexpr int32_t kComponents = 5;
    static constexpr int32_t kFirstProperty = 98;

    static const CTextureTransformEx* getInstance();

    // The matrix of a value: scaled and rotated about the texture's centre, then offset.
    static core::matrix4 getMatrix(const float* value);

    int32_t getValueSize() const override { return kComponents * sizeof(float); }
    void getDefaultValue(void* out) const override;
    // Weighted sums; the scales add to 1. The caller's values are left as they are.
    void getBlendedValue(const void* values, const float* weights, int32_t count, void* out) const override;
    void getAdditiveValue(const void* values, const float* weights, int32_t count, void* out) const override;
    void applyBlendedValue(const void* values, const float* weights, int32_t count, void* target,
                           const CApplicatorInfo* info) const override;
    void applyAdditiveValue(const void* values, const float* weights, int32_t count, void* target,
                            const CApplicatorInfo* info) const override;
    // Every sampler read at the same key indices.
    void getInterpolatedValue(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                              void* out) const override;
    void getKeyValue(const SAnimationAccessor& accessor, int32_t key, void* out) const override;
    void applyInterpolatedValue(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                                void* target, const CApplicatorInfo* info) const override;
    void applyKeyValue(const SAnimationAccessor& accessor, int32_t key, void* target,
                       const CApplicatorInfo* info) const override;
    // Every sampler searched in its own key times; the key argument is not used.
    void getValueAtTimeFromKey(const SAnimationAccessor& accessor, float time, void* out, int32_t& key,
                               bool interpolate) const override;
    void applyValueAtTimeFromKey(const SAnimationAccessor& accessor, float time, void* target,
                                 const CApplicatorInfo* info, int32_t& key, bool interpolate) const override;
    void applyValue(const void* value, void* target, const CApplicatorInfo* info) const override;
    void getTargetValue(const void*, void*) const override {}
    virtual void reservedTransform0() const {}
    virtual void reservedTransform1() const {}

private:
    CTextureTransformEx() = default;
    void sampleAll(const SAnimationAccessor& accessor, float time, float* out, bool interpolate) const;
};

} // namespace animation_track
} // namespace collada
} // namespace lumora
