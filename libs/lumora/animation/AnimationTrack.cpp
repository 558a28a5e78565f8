/*
 * Samples a track at a time in two steps: search turns the time into a key and a fraction, then a
 * virtual key or interpolation method of the concrete track reads the value. The get methods write
 * it to plain memory, the apply methods to the target, and the FromKey pair carries a key from
 * call to call through the caller's variable.
 */
#include "lumora/animation/AnimationTrack.h"

#include "lumora/animation/KeySearch.h"

#include <cstring>

namespace lumora {
namespace collada {

namespace {

struct SFoundKey {
    int32_t key;
    float fraction;
    bool between;
};

SFoundKey search(const SAnimationAccessor& accessor, float time, const int32_t* hint) {
    SFoundKey found{hint ? *hint : 0, 0.0f, false};
    const SAnimationBuffer* times = getTimeBuffer(accessor, 0);
    // Without a time buffer the result is the hint, or key 0, with between false, so callers read
    // that one key and a caller's own key stays as it was.
    if (!times) return found;
    found.between = hint ? findKeyInterval(accessor, 0, *times, time, found.key, found.fraction, *hint)
                         : findKeyInterval(accessor, 0, *times, time, found.key, found.fraction);
    return found;
}

} // namespace

void CAnimationTrackEx::getValueAtTime(const SAnimationAccessor& accessor, float time, void* out,
                                       bool interpolate) const {
    const SFoundKey found = search(accessor, time, nullptr);
    // With key 4 and fraction 0.25, interpolation mixes keys 4 and 5; when interpolate is false,
    // key 4 is read alone and the fraction is dropped.
    if (found.between && interpolate)
        getInterpolatedValue(accessor, found.key, found.key + 1, found.fraction, out);
    else
        getKeyValue(accessor, found.key, out);
}

void CAnimationTrackEx::applyValueAtTime(const SAnimationAccessor& accessor, float time, void* target,
                                         const CApplicatorInfo* info, bool interpolate) const {
    const SFoundKey found = search(accessor, time, nullptr);
    if (found.between && interpolate)
        applyInterpolatedValue(accessor, found.key, found.key + 1, found.fraction, target, info);
    else
        applyKeyValue(accessor, found.key, target, info);
}

void CAnimationTrackEx::getValueAtTimeFromKey(const SAnimationAccessor& accessor, float time, void* out,
                                              int32_t& key, bool interpolate) const {
    const SFoundKey found = search(accessor, time, &key);
    key = found.key;
    if (found.between && interpolate)
        getInterpolatedValue(accessor, found.key, found.key + 1, found.fraction, out);
    else
        getKeyValue(accessor, found.key, out);
}

void CAnimationTrackEx::applyValueAtTimeFromKey(const SAnimationAccessor& accessor, float time, void* target,
                                                const CApplicatorInfo* info, int32_t& key,
                                                bool interpolate) const {
    const SFoundKey found = search(accessor, time, &key);
    key = found.key;
    if (found.between && interpolate)
        applyInterpolatedValue(accessor, found.key, found.key + 1, found.fraction, target, info);
    else
        applyKeyValue(accessor, found.key, target, info);
}

// Fits only a target that is the bare value itself; CApplyValueEx overrides this to read through
// its mixin.
void CAnimationTrackEx::getTargetValue(const void* target, void* out) const {
    std::memcpy(out, target, static_cast<size_t>(getValueSize()));
}

} // namespace collada
} // namespace lumora
