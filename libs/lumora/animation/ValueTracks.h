#pragma once

#include "lumora/animation/AnimationTrack.h"

namespace lumora {
namespace collada {
namespace animation_track {

// A plain float property; the target is a float variable. Keys are floats.
class CFloatEx : public CAnimationTrackEx {
public:
    static const CFloatEx* getInstance();

    int32_t getValueSize() const override { return sizeof(float); }
    void getDefaultValue(void* out) const override;
    void getBlendedValue(const void* values, const float* weights, int32_t count, void* out) const override;
    void getAdditiveValue(const void* values, const float* weights, int32_t count, void* out) const override;
    void applyBlendedValue(const void* values, const float* weights, int32_t count, void* target,
                           const CApplicatorInfo* info) const override;
    void getInterpolatedValue(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                              void* out) const override;
    void getKeyValue(const SAnimationAccessor& accessor, int32_t key, void* out) const override;
    void applyValue(const void* value, void* target, const CApplicatorInfo* info) const override;

protected:
    CFloatEx() = default;
};

// A morph weight: behaves as CFloatEx; the class tells weights apart.
class CWeightEx : public CFloatEx {
public:
    static const CWeightEx* getInstance();

private:
    CWeightEx() = default;
};

// A node's visibility, held in 4 bytes (non-zero: visible); the target is a scene node. A key is
// visible from 1.0 up; a weight of exactly 0 drops a value from the blends.
class CVisibilityEx : public CAnimationTrackEx {
public:
    static const CVisibilityEx* getInstance();

    int32_t getValueSize() const override { return sizeof(uint32_t); }
    void getDefaultValue(void* out) const override;
    void getBlendedValue(const void* values, const float* weights, int32_t count, void* out) const override;
    void getAdditiveValue(const void* values, const float* weights, int32_t count, void* out) const override;
    void applyBlendedValue(const void* values, const float* weights, int32_t count, void* target,
                           const CApplicatorInfo* info) const override;
    void applyAdditiveValue(const void* values, const float* weights, int32_t count, void* target,
                            const CApplicatorInfo* info) const override;
    void getInterpolatedValue(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                              void* out) const override;
    void getKeyValue(const SAnimationAccessor& accessor, int32_t key, void* out) const override;
    void applyInterpolatedValue(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                                void* target, const CApplicatorInfo* info) const override;
    void applyKeyValue(const SAnimationAccessor& accessor, int32_t key, void* target,
                       const CApplicatorInfo* info) const override;
    void applyValue(const void* value, void* target, const CApplicatorInfo* info) const override;
    void getTargetValue(const void* target, void* out) const override;

private:
    CVisibilityEx() = default;
};

} // namespace animation_track
} // namespace collada
} // namespace lumora
