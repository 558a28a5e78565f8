#pragma once

#include "lumora/animation/AnimationRecords.h"

#include <cstdint>

namespace lumora {
namespace collada {

namespace animation_track {

// What a caller knows about one target of a track: material tracks read the parameter id.
class CApplicatorInfo {
public:
    CApplicatorInfo() = default;
    CApplicatorInfo(const CApplicatorInfo&) = default;
    CApplicatorInfo& operator=(const CApplicatorInfo&) = default;
    virtual ~CApplicatorInfo() = default;
    virtual CApplicatorInfo* clone() const { return new CApplicatorInfo(*this); }

    uint16_t ParameterId = 0;
};

// A material parameter: its name (borrowed from the channel) and its index in the material's
// renderer, which is the id the tracks pass to the material's setters.
class CMaterialApplicatorInfo : public CApplicatorInfo {
public:
    static constexpr uint32_t kNotFound = 0xFFFF;

    CMaterialApplicatorInfo(const char* name, uint32_t index) : Name(name) {
        ParameterId = static_cast<uint16_t>(index);
    }
    CApplicatorInfo* clone() const override { return new CMaterialApplicatorInfo(*this); }

    const char* Name = nullptr;
};

} // namespace animation_track

// Turns the keys of one animated property into values and writes them into the animated object. A
// track holds no data: keys and constants come through the accessor on every call, so every class
// has exactly one shared, immutable instance. Values travel as raw memory of getValueSize() bytes;
// keyB is always keyA + 1 and t the fraction between them.
class CAnimationTrackEx {
public:
    using CApplicatorInfo = animation_track::CApplicatorInfo;

    virtual ~CAnimationTrackEx() = default;
    CAnimationTrackEx(const CAnimationTrackEx&) = delete;
    CAnimationTrackEx& operator=(const CAnimationTrackEx&) = delete;

    virtual int32_t getValueSize() const = 0;
    virtual void getDefaultValue(void* out) const = 0;
    virtual void getBlendedValue(const void* values, const float* weights, int32_t count,
                                 void* out) const = 0;
    // The change between sample pairs: 2 samples (0 - 1) or 4 ((0 - 1) + (2 - 3)).
    virtual void getDeltaValue(const void* values, int32_t count, void* out) const {}
    // Two mask bits per component: 0 absolute, 1 delta, 2 and 3 leave the component of out.
    virtual void getMaskedDeltaValue(const void* values, int32_t count, uint32_t mask, void* out) const {}
    virtual void getAdditiveValue(const void* values, const float* weights, int32_t count,
                                  void* out) const = 0;
    virtual void applyBlendedValue(const void* values, const float* weights, int32_t count, void* target,
                                   const CApplicatorInfo* info) const {}
    virtual void applyAdditiveValue(const void* values, const float* weights, int32_t count, void* target,
                                    const CApplicatorInfo* info) const {}
    virtual void reserved() const {}
    virtual void getInterpolatedValue(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                                      void* out) const = 0;
    virtual void getKeyValue(const SAnimationAccessor& accessor, int32_t key, void* out) const = 0;
    virtual void applyInterpolatedValue(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB,
                                        float t, void* target, const CApplicatorInfo* info) const {
        getInterpolatedValue(accessor, keyA, keyB, t, target);
    }
    virtual void applyKeyValue(const SAnimationAccessor& accessor, int32_t key, void* target,
                               const CApplicatorInfo* info) const {
        getKeyValue(accessor, key, target);
    }
    // Sampling at a time: the key search without a hint (15, 16) or from the caller's key (17, 18),
    // which receives the key found.
    virtual void getValueAtTime(const SAnimationAccessor& accessor, float time, void* out,
                                bool interpolate) const;
    virtual void applyValueAtTime(const SAnimationAccessor& accessor, float time, void* target,
                                  const CApplicatorInfo* info, bool interpolate) const;
    virtual void getValueAtTimeFromKey(const SAnimationAccessor& accessor, float time, void* out,
                                       int32_t& key, bool interpolate) const;
    virtual void applyValueAtTimeFromKey(const SAnimationAccessor& accessor, float time, void* target,
                                         const CApplicatorInfo* info, int32_t& key, bool interpolate) const;
    virtual void applyValue(const void* value, void* target, const CApplicatorInfo* info) const = 0;
    virtual int32_t getTypeMask() const { return kOtherTypeMask; }
    virtual void getTargetValue(const void* target, void* out) const;

    static constexpr int32_t kPositionTypeMask = 7;
    static constexpr int32_t kScaleTypeMask = 56;
    static constexpr int32_t kRotationTypeMask = 64;
    static constexpr int32_t kOtherTypeMask = 57;

protected:
    CAnimationTrackEx() = default;
};

} // namespace collada
} // namespace lumora
