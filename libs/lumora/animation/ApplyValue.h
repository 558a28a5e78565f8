/*
 * Builds complete tracks from two parts: SValueOps does the arithmetic of a value type, and a
 * mixin knows how keys are read and how the target is written. CApplyValueEx joins them behind the
 * virtual interface of CAnimationTrackEx, where get methods end in a copy to raw memory and apply
 * methods in the mixin's set. Nothing is stored between calls, which is what lets CVirtualEx share
 * one instance per track class.
 */
#pragma once

#include "lumora/animation/AnimationTrack.h"
#include "lumora/animation/ValueHelpers.h"
#include "lumora/math/Quaternion.h"
#include "lumora/math/Vector3d.h"

#include <cstring>

namespace lumora {
namespace collada {
namespace animation_track {

// How values of one type blend and differ.
template <class Value> struct SValueOps;

template <> struct SValueOps<core::vector3df> {
    static core::vector3df blend(const core::vector3df* values, const float* weights, int32_t count) {
        if (count == 0) return core::vector3df(0.0f, 0.0f, 0.0f);
        // A lone value is returned whole and its weight is not read: (2, 0, 0) at weight 0.5 stays
        // (2, 0, 0).
        if (count == 1) return values[0];
        core::vector3df sum(0.0f, 0.0f, 0.0f);
        // Weights are used as given and not normalised here: (4, 0, 0) and (8, 0, 0) weighted 0.5
        // and 0.25 give (4, 0, 0).
        for (int32_t i = 0; i < count; ++i)
            sum += values[i] * weights[i];
        return sum;
    }
    static core::vector3df additive(const core::vector3df* values, const float* weights, int32_t count) {
        return blend(values, weights, count);
    }
    static void delta(const core::vector3df* values, int32_t count, core::vector3df& out) {
        // Needs at least two values; a count other than 4 uses the first pair alone. With x values
        // 5, 3, 2, 1 a count of 4 gives 2 + 1 = 3, and a count of 2 gives 2.
        out = values[0] - values[1];
        if (count == 4) out += values[2] - values[3];
    }
    static void maskedDelta(const void* values, int32_t count, uint32_t mask, void* out) {
        computeMaskedDelta<float, 3>(values, count, mask, out);
    }
};

// Rotations have no delta.
template <> struct SValueOps<core::quaternion> {
    static core::quaternion blend(const core::quaternion* values, const float* weights, int32_t count) {
        core::quaternion out;
        blendQuaternions(values, weights, count, out);
        return out;
    }
    static core::quaternion additive(const core::quaternion* values, const float* weights, int32_t count) {
        core::quaternion out;
        blendAdditiveQuaternions(values, weights, count, out);
        return out;
    }
    static void delta(const core::quaternion* values, int32_t count, core::quaternion& out) {}
    static void maskedDelta(const void* values, int32_t count, uint32_t mask, void* out) {}
};

// A track over values of type Value whose keys the Mixin reads and whose target the Mixin writes:
// the mixin gives `key` and `interpolate` (false when a key is missing), `set` (with the applicator
// info), `get` and kTypeMask.
// Values cross as raw memory; copies keep unaligned callers' buffers safe.
template <class Value, class Mixin> class CApplyValueEx : public CAnimationTrackEx {
public:
    int32_t getValueSize() const override { return sizeof(Value); }
    void getDefaultValue(void* out) const override { store(out, Mixin::kDefault); }
    void getBlendedValue(const void* values, const float* weights, int32_t count, void* out) const override {
        store(out, SValueOps<Value>::blend(static_cast<const Value*>(values), weights, count));
    }
    void getDeltaValue(const void* values, int32_t count, void* out) const override {
        // The current bytes of out are loaded first because the quaternion delta writes nothing:
        // storing them back leaves out as it was. So out must be readable as well as writable,
        // even where the delta overwrites it.
        Value result = load(out);
        SValueOps<Value>::delta(static_cast<const Value*>(values), count, result);
        store(out, result);
    }
    void getMaskedDeltaValue(const void* values, int32_t count, uint32_t mask, void* out) const override {
        SValueOps<Value>::maskedDelta(values, count, mask, out);
    }
    void getAdditiveValue(const void* values, const float* weights, int32_t count, void* out) const override {
        store(out, SValueOps<Value>::additive(static_cast<const Value*>(values), weights, count));
    }
    void applyBlendedValue(const void* values, const float* weights, int32_t count, void* target,
                           const CApplicatorInfo* info) const override {
        Mixin::set(target, SValueOps<Value>::blend(static_cast<const Value*>(values), weights, count), info);
    }
    void applyAdditiveValue(const void* values, const float* weights, int32_t count, void* target,
                            const CApplicatorInfo* info) const override {
        Mixin::set(target, SValueOps<Value>::additive(static_cast<const Value*>(values), weights, count),
                   info);
    }
    void getInterpolatedValue(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                              void* out) const override {
        Value value;
        // When the mixin reports a missing key, value may never have been filled in; skipping the
        // store keeps out as the caller left it.
        if (Mixin::interpolate(accessor, keyA, keyB, t, value)) store(out, value);
    }
    void getKeyValue(const SAnimationAccessor& accessor, int32_t key, void* out) const override {
        Value value;
        if (Mixin::key(accessor, key, value)) store(out, value);
    }
    void applyInterpolatedValue(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                                void* target, const CApplicatorInfo* info) const override {
        Value value;
        // The same rule holds for the target: if a key is missing, the object keeps its present
        // value.
        if (Mixin::interpolate(accessor, keyA, keyB, t, value)) Mixin::set(target, value, info);
    }
    void applyKeyValue(const SAnimationAccessor& accessor, int32_t key, void* target,
                       const CApplicatorInfo* info) const override {
        Value value;
        if (Mixin::key(accessor, key, value)) Mixin::set(target, value, info);
    }
    void applyValue(const void* value, void* target, const CApplicatorInfo* info) const override {
        Mixin::set(target, load(value), info);
    }
    int32_t getTypeMask() const override { return Mixin::kTypeMask; }
    void getTargetValue(const void* target, void* out) const override { store(out, Mixin::get(target)); }

protected:
    CApplyValueEx() = default;

    static Value load(const void* from) {
        Value value;
        // A byte copy puts no alignment demand on the source, but it requires a Value that holds
        // its data directly, with nothing to own or release.
        std::memcpy(static_cast<void*>(&value), from, sizeof(Value));
        return value;
    }
    static void store(void* to, const Value& value) {
        std::memcpy(to, static_cast<const void*>(&value), sizeof(Value));
    }
};

// The one shared instance of a track class, made on first use.
template <class Apply> class CVirtualEx final : public Apply {
public:
    static const CVirtualEx* getInstance() {
        // Being local to the function, the instance is built at the first call, and the language
        // guarantees a single construction even when several threads make that call together.
        static const CVirtualEx s_Instance;
        return &s_Instance;
    }

private:
    // Private, so that getInstance is the sole maker of instances.
    CVirtualEx() = default;
};

} // namespace animation_track
} // namespace collada
} // namespace lumora
